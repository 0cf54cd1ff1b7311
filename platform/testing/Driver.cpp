/*
 * Drives the running app as a finger and a keyboard would. A view is found by what it reads
 * (findAll, findField), reach() turns it into a window point where a touch really lands on it, the
 * touch goes to the view's window, and afterAction() drains the run loop and may let animations
 * end. An action that cannot be done returns false and leaves its reason in error_ through fail().
 * Scrolling, pulling and turning wheels are built from strokes of small finger moves, with the
 * position read again after each. Points given with a view are in that view's coordinates, and
 * reach() answers in its window's.
 */
#include "platform/testing/Driver.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/foundation/Clock.h"
#include "platform/foundation/LocalTime.h"
#include "platform/foundation/RunLoop.h"
#include "platform/testing/ScreenDump.h"
#include "platform/ui/Alert.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Control.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Wheels.h"
#include "platform/ui/Window.h"

namespace ui::testing {

namespace {

// A text field is read by its content alone; its placeholder counts only where matchesExactly()
// asks for it, so a partial match never comes from a placeholder.
std::string textOf(View& v) {
    if (auto* f = dynamic_cast<TextField*>(&v)) return f->text();
    return v.visibleText();
}

// Works on UTF-8 bytes and needs i < s.size(). length is set only when the answer is true, and
// tells the caller how many bytes to skip.
bool isSpaceAt(std::string_view s, std::size_t i, std::size_t& length) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
        length = 1;
        return true;
    }
    // The ideographic space of Chinese and Japanese texts.
    if (s.substr(i, 3) == "\xE3\x80\x80") {
        // The ideographic space is three bytes long, so skipping one would leave two stray bytes
        // in the folded text. Near the end of s the substr is shorter than three bytes and simply
        // does not compare equal.
        length = 3;
        return true;
    }
    return false;
}

} // namespace

// Makes line breaks and padding irrelevant when texts are compared: each run of whitespace becomes
// one space, and none is kept at either end. Upper and lower case stay as they are. For example, "
// Pay \n now " becomes "Pay now".
std::string Driver::folded(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    bool space = false;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t length = 0;
        if (isSpaceAt(s, i, length)) {
            space = true;
            i += length;
            continue;
        }
        // A space is written only when another character follows it and something stands before
        // it. That is what drops leading and trailing whitespace without a second pass.
        if (space && !out.empty()) out += ' ';
        space = false;
        out += s[i++];
    }
    return out;
}

namespace {

// Folds only the shown side, so the caller must pass wanted already folded. A view without text is
// turned away first and does not answer to an empty name.
bool sameText(const std::string& shown, const std::string& wanted) {
    return !shown.empty() && Driver::folded(shown) == wanted;
}

// Gives the index of the first segment with this title, or -1. wanted must be folded already,
// whereas alertButtonReading() below folds its text itself.
int segmentReading(SegmentedControl& s, const std::string& wanted) {
    for (int i = 0; i < s.numberOfSegments(); ++i)
        if (sameText(s.titleForSegment(i), wanted)) return i;
    return -1;
}

int alertButtonReading(Alert& a, const std::string& text) {
    const std::string wanted = Driver::folded(text);
    for (int i = 0; i < a.numberOfButtons(); ++i)
        if (sameText(a.buttonTitleAtIndex(i), wanted)) return i;
    return -1;
}

// `wanted` is folded.
bool matchesExactly(View& v, const std::string& wanted) {
    if (sameText(textOf(v), wanted) || sameText(v.accessibilityLabel(), wanted) ||
        sameText(v.accessibilityIdentifier(), wanted))
        return true;
    // A segmented control answers to any one of its titles here; tap() then asks segmentReading()
    // again to learn which segment to touch.
    if (auto* f = dynamic_cast<TextField*>(&v); f && sameText(f->placeholder(), wanted)) return true;
    if (auto* s = dynamic_cast<SegmentedControl*>(&v); s && segmentReading(*s, wanted) >= 0) return true;
    return false;
}

// An empty text is refused because find("") succeeds at position 0 in every string, which would
// make every view a match.
bool contains(View& v, const std::string& wanted) {
    if (wanted.empty()) return false;
    // Segments answer to whole titles only. A partial match would name the control but no segment,
    // and the tap would then go to the control's middle.
    if (dynamic_cast<SegmentedControl*>(&v)) return false;
    return Driver::folded(textOf(v)).find(wanted) != std::string::npos ||
           Driver::folded(v.accessibilityLabel()).find(wanted) != std::string::npos;
}

// Names a view in error messages by its class and the first of text, label and identifier that is
// not empty.
std::string nameOf(View& v) {
    std::string text = textOf(v);
    if (text.empty()) text = v.accessibilityLabel();
    if (text.empty()) text = v.accessibilityIdentifier();
    return v.className() + (text.empty() ? "" : " " + ScreenDump::quoted(text));
}

std::string pointText(Point p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%g, %g)", p.x, p.y);
    return buf;
}

// Points a finger passes a display frame apart.
constexpr double kStepLength = 20;
// With steps of up to 20 points this makes a finger travel at up to 1200 points a second on a
// manual clock. Changing either constant changes the speed the app sees when a finger lifts
// without resting.
constexpr double kFrameInterval = 1.0 / 60;
// How far inside a view's edge a finger starts a stroke.
constexpr double kEdgeMargin = 12;

// Tells whether a touch landing on hit counts as touching target: the view itself, something
// inside it, or something around it. The last case lets a label inside a button be named by its
// text, but it is generous, so reach() narrows it afterwards for controls.
bool interactiveChain(const std::shared_ptr<View>& target, const std::shared_ptr<View>& hit) {
    if (!hit) return false;
    return hit == target || hit->isDescendantOf(target.get()) || target->isDescendantOf(hit.get());
}

void collect(const std::shared_ptr<View>& v, std::vector<std::shared_ptr<View>>& out) {
    // A hidden or nearly transparent view takes its whole subtree out of the list, as nothing
    // inside it can show either.
    if (v->isHidden() || v->alpha() < 0.01) return;
    // Layout comes before the subviews are read, so that views created or moved by layout are
    // collected in their current state. Parents go in before their children, which gives drawing
    // order.
    v->layoutIfNeeded();
    out.push_back(v);
    for (auto& s : v->subviews()) collect(s, out);
}

// A navigation or tab bar controller shown inside a plain screen: a child controller, or a
// controller whose view was added to the screen's views by hand.
std::shared_ptr<ViewController> innerContainer(const std::shared_ptr<ViewController>& vc) {
    auto isContainer = [](const std::shared_ptr<ViewController>& c) {
        return std::dynamic_pointer_cast<NavigationController>(c) || std::dynamic_pointer_cast<TabBarController>(c);
    };
    // Declared child controllers are asked first; the walk over the views is only for containers
    // whose view was added by hand.
    for (auto& c : vc->childViewControllers())
        if (isContainer(c) && c->isViewLoaded() && c->view()->isVisibleOnScreen()) return c;
    if (!vc->isViewLoaded()) return nullptr;
    std::shared_ptr<ViewController> found;
    // Views owned by vc itself are passed over, or the search could return the controller it
    // started from. The check of found at the top keeps the first container met, whatever further
    // views the walk offers.
    vc->view()->walk([&](View& v) {
        if (found) return false;
        auto owner = v.viewController();
        if (owner && owner != vc && isContainer(owner) && v.isVisibleOnScreen()) {
            found = owner;
            return false;
        }
        return true;
    });
    return found;
}

} // namespace

