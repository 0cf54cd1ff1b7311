/*
 * Validates UTF-8, splits it into characters and reads single code points. sequenceLength alone
 * decides what a valid sequence is, and its callers differ in how they treat its 0: isValidUtf8
 * rejects the text, the splitter takes one byte by itself, and utf8CodePoint returns nothing.
 */
#include "classes/common/Utf8.h"

namespace {
// Length of the valid sequence starting at s[i], or 0 when it is not a valid one.
std::size_t sequenceLength(std::string_view s, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) return 1;
    std::size_t n;
    unsigned cp;
    // Lead bytes 0x80 to 0xC1 match no branch: they are continuation bytes or could only start
    // overlong two-byte forms.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // Must come before the loop, which would otherwise read past the end of a cut-off sequence.
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: for E2 82 AC, cp goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}
} // namespace

bool isValidUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        // Most fields are plain ASCII: walk runs of it without decoding.
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t n = sequenceLength(bytes, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::vector<std::string> utf8Characters(std::string_view text) {
    const auto views = utf8CharacterViews(text);
    return {views.begin(), views.end()};
}

std::vector<std::string_view> utf8CharacterViews(std::string_view text) {
    std::vector<std::string_view> out;
    // There is at most one view per byte, so the vector does not grow again in the loop.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = sequenceLength(text, i);
        // Stepping over one byte keeps the loop moving and lets it pick up the next valid
        // sequence.
        if (n == 0) n = 1;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

std::optional<char32_t> utf8CodePoint(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const std::size_t n = sequenceLength(text, 0);
    if (n == 0) return std::nullopt;
    // Indexed by sequence length, these masks strip the length marker from the lead byte. Index 0
    // is not reached, as n == 0 has already returned.
    static constexpr unsigned char kLeadBits[] = {0x7F, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t cp = static_cast<unsigned char>(text[0]) & kLeadBits[n];
    for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[k]) & 0x3F);
    return cp;
}
