#include "platform/testing/Driver.h"

#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/testing/ScreenDump.h"
#include "platform/ui/Alert.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

namespace ui::testing {

namespace {

std::string textOf(View& v) {
    if (auto* f = dynamic_cast<TextField*>(&v)) return f->text();
    return v.visibleText();
}

bool matchesExactly(View& v, const std::string& text) {
    if (textOf(v) == text || v.accessibilityLabel() == text || v.accessibilityIdentifier() == text) return true;
    if (auto* f = dynamic_cast<TextField*>(&v); f && f->placeholder() == text) return true;
    if (auto* s = dynamic_cast<SegmentedControl*>(&v); s && s->indexOfTitle(text) >= 0) return true;
    return false;
}

bool contains(View& v, const std::string& text) {
    if (text.empty()) return false;
    if (dynamic_cast<SegmentedControl*>(&v)) return false;
    return textOf(v).find(text) != std::string::npos || v.accessibilityLabel().find(text) != std::string::npos;
}

bool interactiveChain(const std::shared_ptr<View>& target, const std::shared_ptr<View>& hit) {
    if (!hit) return false;
    return hit == target || hit->isDescendantOf(target.get()) || target->isDescendantOf(hit.get());
}

void collect(const std::shared_ptr<View>& v, std::vector<std::shared_ptr<View>>& out) {
    if (v->isHidden() || v->alpha() < 0.01) return;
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
    for (auto& c : vc->childViewControllers())
        if (isContainer(c) && c->isViewLoaded() && c->view()->isVisibleOnScreen()) return c;
    if (!vc->isViewLoaded()) return nullptr;
    std::shared_ptr<ViewController> found;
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

bool Driver::fail(const std::string& why) const {
    error_ = why;
    return false;
}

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
    std::vector<std::shared_ptr<View>> out;
    auto& app = Application::shared();
    app.layoutAllWindows();
    auto w = window();
    if (w) {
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
        if (other == w || other->isHidden()) continue;
        for (auto& s : other->subviews()) collect(s, out);
    }
    // Front-most first: later in the walk is drawn later.
    std::reverse(out.begin(), out.end());
    return out;
}

std::shared_ptr<View> Driver::find(const std::string& text) const {
    auto views = visibleViews();
    for (auto& v : views)
        if (matchesExactly(*v, text)) return v;
    for (auto& v : views)
        if (contains(*v, text)) return v;
    return nullptr;
}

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

void Driver::afterAction() {
    runUntilIdle();
    if (autoSettle_) settle();
}

bool Driver::tap(const std::string& text) {
    auto& app = Application::shared();
    if (auto a = app.visibleAlert()) {
        if (a->indexOfButton(text) >= 0) return tapAlertButton(text);
        return fail("an alert is up; it has no button \"" + text + "\"");
    }
    auto v = find(text);
    if (!v) return fail("nothing visible reads \"" + text + "\"");
    // Several views may read the same (a screen's title and its button): a person taps the one
    // that answers.
    for (auto& candidate : visibleViews()) {
        if (!matchesExactly(*candidate, text) || !candidate->window()) continue;
        Rect r = rectIntersection(candidate->frameInWindow(), candidate->window()->bounds());
        auto hit = r.isEmpty() ? nullptr : candidate->window()->hitTest(r.center());
        if (hit && (hit == candidate || hit->isDescendantOf(candidate.get()))) {
            v = candidate;
            break;
        }
    }
    if (auto seg = std::dynamic_pointer_cast<SegmentedControl>(v); seg && seg->indexOfTitle(text) >= 0) {
        int i = seg->indexOfTitle(text);
        Rect r = seg->rectForSegment(i);
        Point p = seg->convertPointTo(r.center(), nullptr);
        auto w = seg->window();
        if (!w || !w->tap(p)) return fail("the segment \"" + text + "\" did not take the tap");
        afterAction();
        return true;
    }
    return tap(v);
}

bool Driver::tap(const std::shared_ptr<View>& view) {
    if (!view) return fail("no view to tap");
    if (Application::shared().isShowingAlert()) return fail("an alert is up");
    auto w = view->window();
    if (!w) return fail(view->className() + " is not in a window");
    Rect r = view->frameInWindow();
    Rect visible = rectIntersection(r, w->bounds());
    Point p = (visible.isEmpty() ? r : visible).center();
    w->layoutIfNeeded();
    auto hit = w->hitTest(p);
    if (!interactiveChain(view, hit))
        return fail("the tap on " + view->className() + " would reach " + (hit ? hit->className() : "nothing"));
    w->tap(p);
    afterAction();
    return true;
}

std::shared_ptr<View> Driver::findField(const std::string& name) const {
    auto views = visibleViews();
    auto isField = [](View& v) {
        return dynamic_cast<TextField*>(&v) || dynamic_cast<TextView*>(&v) || dynamic_cast<SearchBar*>(&v);
    };
    for (auto& v : views) {
        if (!isField(*v)) continue;
        if (v->accessibilityLabel() == name || v->accessibilityIdentifier() == name) return v;
        if (auto* f = dynamic_cast<TextField*>(v.get()); f && f->placeholder() == name) return v;
        if (auto* s = dynamic_cast<SearchBar*>(v.get()); s && s->placeholder() == name) return v;
    }
    // A label beside the field: the nearest field on its right, on the same line.
    for (auto& v : views) {
        if (v->visibleText() != name || isField(*v)) continue;
        Rect lr = v->frameInWindow();
        std::shared_ptr<View> best;
        double bestDx = 1e9;
        for (auto& f : views) {
            if (!isField(*f) || dynamic_cast<TextField*>(f.get()) == nullptr) continue;
            Rect fr = f->frameInWindow();
            if (fr.midY() < lr.minY() - 4 || fr.midY() > lr.maxY() + 4 || fr.minX() < lr.minX()) continue;
            double dx = fr.minX() - lr.maxX();
            if (std::fabs(dx) < bestDx) {
                bestDx = std::fabs(dx);
                best = f;
            }
        }
        if (best) return best;
    }
    return nullptr;
}

bool Driver::type(const std::string& field, const std::string& text) {
    auto f = findField(field);
    if (!f) return fail("no text input named \"" + field + "\"");
    return type(f, text);
}

bool Driver::type(const std::shared_ptr<View>& field, const std::string& text) {
    std::shared_ptr<View> target = field;
    if (auto sb = std::dynamic_pointer_cast<SearchBar>(field)) target = sb->searchField();
    if (!target->isFirstResponder()) {
        tap(target);
        if (!target->isFirstResponder() && !target->becomeFirstResponder())
            return fail(target->className() + " does not take the keyboard");
    }
    if (auto tf = std::dynamic_pointer_cast<TextField>(target)) tf->insertText(text);
    else if (auto tv = std::dynamic_pointer_cast<TextView>(target)) tv->insertText(text);
    else return fail(target->className() + " takes no text");
    afterAction();
    return true;
}

bool Driver::clearText(const std::string& field) {
    auto f = findField(field);
    if (!f) return fail("no text input named \"" + field + "\"");
    if (auto sb = std::dynamic_pointer_cast<SearchBar>(f)) f = sb->searchField();
    if (auto tf = std::dynamic_pointer_cast<TextField>(f)) {
        if (!tf->isFirstResponder()) tap(tf);
        while (!tf->text().empty()) {
            auto before = tf->text();
            tf->deleteBackward();
            if (tf->text() == before) break;
        }
    } else if (auto tv = std::dynamic_pointer_cast<TextView>(f)) {
        if (!tv->isFirstResponder()) tap(tv);
        while (!tv->text().empty()) {
            auto before = tv->text();
            tv->deleteBackward();
            if (tv->text() == before) break;
        }
    }
    afterAction();
    return true;
}

bool Driver::pressReturn() {
    auto fr = Responder::firstResponder();
    if (auto tf = std::dynamic_pointer_cast<TextField>(fr)) tf->pressReturn();
    else if (auto tv = std::dynamic_pointer_cast<TextView>(fr)) tv->insertText("\n");
    else return fail("no text input is being edited");
    afterAction();
    return true;
}

bool Driver::selectRow(const std::string& rowText) {
    for (auto& v : visibleViews()) {
        auto cell = std::dynamic_pointer_cast<TableViewCell>(v);
        if (!cell) continue;
        bool match = matchesExactly(*cell, rowText);
        if (!match) {
            cell->walk([&](View& sub) {
                if (!match && matchesExactly(sub, rowText)) match = true;
                return !match;
            });
        }
        if (!match) continue;
        auto table = cell->tableView();
        auto ip = table ? table->indexPathForCell(*cell) : std::nullopt;
        if (!ip) continue;
        return selectRow(table, ip->section, ip->row);
    }
    return fail("no visible row reads \"" + rowText + "\"");
}

bool Driver::selectRow(const std::shared_ptr<TableView>& table, int section, int row) {
    if (!table) return fail("no table");
    if (Application::shared().isShowingAlert()) return fail("an alert is up");
    if (section >= table->numberOfSections() || row >= table->numberOfRowsInSection(section))
        return fail("the table has no row " + std::to_string(section) + "/" + std::to_string(row));
    table->scrollToRow({section, row}, TableViewScrollPosition::None, false);
    auto cell = table->cellForRow({section, row});
    if (cell && cell->window()) {
        Rect r = rectIntersection(cell->frameInWindow(), cell->window()->bounds());
        auto hit = cell->window()->hitTest(r.center());
        if (hit && (hit == cell || hit->isDescendantOf(cell.get()))) {
            // A real tap on the row, so controls inside the cell behave as they would.
            if (std::dynamic_pointer_cast<Control>(hit)) table->userSelectRow({section, row});
            else cell->window()->tap(r.center());
            afterAction();
            return true;
        }
    }
    table->userSelectRow({section, row});
    afterAction();
    return true;
}

bool Driver::deleteRow(const std::shared_ptr<TableView>& table, int section, int row) {
    if (!table) return fail("no table");
    if (!table->userDeleteRow({section, row})) return fail("the row cannot be deleted");
    afterAction();
    return true;
}

bool Driver::tapAlertButton(const std::string& title) {
    auto a = Application::shared().visibleAlert();
    if (!a) return fail("no alert is up");
    int i = a->indexOfButton(title);
    if (i < 0) return fail("the alert has no button \"" + title + "\"");
    return tapAlertButton(i);
}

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

bool Driver::swipe(const std::shared_ptr<View>& view, SwipeDirection direction) {
    if (!view) return fail("no view to swipe");
    auto w = view->window();
    if (!w) return fail(view->className() + " is not in a window");
    Rect r = rectIntersection(view->frameInWindow(), w->bounds());
    Point c = r.center();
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

bool Driver::scroll(const std::shared_ptr<ScrollView>& view, double dy) {
    if (!view) return fail("no scroll view");
    view->drag({0, -dy});
    afterAction();
    return true;
}

bool Driver::tapLink(const std::string& textOrUrl) {
    for (auto& v : visibleViews()) {
        auto web = std::dynamic_pointer_cast<WebView>(v);
        if (web && web->clickLink(textOrUrl)) {
            afterAction();
            return true;
        }
    }
    return fail("no visible page has a link \"" + textOrUrl + "\"");
}

bool Driver::back() {
    if (Application::shared().isShowingAlert()) return fail("an alert is up");
    auto w = window();
    if (!w) return fail("no window");
    // The innermost navigation stack on screen.
    std::shared_ptr<NavigationController> nav;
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
    if (nav->isNavigationBarHidden() || !nav->navigationBar()->tapBack()) return fail("there is no back button");
    afterAction();
    return true;
}

void Driver::advance(double seconds) {
    auto& clock = foundation::Clock::current();
    if (clock.isManual()) {
        static_cast<foundation::ManualClock&>(clock).advance(seconds);
        foundation::RunLoop::main().runUntilIdle();
    } else {
        auto until = std::chrono::steady_clock::now() + foundation::seconds(seconds);
        foundation::RunLoop::main().runUntil([until] { return std::chrono::steady_clock::now() >= until; },
                                             seconds + 1);
    }
}

void Driver::runUntilIdle() { foundation::RunLoop::main().runUntilIdle(); }

bool Driver::waitUntil(const std::function<bool()>& pred, double timeout) {
    return foundation::RunLoop::main().runUntil(pred, timeout);
}

void Driver::settle() {
    runUntilIdle();
    auto& clock = foundation::Clock::current();
    if (clock.isManual()) {
        for (int i = 0; i < 100 && Animation::activeCount() > 0; ++i) {
            static_cast<foundation::ManualClock&>(clock).advance(0.05);
            runUntilIdle();
        }
    } else {
        foundation::RunLoop::main().runUntil([] { return Animation::activeCount() == 0; }, 3.0);
    }
}

std::string Driver::dump(bool frames) const {
    ScreenDump::Options o;
    o.frames = frames;
    return ScreenDump::render(o);
}

} // namespace ui::testing
