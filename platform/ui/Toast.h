#pragma once
// A short message over the screen that goes away by itself after its duration on the clock.
// Each toast keeps the place it was shown at: the default place (low on the screen), "center",
// or a point of the window, so that a caller's placement can be checked as a person sees it.
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Geometry.h"

namespace ui {

class Toast {
public:
    struct Shown {
        std::string text;
        double duration = 2.0;
        std::string place = "bottom"; // "bottom" (the default), "center", "top" or "point"
        std::optional<Point> point;   // the centre, for "point"
    };

    static void show(const std::string& text, double duration = 2.0);
    static void show(const std::string& text, double duration, const std::string& place);
    static void show(const std::string& text, double duration, Point point);
    static std::vector<std::string> visible();
    // The toasts still showing, oldest first, with their places.
    static std::vector<Shown> visibleToasts();
};

} // namespace ui
