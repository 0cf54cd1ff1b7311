/*
 * Converts between packed or textual hexadecimal colours and the platform's components from 0 to
 * 1.
 */
#include "classes/common/controls/UIColorConvert.h"

#include <cstdio>

// 0xFF8000 gives red 1, green 128 / 255 and blue 0; bits above the lowest 24 are ignored.
ui::Color UIColorConvert::colorWithHex(unsigned hex, double alpha) {
    return {((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0, alpha};
}

std::string UIColorConvert::hexFromUIColor(const std::optional<ui::Color>& color) {
    if (!color) return "000000";
    auto component = [](double v) {
        // A hair above the product so that 200/255 * 255 does not truncate to 199.
        int c = static_cast<int>(v * 255 + 1e-9);
        return c < 0 ? 0 : (c > 255 ? 255 : c);
    };
    // Clamping to 0..255 keeps each component at two digits, so six digits and the terminator fit
    // the buffer.
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02x%02x%02x", component(color->r), component(color->g), component(color->b));
    return buf;
}
