#pragma once
// Colours to and from six-digit hexadecimal texts, as the rich-text markup and the lists use
// them.
#include <optional>
#include <string>

#include "platform/ui/Color.h"

class UIColorConvert {
public:
    // 0xRRGGBB with the given alpha.
    static ui::Color colorWithHex(unsigned hex, double alpha);
    // "rrggbb" in lower case, each component times 255 truncated; "000000" without a colour.
    static std::string hexFromUIColor(const std::optional<ui::Color>& color);
};
