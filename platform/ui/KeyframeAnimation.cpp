/*
 * Works out where a position animation stands at a given time, from its path or else from its list
 * of points.
 */
#include "platform/ui/KeyframeAnimation.h"

#include <cmath>

namespace ui {

std::optional<Point> KeyframeAnimation::positionAt(double t) const {
    if (keyPath() != "position") return std::nullopt;
    double d = duration() <= 0 ? 1e-9 : duration();
    // Each repeat starts over: with duration 2 and two repeats, t = 3 gives 1 / 2 = 0.5. At t = 4
    // the remainder would be 0, so the next line holds the fraction at 1.
    double cycle = std::fmod(std::max(0.0, t), d);
    double f = t >= totalDuration() ? 1.0 : cycle / d;
    if (!path_.isEmpty()) return path_.pointAtFraction(f);
    if (values_.empty()) return std::nullopt;
    if (values_.size() == 1) return values_.front();
    BezierPath p;
    p.moveTo(values_.front());
    for (std::size_t i = 1; i < values_.size(); ++i) p.lineTo(values_[i]);
    return p.pointAtFraction(f);
}

} // namespace ui
