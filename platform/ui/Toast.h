#pragma once
// A short message over the screen that goes away by itself after its duration.
#include <string>
#include <vector>

namespace ui {

class Toast {
public:
    static void show(const std::string& text, double duration = 2.0);
    static std::vector<std::string> visible();
};

} // namespace ui
