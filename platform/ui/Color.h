/*
 * A plain colour value with factory functions; components are stored as given, without clamping,
 * so callers keep them in range.
 */
#pragma once
// An RGBA colour with components 0..1.
#include <string>

namespace ui {

struct Color {
    double r = 0, g = 0, b = 0, a = 1;

    // Channels run 0..255 but alpha is already 0..1: rgb(0, 122, 255) gives 0, about 0.478, and 1.
    static Color rgb(int r, int g, int b, double alpha = 1.0) { return {r / 255.0, g / 255.0, b / 255.0, alpha}; }
    static Color white(double level = 1.0, double alpha = 1.0) { return {level, level, level, alpha}; }
    static Color black() { return {0, 0, 0, 1}; }
    static Color clear() { return {0, 0, 0, 0}; }
    static Color red() { return {1, 0, 0, 1}; }
    static Color blue() { return {0, 0, 1, 1}; }
    static Color gray() { return {0.5, 0.5, 0.5, 1}; }
    static Color lightGray() { return {2.0 / 3, 2.0 / 3, 2.0 / 3, 1}; }
    static Color darkGray() { return {1.0 / 3, 1.0 / 3, 1.0 / 3, 1}; }
    Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
    // Only alpha counts, whatever the other components hold.
    bool isClear() const { return a <= 0; }
    bool operator==(const Color&) const = default;
};

} // namespace ui