// Always returns false, so that a caller can refuse and explain in one statement. Each call
// replaces the previous reason, which is why tapLink() copies error_ before going on.
bool Driver::fail(const std::string& why) const {
    error_ = why;
    return false;
}

// The part of the view that can be seen, in window coordinates: its frame cut by the window's
// bounds and by each clipping ancestor below the window. A row spanning y 580 to 640 in a clipping
// table that ends at 600 gives a rectangle 20 points high. A view without a window gives an empty
// one.
Rect Driver::shownRect(const View& view) {
    auto w = view.window();
    if (!w) return {};
    Rect r = rectIntersection(view.frameInWindow(), w->bounds());
    for (auto a = view.superview(); a && a != w; a = a->superview())
        if (a->clipsToBounds()) r = rectIntersection(r, a->frameInWindow());
    return r;
}

// Top first and then left, so pairs compare in reading order. The window's origin is added to make
// views of different windows comparable, and rounding puts tops of 9.8 and 10.2 on the same line.
std::pair<long, long> Driver::readingPlace(const View& view) {
    Rect r = shownRect(view);
    auto w = view.window();
    Rect at = w ? w->frame() : Rect{};
    return {std::lround(r.minY() + at.y()), std::lround(r.minX() + at.x())};
}

// Decides whether a finger could touch the view now, and where. The answer is in window
// coordinates, ready for tap() or sendTouch(). A given point, in the view's own coordinates, is
// taken exactly or refused; without one, the middle of the visible part is tried first and another
// point may be chosen. Every refusal sets error_, so callers just return false.
std::optional<Point> Driver::reach(const std::shared_ptr<View>& view, std::optional<Point> at) const {
    auto refuse = [this](const std::string& why) -> std::optional<Point> {
        fail(why);
        return std::nullopt;
    };
    if (!view) return refuse("no view to touch");
    auto w = view->window();
    if (!w) return refuse(nameOf(*view) + " is not in a window");
    if (w->isHidden() || !view->isVisibleOnScreen()) return refuse(nameOf(*view) + " is hidden");
    auto& app = Application::shared();
    // While an alert is up, views in windows of any other kind are refused, even where the alert
    // leaves them visible.
    if (auto a = app.visibleAlert(); a && w->kind() != WindowKind::Alert)
        return refuse("an alert" + (a->title().empty() ? std::string() : " \"" + a->title() + "\"") + " is over " +
                      nameOf(*view));
    // The window is laid out before the rectangles are measured and hit-tested; with layout still
    // pending, the point could be computed from old frames.
    w->layoutIfNeeded();
    Rect shown = shownRect(*view);
    Point p;
    if (at) {
        p = view->convertPointTo(*at, nullptr);
        if (!shown.contains(p)) return refuse("the point " + pointText(*at) + " of " + nameOf(*view) + " is off screen");
    } else {
        if (shown.isEmpty()) return refuse(nameOf(*view) + " is off screen");
        p = shown.center();
    }
    auto hit = w->hitTest(p);
    if (!hit) return refuse(nameOf(*view) + " takes no touches");
    // A view partly under another (a field running under the button beside it) is touched
    // where it shows, as a person aims; one shown nowhere is covered.
    // Points spread over what shows, top row first.
    auto firstPointWhere = [&shown](auto&& takes) -> std::optional<Point> {
        // Tries the centres of a 5 by 5 grid over the visible part. For a part 100 points wide
        // starting at x 0, the columns are at 10, 30, 50, 70 and 90.
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 5; ++col) {
                const Point q{shown.minX() + shown.width() * (col + 0.5) / 5, shown.minY() + shown.height() * (row + 0.5) / 5};
                if (takes(q)) return q;
            }
        return std::nullopt;
    };
    // Only a point chosen here may move. When the caller gave one, a touch elsewhere would be a
    // different action, so a covered point is refused below.
    if (!at && !interactiveChain(view, hit)) {
        auto there = firstPointWhere([&](Point q) {
            auto h = w->hitTest(q);
            return h && interactiveChain(view, h);
        });
        if (there) {
            p = *there;
            hit = w->hitTest(p);
        }
    }
    if (!interactiveChain(view, hit)) return refuse(nameOf(*view) + " is covered by " + nameOf(*hit));
    // A window above takes the touch wherever it shows something (the keyboard's own window
    // stands for keys this stand-in does not draw).
    auto windows = app.windows();
    // The list runs from the back window to the front one, so the windows after w are those drawn
    // over it.
    auto it = std::find(windows.begin(), windows.end(), w);
    if (it != windows.end()) {
        for (++it; it != windows.end(); ++it) {
            const auto& other = *it;
            if (other->isHidden() || other->kind() == WindowKind::Keyboard) continue;
            // Goes through screen coordinates, since each window has its own origin. A point (100,
            // 500) in a window at y 0 is (100, 100) in a window whose frame starts at y 400.
            Point there{p.x + w->frame().x() - other->frame().x(), p.y + w->frame().y() - other->frame().y()};
            other->layoutIfNeeded();
            auto hit = other->hitTest(there);
            // A hit on the other window itself means it shows nothing at this point, and the touch
            // is taken to pass through. Only a hit on one of its views blocks.
            if (hit && hit != other) return refuse(nameOf(*view) + " is under " + nameOf(*hit) + " in a window above");
        }
    }
    // A live control whose point lies beyond an enclosing view's edge (a form row lifted under
    // the keyboard, past the screen's foot) would never see the touch: the view around it would.
    // So would the control a view is drawn in (a button's title named by its text).
    std::shared_ptr<View> control;
    // Looks from the view upwards, itself included, for the nearest enabled control that takes
    // touches.
    for (auto v = view; v && !control; v = v->superview())
        if (auto* c = dynamic_cast<Control*>(v.get()); c && c->isEnabled() && v->isUserInteractionEnabled()) control = v;
    // The touch landed on something that encloses the control, so the control would not get it.
    // interactiveChain() accepted this case above because it also accepts ancestors.
    if (control && hit != control && !hit->isDescendantOf(control.get()) && control->isDescendantOf(hit.get()))
        return refuse(nameOf(*control) + " is out of reach there (beyond the edge of " + nameOf(*hit) +
                      "; with the keyboard up, end editing first)");
    // A named surface (a panel's backdrop) whose middle shows something of its own content: the
    // finger goes where the surface itself shows, top first, as a person aims beside the panel.
    if (!at && hit != view && hit->isDescendantOf(view.get()) && !view->accessibilityIdentifier().empty() &&
        !dynamic_cast<Control*>(view.get())) {
        // If the surface itself shows at none of the grid points, the point found earlier is used
        // after all.
        if (auto there = firstPointWhere([&](Point q) { return w->hitTest(q) == view; })) return there;
    }
    // Other callers can rely on this: the point hit the view or its close kin when it was tested.
    // The app may change as soon as it runs, so the point should be used before the run loop
    // turns.
    return p;
}

