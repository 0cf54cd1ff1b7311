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
    // The same for a text whose UTF-16 length is known: only its end is read.
    static TextRange lastCharacter(const std::string& s, std::size_t length16);
    // Replaces a range that ends at the end of `s`, whose UTF-16 length `length16` is known and
    // kept up to date, reading only the text it replaces: typing and deleting at the end stay
    // linear in the length of the text. False, and nothing changed, for any other range.
    static bool replaceAtEnd(std::string& s, std::size_t& length16, TextRange r, const std::string& replacement);
    // The text split into characters (UTF-8 code points).
    static std::vector<std::string> characters(const std::string& s);
};

} // namespace ui
