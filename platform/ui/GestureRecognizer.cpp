/*
 * Tracks a single touch and moves the gesture through its states. The base touch methods only
 * record the touch, apart from cancellation; recognition goes through setState, which asks the
 * delegate, tells the window's callback and then runs the actions.
 */
#include "platform/ui/GestureRecognizer.h"

#include "platform/ui/View.h"

namespace ui {

GestureRecognizer::GestureRecognizer(Action action) {
    if (action) actions_.push_back(std::move(action));
}

void GestureRecognizer::setEnabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    // Must come before reset(), which sets Possible and would hide that a gesture was under way.
    if (!e && hasRecognized()) setState(GestureState::Cancelled);
    // Either way it forgets the touch under way: a disabled recogniser takes no more of it, and
    // one enabled again starts with the next touch.
    reset();
}

Point GestureRecognizer::locationInView(const View* v) const { return lastTouch_.locationInView(v); }

void GestureRecognizer::touchesBegan(const Touch& t) {
    firstTouch_ = lastTouch_ = t;
    tracking_ = true;
}

void GestureRecognizer::touchesMoved(const Touch& t) { lastTouch_ = t; }

void GestureRecognizer::touchesEnded(const Touch& t) {
    lastTouch_ = t;
    tracking_ = false;
}

void GestureRecognizer::touchesCancelled(const Touch& t) {
    lastTouch_ = t;
    tracking_ = false;
    if (hasRecognized()) setState(GestureState::Cancelled);
    else state_ = GestureState::Failed;
}

void GestureRecognizer::reset() {
    state_ = GestureState::Possible;
    tracking_ = false;
}

void GestureRecognizer::setState(GestureState s) {
    // Worked out before state_ changes, so going from Began to Ended does not ask the delegate
    // again.
    bool starting = (s == GestureState::Began || s == GestureState::Ended) && !hasRecognized();
    if (starting) {
        if (auto d = delegate(); d && !d->shouldBegin(*this)) {
            state_ = GestureState::Failed;
            return;
        }
    }
    state_ = s;
    if (starting && onRecognized_) onRecognized_(*this);
    if (s == GestureState::Began || s == GestureState::Changed || s == GestureState::Ended ||
        s == GestureState::Cancelled) {
        // An action may drop the last reference to this recogniser or change its action list, so
        // both are held for the loop. The recogniser must be owned by a shared_ptr.
        auto keep = shared_from_this();
        auto acts = actions_;
        for (auto& a : acts) a(*this);
    }
}

} // namespace ui