void Driver::moveFinger(Window& w, Point a, Point b) {
    // A finger's moves come a display frame apart; on a manual clock that time is made to pass,
    // or the finger would have no speed.
    int steps = std::max(2, static_cast<int>(std::ceil(std::hypot(b.x - a.x, b.y - a.y) / kStepLength)));
    auto& clock = foundation::Clock::current();
    for (int i = 1; i <= steps; ++i) {
        if (clock.isManual()) static_cast<foundation::ManualClock&>(clock).advance(kFrameInterval);
        double f = double(i) / steps;
        // The last move uses b itself and not the interpolated value, so the finger ends exactly
        // there without rounding error.
        w.sendTouch(TouchPhase::Moved, i == steps ? b : Point{a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f});
    }
}

// One whole touch from a to b, both in window coordinates. With rest the finger stands still
// before it lifts, so the content does not run on and scrollAxis() can count on the distance;
// turnWheel() lifts at once. The caller does the run loop work and afterAction().
bool Driver::stroke(Window& w, Point a, Point b, bool rest) {
    // The touch may make the app close this window; holding a reference keeps it alive until the
    // finger is lifted.
    auto keep = w.shared_from_this();
    if (!w.sendTouch(TouchPhase::Began, a)) return fail("the finger reached nothing at " + pointText(a));
    moveFinger(w, a, b);
    if (rest) {
        // Long enough that the finger has no speed left when it lifts.
        advance(0.2);
        w.sendTouch(TouchPhase::Stationary, b);
    }
    w.sendTouch(TouchPhase::Ended, b);
    return true;
}

// The key window, or the first ordinary application window when there is none. Null when neither
// exists.
std::shared_ptr<Window> Driver::window() const {
    auto& app = Application::shared();
    if (auto k = app.keyWindow()) return k;
    for (auto& w : app.windows())
        if (w->kind() == WindowKind::Application) return w;
    return nullptr;
}

std::shared_ptr<ViewController> Driver::topViewController() const {
    auto w = window();
    if (!w) return nullptr;
    // Starts from the presented controller on top and goes down through navigation stacks, tabs
    // and containers set inside plain screens, in any nesting, until a controller holds no further
    // one. An empty stack or tab controller is itself the answer.
    auto vc = w->topPresentedController();
    for (;;) {
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(vc)) {
            if (!nav->topViewController()) return vc;
            vc = nav->topViewController();
        } else if (auto tab = std::dynamic_pointer_cast<TabBarController>(vc)) {
            if (!tab->selectedViewController()) return vc;
            vc = tab->selectedViewController();
        } else if (auto inner = innerContainer(vc)) {
            vc = inner;
        } else {
            return vc;
        }
    }
}

std::vector<std::shared_ptr<View>> Driver::visibleViews() const {
    auto out = collectedViews();
    // Only what shows on the screen: a drawer slid out of it, or rows scrolled away, are no
    // target.
    std::erase_if(out, [](const std::shared_ptr<View>& v) { return shownRect(*v).isEmpty(); });
    // Front-most first: later in the walk is drawn later.
    std::reverse(out.begin(), out.end());
    return out;
}

// The top screen's views and the other windows', on screen or not, in drawing order.
std::vector<std::shared_ptr<View>> Driver::collectedViews() const {
    std::vector<std::shared_ptr<View>> out;
    auto& app = Application::shared();
    // Layout is done for all windows before the walk, since the sizes and positions are used by
    // the filters and sorting that follow.
    app.layoutAllWindows();
    auto w = window();
    if (w) {
        // Starts at the view of the top presented controller among the window's subviews, so
        // screens lying under a modal one are left out while views added after it are kept. If
        // that view is not a direct subview, the whole window is taken.
        auto top = w->topPresentedController();
        const auto& subs = w->subviews();
        std::size_t from = 0;
        if (top && top->isViewLoaded()) {
            auto it = std::find(subs.begin(), subs.end(), top->view());
            if (it != subs.end()) from = static_cast<std::size_t>(it - subs.begin());
        }
        for (std::size_t i = from; i < subs.size(); ++i) collect(subs[i], out);
    }
    for (auto& other : app.windows()) {
        // The main window was handled above. The others, such as an alert's, are taken whole, and
        // come later in the list and so count as nearer the front.
        if (other == w || other->isHidden()) continue;
        for (auto& s : other->subviews()) collect(s, out);
    }
    return out;
}

std::vector<std::shared_ptr<View>> Driver::findAll(const std::string& text,
                                                   const std::function<bool(View&)>& keep) const {
    // Exact matches win over partial ones. With a label "Pay" and a button "Pay now", asking for
    // "Pay" gives only the label; without that label it gives the button. Views turned down by
    // keep are skipped before matching, so they cannot displace a partial match.
    const std::string wanted = folded(text);
    std::vector<std::shared_ptr<View>> exact, partial;
    for (auto& v : visibleViews()) {
        if (keep && !keep(*v)) continue;
        if (matchesExactly(*v, wanted)) exact.push_back(v);
        else if (exact.empty() && contains(*v, wanted)) partial.push_back(v);
    }
    auto found = exact.empty() ? std::move(partial) : std::move(exact);
    // A view that takes the touch itself (or a control it is drawn inside) before one that
    // only reads alike, such as a screen's title beside its button; then reading order.
    auto answers = [](View& v) {
        // Tests only the middle of the visible part. A view drawn inside another one counts only
        // if that other one is a control, so a plain label on a plain panel sorts after a button
        // with the same text.
        auto w = v.window();
        Rect r = shownRect(v);
        auto hit = w && !r.isEmpty() ? w->hitTest(r.center()) : nullptr;
        if (!hit) return false;
        return hit.get() == &v || hit->isDescendantOf(&v) ||
               (v.isDescendantOf(hit.get()) && dynamic_cast<Control*>(hit.get()) != nullptr);
    };
    // Views that answer touches come first, then the order on the screen. The sort is stable, so
    // views at the same place keep the front-most-first order of visibleViews().
    std::stable_sort(found.begin(), found.end(), [&](const auto& a, const auto& b) {
        bool ta = answers(*a), tb = answers(*b);
        if (ta != tb) return ta;
        return readingPlace(*a) < readingPlace(*b);
    });
    return found;
}

std::shared_ptr<View> Driver::find(const std::string& text) const {
    auto found = findAll(text);
    return found.empty() ? nullptr : found.front();
}

// The identifier must match character for character, without folding. When several views share it,
// the front-most wins, because visibleViews() lists the front first; findByTag() works the same
// way.
std::shared_ptr<View> Driver::findById(const std::string& identifier) const {
    for (auto& v : visibleViews())
        if (v->accessibilityIdentifier() == identifier) return v;
    return nullptr;
}

std::shared_ptr<View> Driver::findByTag(int tag) const {
    for (auto& v : visibleViews())
        if (v->tag() == tag) return v;
    return nullptr;
}

std::vector<std::shared_ptr<View>> Driver::findAllByClass(const std::string& className) const {
    std::vector<std::shared_ptr<View>> out;
    for (auto& v : visibleViews())
        if (v->className() == className) out.push_back(v);
    return out;
}

