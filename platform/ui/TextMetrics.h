#pragma once
// Rough text measuring for layout (no real font engine here): wide characters take the font
// size, others six tenths of it. Also UTF-16 lengths, the unit of the platform's text ranges.
#include <string>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

namespace ui {

struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;
    bool operator==(const TextRange&) const = default;
};

class TextMetrics {
public:
    static Size measure(const std::string& text, const Font& font, double maxWidth = 0, int lines = 1);
    static std::size_t utf16Length(const std::string& s);
    // Replaces the UTF-16 range of `s` with `replacement` (clamped to the text).
    static std::string replace(const std::string& s, TextRange r, const std::string& replacement);
    // Where typing goes (the end) and what the delete key removes (the last character).
    static TextRange endOf(const std::string& s) { return {utf16Length(s), 0}; }
    static TextRange lastCharacter(const std::string& s);
    // The text split into characters (UTF-8 code points).
    static std::vector<std::string> characters(const std::string& s);
};

} // namespace ui
