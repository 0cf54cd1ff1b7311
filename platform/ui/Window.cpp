/*
 * Keeps a window's root controller in step with its visibility, and routes touches to a view and a
 * set of gesture recognisers. Showing, hiding or swapping the root sends the controllers their
 * appearance calls. In sendTouch, Began picks the view and gathers the recognisers into tracking_;
 * later phases go to that same set wherever the finger is, until Ended or Cancelled clears it.
 * Recognisers run before the view, so one that wins can cancel the view's touch first. The window
 * must be owned by a shared_ptr, since it hands out pointers to itself.
 */
#include "platform/ui/Window.h"

#include "platform/foundation/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/Device.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/ViewController.h"

namespace ui {

namespace {
// A recogniser disabled during a touch drops out of it, and stays out if enabled again before
// the touch ends (it did not see the touch begin).
bool followsTouch(const GestureRecognizer& g) { return g.isEnabled() && g.numberOfTouches() > 0; }

constexpr double kFrameInterval = 1.0 / 60;
} // namespace

Window::Window(Rect frame, WindowKind kind)
    : View(frame), kind_(kind),
      level_(kind == WindowKind::Alert ? kLevelAlert : kind == WindowKind::Keyboard ? 1.0 : kLevelNormal) {
    // Starts hidden, so a root controller set before the window is shown gets its appearance calls
    // from setHidden(false) and not from setRootViewController.
    View::setHidden(true);
}

Window::~Window() = default;

std::string Window::className() const { return kind_ == WindowKind::Keyboard ? "UITextEffectsWindow" : "Window"; }

std::shared_ptr<Window> Window::window() const {
    return std::const_pointer_cast<Window>(std::static_pointer_cast<const Window>(shared_from_this()));
}

// The old controller leaves completely, its view removed, before the new one's view is asked for.
// A hidden window swaps the views without appearance calls.
void Window::setRootViewController(const std::shared_ptr<ViewController>& vc) {
    if (vc == root_) return;
    auto old = root_;
    bool visible = !isHidden();
    if (old) {
        if (visible) old->beginAppearanceTransition(false, false);
        if (old->isViewLoaded()) old->view()->removeFromSuperview();
        if (visible) old->endAppearanceTransition();
    }
    root_ = vc;
    if (vc) {
        auto v = vc->view();
        // Before version 7 the status bar is not part of the application's area.
        v->setFrame(Device::systemVersionNumber() < 7 ? Rect(0, 20, bounds().width(), bounds().height() - 20) : bounds());
        if (visible) vc->beginAppearanceTransition(true, false);
        insertSubview(v, 0);
        if (visible) vc->endAppearanceTransition();
    }
}

void Window::makeKeyAndVisible() {
    Application::shared().registerWindow(selfAs<Window>());
    setHidden(false);
    makeKeyWindow();
}

void Window::makeKeyWindow() {
    Application::shared().registerWindow(selfAs<Window>());
    Application::shared().setKeyWindow(selfAs<Window>());
}

bool Window::isKeyWindow() const { return Application::shared().keyWindow().get() == this; }

// Compares the state before and after, so setting the same value again sends the controller
// nothing.
void Window::setHidden(bool hidden) {
    bool was = isHidden();
    View::setHidden(hidden);
    if (was && !hidden) {
        Application::shared().registerWindow(selfAs<Window>());
        if (root_) {
            root_->beginAppearanceTransition(true, false);
            root_->endAppearanceTransition();
        }
    } else if (!was && hidden && root_) {
        root_->beginAppearanceTransition(false, false);
        root_->endAppearanceTransition();
    }
}

std::shared_ptr<ViewController> Window::topPresentedController() const {
    auto vc = root_;
    while (vc && vc->presentedViewController()) vc = vc->presentedViewController();
    return vc;
}

void Window::collectRecognizers(const std::shared_ptr<View>& hit, const Touch& t) {
    tracking_.recognizers.clear();
    // Looks at the hit view alone: a plain view hit inside a control does not count as a control
    // here.
    bool hitIsControl = std::dynamic_pointer_cast<Control>(hit) != nullptr;
    for (auto v = hit; v; v = v->superview()) {
        for (const auto& g : v->gestureRecognizers()) {
            if (!g->isEnabled()) continue;
            // A control's own tap wins over single-tap recognisers further up.
            if (hitIsControl && v != hit) {
                auto tap = std::dynamic_pointer_cast<TapGestureRecognizer>(g);
                if (tap && tap->numberOfTapsRequired() == 1) continue;
            }
            if (auto d = g->delegate(); d && !d->shouldReceiveTouch(*g, t)) continue;
            g->reset();
            tracking_.recognizers.push_back(g);
        }
    }
    // A weak pointer, because the window holds the recognisers through tracking_ and a strong one
    // in their callbacks would make a cycle.
    std::weak_ptr<Window> weak = selfAs<Window>();
    for (const auto& g : tracking_.recognizers) {
        g->setOnRecognized([weak](GestureRecognizer& winner) {
            auto w = weak.lock();
            if (!w) return;
            // The winner fails the rest unless its own delegate lets the pair run together; the
            // other's delegate is not asked, and one that has already recognised is left alone.
            for (const auto& other : w->tracking_.recognizers) {
                if (other.get() == &winner || other->hasRecognized()) continue;
                auto d = winner.delegate();
                if (d && d->shouldRecognizeSimultaneously(winner, *other)) continue;
                other->fail();
            }
            if (winner.cancelsTouchesInView()) w->cancelViewTouches();
        });
    }
}

void Window::cancelViewTouches() {
    if (tracking_.viewCancelled || !tracking_.view) return;
    // Set before the call, so the view hears of the cancel once and later phases skip it.
    tracking_.viewCancelled = true;
    Touch t = tracking_.touch;
    t.phase = TouchPhase::Cancelled;
    tracking_.view->touchesCancelled({t});
}

void Window::finishTracking() {
    for (const auto& g : tracking_.recognizers) {
        g->setOnRecognized(nullptr);
        g->reset();
    }
    tracking_ = Tracking{};
}

bool Window::sendTouch(TouchPhase phase, Point p, int tapCount) {
    auto keep = selfAs<Window>();
    if (Application::shared().isShowingAlert() && kind_ != WindowKind::Alert) return false;
    Touch t;
    t.phase = phase;
    t.tapCount = tapCount;
    t.timestamp = foundation::toSeconds(foundation::Clock::current().now().time_since_epoch());
    t.windowLocation = p;
    // Read before tracking_.touch is overwritten below, so it is the last location sent for this
    // touch.
    t.previousWindowLocation = tracking_.active ? tracking_.touch.windowLocation : p;
    t.window = keep;

    if (phase == TouchPhase::Began) {
        if (tracking_.active) finishTracking();
        // Hit testing depends on frames, so pending layout is done first.
        layoutIfNeeded();
        auto hit = hitTest(p);
        if (!hit) return false;
        t.view = hit;
        tracking_.active = true;
        // Tracking is filled in before any recogniser runs, since one that wins on Began may call
        // cancelViewTouches, which needs the view and the touch.
        tracking_.view = hit;
        tracking_.touch = t;
        collectRecognizers(hit, t);
        // A copy, because a handler may start or end a touch on this window and so clear the
        // tracked list during the loop.
        auto recognizers = tracking_.recognizers;
        for (auto& g : recognizers)
            if (g->isEnabled() && g->state() == GestureState::Possible) g->touchesBegan(t);
        if (!tracking_.viewCancelled) hit->touchesBegan({t});
        return true;
    }
    if (!tracking_.active) return false;
    t.view = tracking_.view;
    tracking_.touch = t;
    auto recognizers = tracking_.recognizers;
    auto view = tracking_.view;
    switch (phase) {
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
        for (auto& g : recognizers)
            if (followsTouch(*g) && g->state() != GestureState::Failed) g->touchesMoved(t);
        if (!tracking_.viewCancelled) view->touchesMoved({t});
        break;
    case TouchPhase::Ended:
        // A recogniser that wins here with cancelsTouchesInView set makes the view get
        // touchesCancelled in place of touchesEnded.
        for (auto& g : recognizers)
            if (followsTouch(*g) && g->state() != GestureState::Failed) g->touchesEnded(t);
        if (!tracking_.viewCancelled) view->touchesEnded({t});
        finishTracking();
        break;
    case TouchPhase::Cancelled:
        for (auto& g : recognizers)
            if (followsTouch(*g)) g->touchesCancelled(t);
        if (!tracking_.viewCancelled) view->touchesCancelled({t});
        finishTracking();
        break;
    case TouchPhase::Began: break;
    }
    return true;
}

bool Window::tap(Point p, int tapCount) {
    if (!sendTouch(TouchPhase::Began, p, tapCount)) return false;
    return sendTouch(TouchPhase::Ended, p, tapCount);
}

bool Window::drag(Point a, Point b, int steps) {
    if (!sendTouch(TouchPhase::Began, a)) return false;
    steps = std::max(1, steps);
    // A finger's moves come a display frame apart. On a manual clock that time has to be made
    // to pass, or every touch would carry the same time and the finger would have no speed.
    auto& clock = foundation::Clock::current();
    for (int i = 1; i <= steps; ++i) {
        if (clock.isManual()) static_cast<foundation::ManualClock&>(clock).advance(kFrameInterval);
        // From x 0 to 100 in 5 steps, the moves land at 20, 40, 60, 80 and 100; on a manual clock
        // the last comes 5/60 of a second after the start.
        double f = double(i) / steps;
        sendTouch(TouchPhase::Moved, {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f});
    }
    return sendTouch(TouchPhase::Ended, b);
}

} // namespace ui