// Every completed touch ends here, so that the app's reactions have run before the next command
// looks at the screen. Animations are waited for only when autoSettle_ is set.
void Driver::afterAction() {
    runUntilIdle();
    if (autoSettle_) settle();
}

// Tries the buttons of a visible alert first, then views. The button index is -1 both without an
// alert and when no title matches, and the search then goes on among the views.
bool Driver::tap(const std::string& text) {
    auto& app = Application::shared();
    auto alert = app.visibleAlert();
    if (int i = alert ? alertButtonReading(*alert, text) : -1; i >= 0) return tapAlertButton(i);
    // Under an alert only its own views (a sheet's panel) answer.
    auto found = findAll(text, [&alert](View& v) { return !alert || v.isDescendantOf(alert.get()); });
    if (found.empty())
        return fail(alert ? "an alert is up; it has no button " + ScreenDump::quoted(text)
                          : "nothing visible reads " + ScreenDump::quoted(text));
    auto v = found.front();
    if (auto seg = std::dynamic_pointer_cast<SegmentedControl>(v)) {
        // The control may have been found by its label or identifier, not by a segment's title. No
        // segment matches then, and the tap goes to the control as a whole below.
        if (int i = segmentReading(*seg, folded(text)); i >= 0) {
            auto p = reach(seg, seg->rectForSegment(i).center());
            if (!p) return false;
            if (!seg->window()->tap(*p)) return fail("the segment " + ScreenDump::quoted(text) + " did not take the tap");
            afterAction();
            return true;
        }
    }
    return tap(v);
}

bool Driver::tap(const std::shared_ptr<View>& view) {
    auto p = reach(view);
    if (!p) return false;
    view->window()->tap(*p);
    afterAction();
    return true;
}

// Unlike tap(), this never moves to another spot: if the given point is covered or off screen, the
// call fails.
bool Driver::tapAt(const std::shared_ptr<View>& view, Point point) {
    auto p = reach(view, point);
    if (!p) return false;
    view->window()->tap(*p);
    afterAction();
    return true;
}

bool Driver::tapScreen(Point point) {
    auto& app = Application::shared();
    app.layoutAllWindows();
    if (!Screen::bounds().contains(point)) return fail("the point " + pointText(point) + " is off screen");
    // As reach() has it: a window above takes the touch where it shows something (the keyboard's
    // own window stands for keys this stand-in does not draw); the screen's window takes any.
    const auto main = window();
    const auto windows = app.windows();
    // Goes from the front window to the back one, and the first window that takes the touch
    // decides. Hits on a bare window are skipped except for the main window, which is the last
    // resort for a touch on empty space.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        const auto& w = *it;
        if (w->isHidden() || w->kind() == WindowKind::Keyboard) continue;
        // The given point is in screen coordinates and each window wants its own, so the window's
        // origin is taken off.
        const Point there{point.x - w->frame().x(), point.y - w->frame().y()};
        const auto hit = w->hitTest(there);
        if (!hit || (hit == w && w != main)) continue;
        if (auto a = app.visibleAlert(); a && w->kind() != WindowKind::Alert)
            return fail("an alert" + (a->title().empty() ? std::string() : " \"" + a->title() + "\"") + " is over the screen");
        if (!w->tap(there)) return fail("the finger reached nothing at " + pointText(point));
        afterAction();
        return true;
    }
    return fail("nothing on the screen takes a touch at " + pointText(point));
}

bool Driver::longPress(const std::shared_ptr<View>& view, double seconds) {
    auto p = reach(view);
    if (!p) return false;
    auto w = view->window();
    if (!w->sendTouch(TouchPhase::Began, *p)) return fail(nameOf(*view) + " did not take the touch");
    // The finger stays down while time passes and the run loop runs, which is what lets a
    // recognizer that waits for a hold fire before the touch ends. The window is kept in w because
    // the press may remove the view from it.
    advance(seconds);
    w->sendTouch(TouchPhase::Ended, *p);
    afterAction();
    return true;
}

// Only the first point must be reachable. The later ones may lie outside the view, as a finger
// that is already down can leave it.
bool Driver::drag(const std::shared_ptr<View>& view, const std::vector<Point>& path) {
    if (path.size() < 2) return fail("a drag needs at least two points");
    auto start = reach(view, path.front());
    if (!start) return false;
    auto w = view->window();
    if (!w->sendTouch(TouchPhase::Began, *start)) return fail(nameOf(*view) + " did not take the touch");
    Point at = *start;
    for (std::size_t i = 1; i < path.size(); ++i) {
        // Each point is converted when its leg begins, not in advance. If the view has moved
        // during the drag, the point is taken relative to where the view is now.
        Point to = view->convertPointTo(path[i], nullptr);
        moveFinger(*w, at, to);
        at = to;
    }
    w->sendTouch(TouchPhase::Ended, at);
    afterAction();
    return true;
}

std::shared_ptr<View> Driver::findField(const std::string& name) const { return findFieldAmong(visibleViews(), name); }

// Works out why findField() found nothing, and always returns false. It searches again among views
// on and off screen: an input that exists but is scrolled away gets a message with the scroll that
// brings it back, and the rest get a plain one.
bool Driver::missingField(const std::string& name) const {
    const std::string nothing = "no text input named \"" + name + "\"";
    auto views = collectedViews();
    std::reverse(views.begin(), views.end());
    // A field scrolled away matches only by its own names: a label beside it may be gone too.
    std::erase_if(views, [](const std::shared_ptr<View>& v) {
        return !dynamic_cast<TextField*>(v.get()) && !dynamic_cast<TextView*>(v.get()) && !dynamic_cast<SearchBar*>(v.get());
    });
    auto field = findFieldAmong(std::move(views), name);
    if (!field || !field->window()) return fail(nothing);
    const std::string off = "the text input \"" + name + "\" is off screen";
    for (auto a = field->superview(); a; a = a->superview()) {
        auto* scroller = dynamic_cast<ScrollView*>(a.get());
        if (!scroller) continue;
        const Rect shown = shownRect(*scroller), at = field->frameInWindow();
        // A scroll view that is itself out of sight cannot be scrolled by a finger, so no distance
        // is suggested.
        if (shown.isEmpty()) break;
        // Positive moves on to later content, as the scroll command reads it; a margin of 10 points.
        double dy = 0;
        // With the scroll view showing y 100 to 500, an input at 40 to 80 gives 40 - 100 - 10 =
        // -70, and one at 620 to 660 gives 660 - 500 + 10 = 170. Only the nearest enclosing scroll
        // view is used; if the input is not above or below it, the plain message follows.
        if (at.minY() < shown.minY()) dy = at.minY() - shown.minY() - 10;
        else if (at.maxY() > shown.maxY()) dy = at.maxY() - shown.maxY() + 10;
        if (dy == 0) break;
        return fail(off + " (scrolled " + (dy < 0 ? "above" : "below") + " what its " + scroller->className() +
                    " shows): \"scroll 0 " + std::to_string(static_cast<long>(std::lround(dy))) +
                    "\" on that view brings it back");
    }
    return fail(off);
}

