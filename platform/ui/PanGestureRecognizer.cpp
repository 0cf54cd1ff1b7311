/*
 * Turns a finger's touches into a pan with a translation and a velocity. touchesBegan() clears the
 * samples, touchesMoved() decides when the pan begins, and touchesEnded() finishes or fails it.
 * Translation is the distance from base_, while velocity comes from the samples record() keeps in
 * recent_.
 */
#include "platform/ui/PanGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
// How far back the velocity looks: long enough to span a few moves, short enough that a finger
// resting before it lifts has no velocity left.
constexpr double kVelocityWindow = 0.1;
} // namespace

Point PanGestureRecognizer::translationInView(const View*) const {
    return {lastTouch_.windowLocation.x - base_.x, lastTouch_.windowLocation.y - base_.y};
}

void PanGestureRecognizer::setTranslation(Point p, const View*) {
    // Moves the base so that the translation reads `p` now: with the finger at x 150 and p.x 0 the
    // base is 150, and a move to 170 reads 20.
    base_ = {lastTouch_.windowLocation.x - p.x, lastTouch_.windowLocation.y - p.y};
}

Point PanGestureRecognizer::velocityInView(const View*) const {
    if (recent_.size() < 2) return {};
    const Sample& first = recent_.front();
    const Sample& last = recent_.back();
    double dt = last.time - first.time;
    if (dt <= 0) return {};
    return {(last.location.x - first.location.x) / dt, (last.location.y - first.location.y) / dt};
}

void PanGestureRecognizer::record(const Touch& t) {
    recent_.push_back({t.timestamp, t.windowLocation});
    double since = t.timestamp - kVelocityWindow;
    // The sample just added is inside the window, so recent_ keeps at least that one. With samples
    // at 0.00, 0.05 and 0.12 seconds, the first is dropped.
    auto stale = std::find_if(recent_.begin(), recent_.end(), [since](const Sample& s) { return s.time >= since; });
    recent_.erase(recent_.begin(), stale);
}

void PanGestureRecognizer::touchesBegan(const Touch& t) {
    GestureRecognizer::touchesBegan(t);
    recent_.clear();
    record(t);
}

void PanGestureRecognizer::touchesMoved(const Touch& t) {
    GestureRecognizer::touchesMoved(t);
    record(t);
    if (state() == GestureState::Possible) {
        double dx = t.windowLocation.x - firstTouch_.windowLocation.x;
        double dy = t.windowLocation.y - firstTouch_.windowLocation.y;
        if (std::hypot(dx, dy) >= 10) {
            if (beginFilter_ && !beginFilter_(dx, dy)) {
                fail();
                return;
            }
            // Measured from the first touch, so the threshold distance is not lost: a move of (6,
            // 8) is 10 points long and begins with translation (6, 8).
            base_ = firstTouch_.windowLocation;
            setState(GestureState::Began);
        }
    } else if (state() == GestureState::Began || state() == GestureState::Changed) {
        setState(GestureState::Changed);
    }
}

void PanGestureRecognizer::touchesEnded(const Touch& t) {
    GestureRecognizer::touchesEnded(t);
    // Recording the lift ages out older moves. After a rest longer than the window a single sample
    // is left, and the velocity is zero.
    record(t);
    if (state() == GestureState::Began || state() == GestureState::Changed) setState(GestureState::Ended);
    else if (state() == GestureState::Possible) fail();
}

} // namespace ui
