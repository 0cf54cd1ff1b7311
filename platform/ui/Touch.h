#pragma once
// One finger on the glass, as delivered to views and gesture recognisers.
#include <memory>
#include <vector>

#include "platform/ui/Geometry.h"

namespace ui {

class View;
class Window;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
    double timestamp = 0; // seconds on the clock in force
    Point windowLocation;
    Point previousWindowLocation;
    std::weak_ptr<View> view;     // the view hit when the touch began
    std::weak_ptr<Window> window;

    // In `v`'s own coordinates (window coordinates for nullptr).
    Point locationInView(const View* v) const;
    Point previousLocationInView(const View* v) const;
};

using Touches = std::vector<Touch>;

} // namespace ui