std::shared_ptr<View> Driver::findFieldAmong(std::vector<std::shared_ptr<View>> views, const std::string& name) const {
    // Two passes: first the inputs' own names (label, identifier, placeholder), then a label
    // standing beside a text field. The first pass goes through all views before the second
    // begins, so an input's own name beats a neighbouring label. views is a copy and may be sorted
    // freely.
    const std::string wanted = folded(name);
    // Several fields may be named alike (two passengers' forms): the first in reading order.
    std::stable_sort(views.begin(), views.end(),
                     [](const auto& a, const auto& b) { return readingPlace(*a) < readingPlace(*b); });
    auto isField = [](View& v) {
        return dynamic_cast<TextField*>(&v) || dynamic_cast<TextView*>(&v) || dynamic_cast<SearchBar*>(&v);
    };
    for (auto& v : views) {
        if (!isField(*v)) continue;
        if (sameText(v->accessibilityLabel(), wanted) || sameText(v->accessibilityIdentifier(), wanted)) return v;
        if (auto* f = dynamic_cast<TextField*>(v.get()); f && sameText(f->placeholder(), wanted)) return v;
        if (auto* s = dynamic_cast<SearchBar*>(v.get()); s && sameText(s->placeholder(), wanted)) return v;
    }
    // A label beside the field: the nearest field on its right, on the same line.
    for (auto& v : views) {
        // Inputs are skipped here, since their visible text is content and must not serve as a
        // label for another field.
        if (!sameText(v->visibleText(), wanted) || isField(*v)) continue;
        Rect lr = v->frameInWindow();
        std::shared_ptr<View> best;
        double bestDx = 1e9;
        for (auto& f : views) {
            if (!isField(*f) || dynamic_cast<TextField*>(f.get()) == nullptr) continue;
            Rect fr = f->frameInWindow();
            // On the same line means that the field's middle lies within the label's height, with
            // 4 points to spare, and that the field does not start left of the label.
            if (fr.midY() < lr.minY() - 4 || fr.midY() > lr.maxY() + 4 || fr.minX() < lr.minX()) continue;
            // For a label ending at x 96, a field starting at 104 is 8 away and one at 200 is 104
            // away, so the first wins. The absolute value is compared because a field may begin
            // before a wide label ends.
            double dx = fr.minX() - lr.maxX();
            if (std::fabs(dx) < bestDx) {
                bestDx = std::fabs(dx);
                best = f;
            }
        }
        // A label without a field beside it does not end the search; the next label with the same
        // text gets its chance.
        if (best) return best;
    }
    return nullptr;
}

bool Driver::type(const std::string& field, const std::string& text) {
    auto f = findField(field);
    if (!f) return missingField(field);
    return type(f, text);
}

bool Driver::type(const std::shared_ptr<View>& field, const std::string& text) {
    if (!field) return fail("no text input");
    std::shared_ptr<View> target = field;
    // A search bar only wraps the input, so the focus check and the typing must go to the field
    // inside it.
    if (auto sb = std::dynamic_pointer_cast<SearchBar>(field)) target = sb->searchField();
    // Typing goes to a field a person can see: one being edited may sit under nothing either.
    auto p = reach(target);
    if (!p) return false;
    // A field that is already being edited is not tapped again. Otherwise the run loop is drained
    // after the tap, and the field must then really be first responder, as the app may refuse
    // editing. Text is inserted into what is there; clearText() empties the field first if it
    // should be replaced.
    if (!target->isFirstResponder()) {
        target->window()->tap(*p);
        runUntilIdle();
        if (!target->isFirstResponder()) return fail(nameOf(*target) + " does not take the keyboard");
    }
    if (auto tf = std::dynamic_pointer_cast<TextField>(target)) tf->insertText(text);
    else if (auto tv = std::dynamic_pointer_cast<TextView>(target)) tv->insertText(text);
    else return fail(target->className() + " takes no text");
    afterAction();
    return true;
}

bool Driver::clearText(const std::string& field) {
    auto f = findField(field);
    if (!f) return missingField(field);
    return clearText(f);
}

// Takes focus the same way type() does and then deletes backwards as a person would, so the app
// sees the presses one at a time.
bool Driver::clearText(const std::shared_ptr<View>& field) {
    if (!field) return fail("no text input");
    auto f = field;
    if (auto sb = std::dynamic_pointer_cast<SearchBar>(f)) f = sb->searchField();
    auto p = reach(f);
    if (!p) return false;
    if (!f->isFirstResponder()) {
        f->window()->tap(*p);
        runUntilIdle();
        if (!f->isFirstResponder()) return fail(nameOf(*f) + " does not take the keyboard");
    }
    if (auto tf = std::dynamic_pointer_cast<TextField>(f)) {
        // Each press takes a character away; one that takes nothing (a refusing delegate) ends it.
        while (!tf->text().empty()) {
            // The size is in bytes, so one press may lower it by more than one; the loop only asks
            // that it gets smaller. Without this check a field that refuses deletion would loop
            // forever.
            const std::size_t before = tf->text().size();
            tf->deleteBackward();
            if (tf->text().size() >= before) break;
        }
    } else if (auto tv = std::dynamic_pointer_cast<TextView>(f)) {
        while (!tv->text().empty()) {
            const std::size_t before = tv->text().size();
            tv->deleteBackward();
            if (tv->text().size() >= before) break;
        }
    }
    afterAction();
    return true;
}

bool Driver::pressReturn() {
    auto fr = Responder::firstResponder();
    // An input that has the focus but lies under an alert or off screen is refused, as it is for
    // typing.
    if (auto v = std::dynamic_pointer_cast<View>(fr); v && !reach(v)) return false;
    if (auto tf = std::dynamic_pointer_cast<TextField>(fr)) tf->pressReturn();
    else if (auto tv = std::dynamic_pointer_cast<TextView>(fr)) tv->insertText("\n");
    else return fail("no text input is being edited");
    afterAction();
    return true;
}

bool Driver::selectRow(const std::string& rowText) {
    // Climbs from the matched view to the cell around it, so any label in a row can name the row.
    // As the filter of findAll() it also keeps texts outside tables from matching.
    auto rowOf = [](View& v) -> std::shared_ptr<TableViewCell> {
        for (auto at = std::static_pointer_cast<View>(v.shared_from_this()); at; at = at->superview())
            if (auto cell = std::dynamic_pointer_cast<TableViewCell>(at); cell && cell->tableView()) return cell;
        return nullptr;
    };
    for (auto& v : findAll(rowText, [&rowOf](View& v) { return rowOf(v) != nullptr; })) {
        auto cell = rowOf(*v);
        auto table = cell->tableView();
        // A cell that its table gives no index path for is passed over, and the next match is
        // tried.
        if (auto ip = table->indexPathForCell(*cell)) return selectRow(table, ip->section, ip->row);
    }
    return fail("no visible row reads " + ScreenDump::quoted(rowText));
}

