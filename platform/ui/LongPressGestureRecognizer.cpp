/*
 * Recognizes a press held for minimum_ without straying further than allowable_ from its start. A
 * timer set at touch-down moves the state to Began; after that, moves report Changed and lifting
 * reports Ended. Lifting or straying before then fails the gesture.
 */
#include "platform/ui/LongPressGestureRecognizer.h"

#include <cmath>

#include "platform/foundation/RunLoop.h"

namespace ui {

LongPressGestureRecognizer::~LongPressGestureRecognizer() { cancelTimer(); }

void LongPressGestureRecognizer::cancelTimer() {
    if (timer_) timer_->cancel();
    timer_.reset();
}

void LongPressGestureRecognizer::touchesBegan(const Touch& t) {
    GestureRecognizer::touchesBegan(t);
    cancelTimer();
    // The weak pointer lets the recognizer go away while its timer is still pending.
    std::weak_ptr<GestureRecognizer> weak = shared_from_this();
    timer_ = foundation::RunLoop::main().after(minimum_, [weak] {
        auto self = std::static_pointer_cast<LongPressGestureRecognizer>(weak.lock());
        // The touch may be over or the gesture already decided when the timer fires, so both are
        // checked again.
        if (!self || !self->tracking_ || self->state() != GestureState::Possible) return;
        self->setState(GestureState::Began);
    });
}

void LongPressGestureRecognizer::touchesMoved(const Touch& t) {
    GestureRecognizer::touchesMoved(t);
    if (hasRecognized()) {
        setState(GestureState::Changed);
        return;
    }
    double dx = t.windowLocation.x - firstTouch_.windowLocation.x;
    double dy = t.windowLocation.y - firstTouch_.windowLocation.y;
    // The distance is a straight line: 6 across and 8 down make 10. It no longer matters once the
    // press is recognized.
    if (std::hypot(dx, dy) > allowable_) {
        cancelTimer();
        fail();
    }
}

void LongPressGestureRecognizer::touchesEnded(const Touch& t) {
    GestureRecognizer::touchesEnded(t);
    cancelTimer();
    if (hasRecognized()) setState(GestureState::Ended);
    else fail();
}

void LongPressGestureRecognizer::touchesCancelled(const Touch& t) {
    cancelTimer();
    GestureRecognizer::touchesCancelled(t);
}

void LongPressGestureRecognizer::reset() {
    cancelTimer();
    GestureRecognizer::reset();
}

} // namespace ui
