#pragma once
// What a finger does to wheels standing side by side (the pickers): which wheel it lands on,
// and by how many rows it turns it. A drag turns the wheel with the finger; a tap above or
// below the middle brings the row tapped to the middle.
#include <optional>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/Touch.h"

namespace ui {

class WheelTouch {
public:
    // A finger that moves less than this is a tap.
    static constexpr double kTapSlop = 10;

    // `columns` are the wheels' rectangles in the view's coordinates.
    void began(Point p, const std::vector<Rect>& columns);
    void moved(Point p);
    void cancel() { wheel_.reset(); }
    // The wheel the finger landed on, while it is down.
    std::optional<int> wheel() const { return wheel_; }
    // The wheel and the rows it turns (positive: to later rows) when the finger lifts at `p`
    // in a view whose middle row is at `midY`; nothing when it landed on no wheel.
    std::optional<std::pair<int, int>> ended(Point p, double midY, double rowHeight);

private:
    std::optional<int> wheel_;
    Point start_;
    bool dragged_ = false;
};

} // namespace ui