bool Driver::selectRow(const std::shared_ptr<TableView>& table, int section, int row) {
    if (!table) return fail("no table");
    if (!reach(table)) return false;
    // The section is checked before numberOfRowsInSection() is called, so that call never gets a
    // section out of range.
    if (section < 0 || row < 0 || section >= table->numberOfSections() || row >= table->numberOfRowsInSection(section))
        return fail("the table has no row " + std::to_string(section) + "/" + std::to_string(row));
    if (!scrollRowIntoView(table, section, row)) return false;
    // The cell is asked for only after scrolling, when its row is in view.
    auto cell = table->cellForRow({section, row});
    if (!cell) return fail("the row " + std::to_string(section) + "/" + std::to_string(row) + " shows no cell");
    auto p = reach(cell);
    if (!p) return false;
    // A tap on the row itself: where the middle of the row is a control of the cell, the row
    // is touched beside it, so the control is not pressed.
    if (auto hit = cell->window()->hitTest(*p); std::dynamic_pointer_cast<Control>(hit) && hit != cell) {
        Rect shown = shownRect(*cell);
        // For a row showing from x 0 to 320 the spots tried are 4, 316 and 80, at the same height.
        // If each lands on a control, the original point is kept.
        for (double x : {shown.minX() + 4, shown.maxX() - 4, shown.minX() + shown.width() / 4}) {
            auto there = cell->window()->hitTest({x, p->y});
            if (there && !std::dynamic_pointer_cast<Control>(there) && interactiveChain(cell, there)) {
                p = Point{x, p->y};
                break;
            }
        }
    }
    cell->window()->tap(*p);
    afterAction();
    return true;
}

bool Driver::scrollRowIntoView(const std::shared_ptr<TableView>& table, int section, int row) {
    // Scrolls by strokes until the row shows whole (or as much of it as the table can show).
    Rect shown = shownRect(*table);
    // The count is a limit against content that keeps shifting under the strokes; normally one of
    // the returns inside ends the loop.
    for (int guard = 0; guard < 200; ++guard) {
        // Measured anew each round, because the stroke just made has moved the row.
        Rect r = table->convertRectTo(table->rectForRow({section, row}), nullptr);
        double dy = 0;
        // Taking the smaller distance stops a tall row from being pushed past the table's top.
        // With the table showing 100 to 500, a row at 450 to 550 needs min(50, 350) = 50; one at
        // 150 to 650 gets min(150, 50) = 50, which puts its top at the table's top.
        if (r.minY() < shown.minY()) dy = r.minY() - shown.minY();
        else if (r.maxY() > shown.maxY()) dy = std::min(r.maxY() - shown.maxY(), r.minY() - shown.minY());
        if (std::fabs(dy) < 0.5) return true;
        Point before = table->contentOffset();
        if (!scrollAxis(table, dy, false)) return false;
        if (table->contentOffset() == before) return true; // as far as it goes
    }
    return true;
}

bool Driver::deleteRow(const std::shared_ptr<TableView>& table, int section, int row) {
    if (!table) return fail("no table");
    if (!reach(table)) return false;
    if (section < 0 || row < 0 || section >= table->numberOfSections() || row >= table->numberOfRowsInSection(section))
        return fail("the table has no row " + std::to_string(section) + "/" + std::to_string(row));
    if (!scrollRowIntoView(table, section, row)) return false;
    // The row's delete button comes with a swipe across the row.
    if (!reach(table->cellForRow({section, row}))) return false;
    // The table does the deletion directly, without a drawn swipe; the checks above make sure that
    // the row is one a finger could have reached.
    if (!table->userDeleteRow({section, row})) return fail("the row cannot be deleted");
    afterAction();
    return true;
}

bool Driver::tapAlertButton(const std::string& title) {
    auto a = Application::shared().visibleAlert();
    if (!a) return fail("no alert is up");
    int i = alertButtonReading(*a, title);
    if (i < 0) return fail("the alert has no button " + ScreenDump::quoted(title));
    return tapAlertButton(i);
}

// The alert is told of the press directly, with no touch sent. The index is checked here, so it
// may come from any caller.
bool Driver::tapAlertButton(int index) {
    auto a = Application::shared().visibleAlert();
    if (!a) return fail("no alert is up");
    if (index < 0 || index >= a->numberOfButtons()) return fail("the alert has no button " + std::to_string(index));
    a->tapButton(index);
    afterAction();
    return true;
}

bool Driver::typeInAlert(int fieldIndex, const std::string& text) {
    auto a = std::dynamic_pointer_cast<AlertView>(Application::shared().visibleAlert());
    if (!a) return fail("no alert is up");
    auto f = a->textFieldAtIndex(fieldIndex);
    if (!f) return fail("the alert has no field " + std::to_string(fieldIndex));
    f->insertText(text);
    return true;
}

// The stroke is 80 points long from a reachable point, with y growing downwards. Only the start is
// checked; the end may lie outside the view.
bool Driver::swipe(const std::shared_ptr<View>& view, SwipeDirection direction) {
    auto start = reach(view);
    if (!start) return false;
    auto w = view->window();
    Point c = *start;
    double d = 80;
    Point to = c;
    switch (direction) {
    case SwipeRight: to.x += d; break;
    case SwipeLeft: to.x -= d; break;
    case SwipeUp: to.y -= d; break;
    case SwipeDown: to.y += d; break;
    }
    if (!w->drag(c, to)) return fail("the swipe reached nothing");
    afterAction();
    return true;
}

std::optional<Driver::Span> Driver::touchableSpan(const std::shared_ptr<ScrollView>& view, bool horizontal) const {
    // Bars laid over a scroll view's edges (a pay bar, a header) take the touches there: the
    // finger goes along the longest stretch of a line across the view where it lands on the view.
    Rect shown = shownRect(*view);
    // Along each line, points 4 apart are tested with reach(). If a view shows y 0 to 400 and a
    // bar covers it from 340 down, the points 2 to 338 land and the span is 2 to 338.
    constexpr double kStep = 4;
    std::optional<Span> best;
    for (double f : {0.5, 0.25, 0.75}) {
        double across = horizontal ? shown.minY() + shown.height() * f : shown.minX() + shown.width() * f;
        double lo = horizontal ? shown.minX() : shown.minY(), hi = horizontal ? shown.maxX() : shown.maxY();
        std::optional<double> runStart;
        // Runs one step past the end on purpose: the last point is never inside, which closes a
        // run that is still open at the edge.
        for (double t = lo + kStep / 2; t < hi + kStep; t += kStep) {
            Point p = horizontal ? Point{t, across} : Point{across, t};
            bool lands = t < hi && reach(view, view->convertPointFrom(p, nullptr)).has_value();
            if (lands && !runStart) runStart = t;
            if (!lands && runStart) {
                Span run{*runStart, t - kStep, across};
                if (!best || run.hi - run.lo > best->hi - best->lo) best = run;
                runStart.reset();
            }
        }
        // The middle line is tried first, and a stretch of at least half the view is good enough
        // to skip the other lines, each of which costs many hit tests.
        if (best && best->hi - best->lo >= (hi - lo) / 2) break;
    }
    if (!best) return std::nullopt; // reach said why
    return best;
}

