/*
 * Decides whether a touch has become a swipe by measuring how far it is from the first touch. Each
 * move is tested, so the gesture can end while the finger is still down. Lifting the finger is the
 * last chance, and without a match the gesture fails.
 */
#include "platform/ui/SwipeGestureRecognizer.h"

#include <cmath>

namespace ui {

// One axis must cover at least 30 and the other at most half as much: 40 across and 20 down counts
// as a right swipe, 40 across and 25 down as none. Positive dy means down.
bool SwipeGestureRecognizer::matches(const Touch& t) const {
    double dx = t.windowLocation.x - firstTouch_.windowLocation.x;
    double dy = t.windowLocation.y - firstTouch_.windowLocation.y;
    const double minimum = 30;
    if (std::fabs(dx) >= minimum && std::fabs(dy) <= std::fabs(dx) / 2) {
        return (dx > 0 && (direction_ & SwipeRight)) || (dx < 0 && (direction_ & SwipeLeft));
    }
    if (std::fabs(dy) >= minimum && std::fabs(dx) <= std::fabs(dy) / 2) {
        return (dy > 0 && (direction_ & SwipeDown)) || (dy < 0 && (direction_ & SwipeUp));
    }
    return false;
}

void SwipeGestureRecognizer::touchesMoved(const Touch& t) {
    GestureRecognizer::touchesMoved(t);
    // The state is read after the base class has handled the touch, and only a gesture still
    // Possible may end, so later moves don't end it twice.
    if (state() == GestureState::Possible && matches(t)) setState(GestureState::Ended);
}

void SwipeGestureRecognizer::touchesEnded(const Touch& t) {
    GestureRecognizer::touchesEnded(t);
    if (state() != GestureState::Possible) return;
    if (matches(t)) setState(GestureState::Ended);
    else fail();
}

} // namespace ui
