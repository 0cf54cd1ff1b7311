#pragma once
// A font by name and size; the system font has an empty name.
#include <string>

namespace ui {

struct Font {
    std::string name;
    double size = 17;
    bool bold = false;

    static Font system(double size) { return {"", size, false}; }
    static Font boldSystem(double size) { return {"", size, true}; }
    static Font named(std::string name, double size) { return {std::move(name), size, false}; }
    bool operator==(const Font&) const = default;
};

} // namespace ui
