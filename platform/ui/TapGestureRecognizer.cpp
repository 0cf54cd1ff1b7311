/*
 * Ends a tap on lift once enough taps are counted, unless the finger strayed.
 */
#include "platform/ui/TapGestureRecognizer.h"

#include <cmath>

namespace ui {

void TapGestureRecognizer::touchesMoved(const Touch& t) {
    GestureRecognizer::touchesMoved(t);
    double dx = t.windowLocation.x - firstTouch_.windowLocation.x;
    double dy = t.windowLocation.y - firstTouch_.windowLocation.y;
    // Straight-line distance from the first touch: 6 across and 8 down is 10, still allowed.
    if (std::hypot(dx, dy) > 10) fail();
}

void TapGestureRecognizer::touchesEnded(const Touch& t) {
    GestureRecognizer::touchesEnded(t);
    if (state() != GestureState::Possible) return;
    if (t.tapCount >= taps_ && touches_ <= 1) setState(GestureState::Ended);
}

} // namespace ui