// Moves the content by distance along one axis, positive towards later content, in as many strokes
// as it takes. Reaching the edge early is a success. It does not call afterAction(), so callers
// can join several scrolls into one action.
bool Driver::scrollAxis(const std::shared_ptr<ScrollView>& view, double distance, bool horizontal) {
    if (!std::isfinite(distance)) return fail("a scroll needs a finite distance");
    if (std::fabs(distance) < 0.5) return true;
    auto span = touchableSpan(view, horizontal);
    if (!span) return false;
    // The longest single stroke, with a margin kept at both ends of the span.
    double length = span->hi - span->lo - 2 * kEdgeMargin;
    if (length < 2 * WheelTouch::kTapSlop) return fail(nameOf(*view) + " shows too little to scroll");
    // Where the content rests, within its edges (past an edge it springs back).
    auto resting = [&view, horizontal] {
        Point lo = view->minContentOffset(), hi = view->maxContentOffset(), at = view->contentOffset();
        return horizontal ? std::clamp(at.x, lo.x, std::max(lo.x, hi.x)) : std::clamp(at.y, lo.y, std::max(lo.y, hi.y));
    };
    while (std::fabs(distance) >= 0.5) {
        // A distance of 500 with a length of 300 becomes strokes of 300 and 200.
        double part = std::clamp(distance, -length, length);
        // The finger goes against the content: on to later content is a stroke up (or left).
        double from = part > 0 ? span->hi - kEdgeMargin : span->lo + kEdgeMargin;
        // In a span from 100 to 424, length is 300: a full stroke on to later content runs from
        // 412 to 112, which is exactly the margin inside each end.
        Point a = horizontal ? Point{from, span->across} : Point{span->across, from};
        Point b = horizontal ? Point{from - part, span->across} : Point{span->across, from - part};
        // Checked before every stroke, because the previous one may have brought something else
        // under the starting point.
        if (!reach(view, view->convertPointFrom(a, nullptr))) return false;
        double before = resting();
        if (!stroke(*view->window(), a, b, true)) return false;
        distance -= part;
        // resting() leaves out any overshoot, so a stroke that only stretches the content past its
        // edge counts as no movement and ends the loop.
        if (std::fabs(resting() - before) < 0.5) break; // at the edge: as far as it goes
    }
    return true;
}

bool Driver::scroll(const std::shared_ptr<ScrollView>& view, double dx, double dy) {
    if (!view) return fail("no scroll view");
    if (!reach(view)) return false;
    if (!view->isScrollEnabled()) return fail(nameOf(*view) + " does not scroll");
    // The horizontal part goes first, and a failure there leaves the vertical one undone.
    if (!scrollAxis(view, dx, true) || !scrollAxis(view, dy, false)) return false;
    afterAction();
    return true;
}

bool Driver::pull(const std::shared_ptr<ScrollView>& view, Edge edge, double amount) {
    if (!view) return fail("no scroll view");
    if (!reach(view)) return false;
    if (!view->isScrollEnabled()) return fail(nameOf(*view) + " does not scroll");
    bool horizontal = edge == Edge::Left || edge == Edge::Right;
    bool toStart = edge == Edge::Top || edge == Edge::Left;
    Point lo = view->minContentOffset(), hi = view->maxContentOffset(), at = view->contentOffset();
    // The way still to go to the chosen edge, signed as scrollAxis() expects. At offset 250 with a
    // minimum of 0, a pull at the top first scrolls by -250.
    double now = horizontal ? at.x : at.y;
    double toEdge = (toStart ? (horizontal ? lo.x : lo.y) : (horizontal ? hi.x : hi.y)) - now;
    if (!scrollAxis(view, toEdge, horizontal)) return false;
    // The pull itself is one stroke: what happens at the edge is decided when the finger lifts.
    auto span = touchableSpan(view, horizontal);
    if (!span) return false;
    double length = span->hi - span->lo - 2 * kEdgeMargin;
    // Written as a negation so that NaN is refused too. The upper limit keeps the pull within one
    // stroke; a longer one would be split, and the finger would lift partway.
    if (!(amount > 0) || amount > length) return fail("a pull of " + std::to_string(amount) + " points does not fit on " + nameOf(*view));
    if (!scrollAxis(view, toStart ? -amount : amount, horizontal)) return false;
    afterAction();
    return true;
}

bool Driver::tapLink(const std::string& textOrUrl) {
    std::string blocked;
    for (auto& v : visibleViews()) {
        auto web = std::dynamic_pointer_cast<WebView>(v);
        if (!web) continue;
        // A page that cannot be touched does not end the search, since another may hold the link.
        // Its reason is kept and reported only if no page takes the click.
        if (!reach(web)) {
            blocked = error_;
            continue;
        }
        if (web->clickLink(textOrUrl)) {
            afterAction();
            return true;
        }
    }
    return fail(blocked.empty() ? "no visible page has a link \"" + textOrUrl + "\"" : blocked);
}

bool Driver::back() {
    auto w = window();
    if (!w) return fail("no window");
    // The innermost navigation stack on screen.
    std::shared_ptr<NavigationController> nav;
    // Goes down as topViewController() does but remembers each navigation controller passed, so
    // the last one remembered is the innermost. An empty stack or tab controller ends the walk.
    auto vc = w->topPresentedController();
    while (vc) {
        if (auto n = std::dynamic_pointer_cast<NavigationController>(vc)) {
            nav = n;
            vc = n->topViewController();
        } else if (auto t = std::dynamic_pointer_cast<TabBarController>(vc)) {
            vc = t->selectedViewController();
        } else {
            vc = innerContainer(vc);
        }
    }
    if (!nav) return fail("no navigation stack on screen");
    if (nav->isNavigationBarHidden()) return fail("there is no back button");
    // The back button sits at the bar's leading end.
    auto bar = nav->navigationBar();
    // The bar does the going back itself; this check makes sure that nothing, such as an alert,
    // lies over the place where a finger would press.
    if (!reach(bar, Point{kEdgeMargin * 2, bar->bounds().midY()})) return false;
    if (!bar->tapBack()) return fail("there is no back button");
    afterAction();
    return true;
}

// Turns one wheel once, by a tap or a stroke, towards rows further on (positive) or back
// (negative). It may cover only part of the way, so the callers read the selection afterwards and
// call again with what is left.
bool Driver::turnWheel(View& picker, Rect wheel, double rowHeight, int rows) {
    auto self = std::static_pointer_cast<View>(picker.shared_from_this());
    auto w = picker.window();
    double midY = picker.bounds().midY();
    // Rows whole in sight above and below the middle one take a tap.
    int inSight = static_cast<int>(std::floor((picker.bounds().height() / 2 - rowHeight / 2) / rowHeight));
    // In a picker 216 high with rows of 44, (108 - 22) / 44 rounds down to 1, so only the rows
    // next to the middle one are tapped.
    if (std::abs(rows) <= inSight) {
        auto p = reach(self, Point{wheel.midX(), midY + rows * rowHeight});
        if (!p) return false;
        w->tap(*p);
        runUntilIdle();
        return true;
    }
    // Farther rows come with strokes across the wheel, against the way the rows go.
    int most = static_cast<int>(std::floor((picker.bounds().height() - 2 * kEdgeMargin) / rowHeight));
    if (most < 1) return fail(nameOf(picker) + " is too low to turn");
    // With the same sizes, (216 - 24) / 44 rounds down to 4. For 10 rows the finger goes from 88
    // below the middle to 88 above it, which is 176 points or 4 rows.
    int part = std::clamp(rows, -most, most);
    Point a{wheel.midX(), midY + part * rowHeight / 2}, b{wheel.midX(), midY - part * rowHeight / 2};
    auto start = reach(self, a);
    if (!start) return false;
    if (!stroke(*w, *start, picker.convertPointTo(b, nullptr), false)) return false;
    runUntilIdle();
    return true;
}

