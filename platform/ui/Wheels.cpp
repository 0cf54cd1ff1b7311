/*
 * Turns one touch on a row of wheels into a wheel index and a signed row count: began picks the
 * wheel, moved tells a drag from a tap, and ended works out the rows.
 */
#include "platform/ui/Wheels.h"

#include <cmath>

namespace ui {

void WheelTouch::began(Point p, const std::vector<Rect>& columns) {
    wheel_.reset();
    dragged_ = false;
    start_ = p;
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].contains(p)) wheel_ = static_cast<int>(i);
}

void WheelTouch::moved(Point p) {
    if (std::hypot(p.x - start_.x, p.y - start_.y) >= kTapSlop) dragged_ = true;
}

std::optional<std::pair<int, int>> WheelTouch::ended(Point p, double midY, double rowHeight) {
    moved(p);
    auto wheel = wheel_;
    wheel_.reset();
    if (!wheel || rowHeight <= 0) return std::nullopt;
    // Content follows the finger: dragging up brings the later rows to the middle.
    double rows = dragged_ ? (start_.y - p.y) / rowHeight : (p.y - midY) / rowHeight;
    // With rows 40 high, a drag up by 90 gives 2.25, so 2 rows later.
    return std::make_pair(*wheel, static_cast<int>(std::lround(rows)));
}

} // namespace ui
