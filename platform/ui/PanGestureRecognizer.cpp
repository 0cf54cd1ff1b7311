#include "platform/ui/PanGestureRecognizer.h"

#include <cmath>

namespace ui {

Point PanGestureRecognizer::translationInView(const View*) const {
    return {lastTouch_.windowLocation.x - base_.x, lastTouch_.windowLocation.y - base_.y};
}

void PanGestureRecognizer::setTranslation(Point p, const View*) {
    base_ = {lastTouch_.windowLocation.x - p.x, lastTouch_.windowLocation.y - p.y};
}

Point PanGestureRecognizer::velocityInView(const View*) const {
    double dt = lastTouch_.timestamp - previous_.timestamp;
    if (dt <= 0) return {};
    return {(lastTouch_.windowLocation.x - previous_.windowLocation.x) / dt,
            (lastTouch_.windowLocation.y - previous_.windowLocation.y) / dt};
}

void PanGestureRecognizer::touchesMoved(const Touch& t) {
    previous_ = lastTouch_;
    GestureRecognizer::touchesMoved(t);
    if (state() == GestureState::Possible) {
        double dx = t.windowLocation.x - firstTouch_.windowLocation.x;
        double dy = t.windowLocation.y - firstTouch_.windowLocation.y;
        if (std::hypot(dx, dy) >= 10) {
            base_ = firstTouch_.windowLocation;
            setState(GestureState::Began);
        }
    } else if (state() == GestureState::Began || state() == GestureState::Changed) {
        setState(GestureState::Changed);
    }
}

void PanGestureRecognizer::touchesEnded(const Touch& t) {
    previous_ = lastTouch_;
    GestureRecognizer::touchesEnded(t);
    if (state() == GestureState::Began || state() == GestureState::Changed) setState(GestureState::Ended);
    else if (state() == GestureState::Possible) fail();
}

} // namespace ui