bool Driver::pickRow(const std::shared_ptr<PickerView>& picker, int component, int row) {
    if (!picker) return fail("no picker");
    if (!reach(picker)) return false;
    if (component < 0 || component >= picker->numberOfComponents())
        return fail("the picker has no wheel " + std::to_string(component));
    if (row < 0 || row >= picker->numberOfRowsInComponent(component))
        return fail("wheel " + std::to_string(component) + " of the picker has no row " + std::to_string(row));
    for (;;) {
        // The distance is taken from the selected row each round, so a turn that falls short or
        // goes too far is corrected by the next one.
        int at = picker->selectedRowInComponent(component);
        if (at == row) break;
        if (!turnWheel(*picker, picker->rectForComponent(component), picker->rowHeightForComponent(component), row - at))
            return false;
        // No progress means that the wheel will not move further, and without this check the loop
        // would not end.
        if (picker->selectedRowInComponent(component) == at)
            return fail("wheel " + std::to_string(component) + " of the picker stays at row " + std::to_string(at));
    }
    afterAction();
    return true;
}

bool Driver::pickRow(const std::string& title) {
    for (auto& v : visibleViews()) {
        auto picker = std::dynamic_pointer_cast<PickerView>(v);
        if (!picker) continue;
        // Titles are compared exactly, without folding. The first match wins, searching wheel by
        // wheel from the left index and each from its first row.
        for (int c = 0; c < picker->numberOfComponents(); ++c)
            for (int r = 0; r < picker->numberOfRowsInComponent(c); ++r)
                if (picker->titleForRow(r, c) == title) return pickRow(picker, c, r);
    }
    return fail("no visible picker has a row \"" + title + "\"");
}

namespace {
// Rows the wheel has to turn to go from one date to the other, counted in the picker's zone.
int rowsBetween(DateWheel wheel, foundation::WallTime from, foundation::WallTime to, int minuteStep,
                const std::string& zone) {
    // Both dates are read in the picker's zone, because the same moment can fall on another day or
    // hour elsewhere. The result is signed and does not wrap: from hour 23 to hour 1 is -22 rows.
    auto a = foundation::localTimeIn(from, zone), b = foundation::localTimeIn(to, zone);
    switch (wheel) {
    case DateWheel::Year: return b.year - a.year;
    case DateWheel::Month: return b.month - a.month;
    case DateWheel::DayOfMonth: return b.day - a.day;
    case DateWheel::Day: {
        // Calendar days, counted between the two noons.
        a.hour = b.hour = 12;
        // Noon to noon is 23 or 25 hours when the clocks change between the days. Divided by 86400
        // seconds that is about 0.96 or 1.04, and both round to 1.
        a.minute = b.minute = a.second = b.second = 0;
        auto noonA = foundation::wallTimeIn(a, zone), noonB = foundation::wallTimeIn(b, zone);
        if (!noonA || !noonB) return 0;
        return static_cast<int>(std::lround(std::chrono::duration<double>(*noonB - *noonA).count() / 86400));
    }
    case DateWheel::Hour: return b.hour - a.hour;
    // Counts minute rows, not minutes. With a step of 5, going from 12 to 33 is 6 - 2 = 4 rows,
    // and 30 and 33 are the same row.
    case DateWheel::Minute: return b.minute / minuteStep - a.minute / minuteStep;
    default: return 0;
    }
}
} // namespace

bool Driver::pickDate(const std::shared_ptr<DatePicker>& picker, foundation::WallTime date) {
    if (!picker) return fail("no date picker");
    if (!reach(picker)) return false;
    if (picker->mode() == DatePickerMode::CountDownTimer) return fail("a count-down picker takes no date");
    // At least 1, since rowsBetween() divides by it.
    int step = std::max(1, picker->minuteInterval());
    auto wheels = picker->wheels();
    for (int i = 0; i < static_cast<int>(wheels.size()); ++i) {
        for (;;) {
            // Read again each round, because a turn may not go the whole way and may change other
            // parts of the date as well.
            auto before = picker->date();
            int rows = rowsBetween(wheels[static_cast<std::size_t>(i)], before, date, step, picker->timeZone());
            if (rows == 0) break;
            if (!turnWheel(*picker, picker->rectForWheel(i), DatePicker::kRowHeight, rows)) return false;
            if (picker->date() == before) break; // held by its limits
        }
    }
    // All wheels are compared once more after the last turn, since a later wheel may have shifted
    // an earlier one or a limit may have held one back. Minutes that fall between two rows count
    // as reached.
    for (auto wheel : wheels)
        if (rowsBetween(wheel, picker->date(), date, step, picker->timeZone()) != 0)
            return fail("the date picker stops at " + picker->visibleText());
    afterAction();
    return true;
}

// Lets time pass with the app running. A manual clock jumps ahead at once and the work now due is
// run; on a real clock the run loop is kept going until that much time has gone by.
void Driver::advance(double seconds) {
    auto& clock = foundation::Clock::current();
    if (clock.isManual()) {
        static_cast<foundation::ManualClock&>(clock).advance(seconds);
        foundation::RunLoop::main().runUntilIdle();
    } else {
        auto until = std::chrono::steady_clock::now() + foundation::seconds(seconds);
        foundation::RunLoop::main().runUntil([until] { return std::chrono::steady_clock::now() >= until; }, seconds);
    }
}

// Does something only on a manual clock that is set to await outside work. Time then moves in
// steps of 0.1 seconds while such work is pending, up to about 120 seconds of that clock.
void Driver::awaitOutsideWork() {
    auto& clock = foundation::Clock::current();
    if (!clock.isManual() || !static_cast<foundation::ManualClock&>(clock).awaitsOutsideWork()) return;
    // Longer than any request's own limit, which ends the work first.
    constexpr double kLongest = 120, kStep = 0.1;
    auto& loop = foundation::RunLoop::main();
    for (double waited = 0; waited < kLongest && loop.outsideWorkPending(); waited += kStep) advance(kStep);
}

void Driver::runUntilIdle() { foundation::RunLoop::main().runUntilIdle(); }

bool Driver::waitUntil(const std::function<bool()>& pred, double timeout) {
    return foundation::RunLoop::main().runUntil(pred, timeout);
}

void Driver::settle() {
    runUntilIdle();
    auto& clock = foundation::Clock::current();
    if (clock.isManual()) {
        // At most 100 steps of 0.05, or 5 seconds of manual time, so an animation that repeats
        // forever cannot hang the driver. The run loop is drained after each step because the end
        // of one animation may start another.
        for (int i = 0; i < 100 && Animation::activeCount() > 0; ++i) {
            static_cast<foundation::ManualClock&>(clock).advance(0.05);
            runUntilIdle();
        }
    } else {
        // On a real clock the wait is limited to 3 seconds, and running out of time is not
        // reported as a failure.
        foundation::RunLoop::main().runUntil([] { return Animation::activeCount() == 0; }, 3.0);
    }
}

std::string Driver::dump(bool frames) const {
    ScreenDump::Options o;
    o.frames = frames;
    return ScreenDump::render(o);
}

} // namespace ui::testing
