/*
 * Measures, splits and edits UTF-8 strings whose positions are given in UTF-16 units. The work
 * rests on decode, which steps through one code point at a time; a code point from 0x10000 up
 * counts as two units, any other as one. Edits at the end walk backwards through startOfLast and
 * leave the rest unread, while replace scans from the front.
 */
#include "platform/ui/TextMetrics.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ui {

namespace {
// Code point and byte length at i.
std::pair<char32_t, std::size_t> decode(const std::string& s, std::size_t i) {
    // The lead byte gives the length and the low bits of each following byte are appended. For C3
    // A9, C3 >> 5 is 6, so n is 2 and the code point is (3 << 6) | 0x29 = 0xE9.
    unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    // A sequence cut off by the end of the string is read as a single byte, which keeps the loop
    // below within bounds.
    if (i + n > s.size()) n = 1;
    char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return {cp, n};
}
} // namespace

std::vector<std::string> TextMetrics::characters(const std::string& s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        auto [cp, n] = decode(s, i);
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

TextRange TextMetrics::lastCharacter(const std::string& s) {
    auto chars = characters(s);
    if (chars.empty()) return {0, 0};
    std::size_t len = utf16Length(chars.back());
    return {utf16Length(s) - len, len};
}

namespace {
// Where the character that ends at byte `end` starts.
std::size_t startOfLast(const std::string& s, std::size_t end) {
    // Needs end > 0, since end - 1 would wrap around at zero.
    std::size_t i = end - 1;
    while (i > 0 && end - i < 4 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    // A stray continuation byte is a character of its own, as decode() reads it.
    return decode(s, i).second == end - i ? i : end - 1;
}
} // namespace

TextRange TextMetrics::lastCharacter(const std::string& s, std::size_t length16) {
    if (s.empty()) return {0, 0};
    const std::size_t from = startOfLast(s, s.size());
    const std::size_t len = decode(s, from).first >= 0x10000 ? 2 : 1;
    // The clamp keeps the unsigned subtraction from wrapping if the given length is smaller than
    // the character.
    return {length16 - std::min(len, length16), std::min(len, length16)};
}

bool TextMetrics::replaceAtEnd(std::string& s, std::size_t& length16, TextRange r, const std::string& replacement) {
    // The second test catches a sum that wrapped around and matched length16 by chance.
    if (r.location + r.length != length16 || r.location > length16) return false;
    std::size_t byte = s.size(), units = 0;
    // Steps back by whole characters. For "a😀" with length16 3 and range {1, 2}, one step moves
    // byte from 5 to 1 and units to 2, so "a" is kept.
    while (units < r.length && byte > 0) {
        byte = startOfLast(s, byte);
        units += decode(s, byte).first >= 0x10000 ? 2 : 1;
    }
    if (units != r.length) return false; // the range splits a character: the general way decides
    s.erase(byte);
    s += replacement;
    length16 = length16 - units + utf16Length(replacement);
    return true;
}

std::size_t TextMetrics::utf16Length(const std::string& s) {
    std::size_t len = 0;
    for (std::size_t i = 0; i < s.size();) {
        auto [cp, n] = decode(s, i);
        len += cp >= 0x10000 ? 2 : 1;
        i += n;
    }
    return len;
}

std::string TextMetrics::replace(const std::string& s, TextRange r, const std::string& replacement) {
    // Byte offsets of UTF-16 positions.
    std::size_t pos16 = 0, i = 0, startByte = s.size(), endByte = s.size();
    std::size_t end16 = r.location + r.length;
    for (; i <= s.size(); ) {
        // s.size() doubles as "not found yet", so a location past the end appends the replacement.
        if (pos16 == r.location && startByte == s.size()) startByte = i;
        if (pos16 == end16) {
            endByte = i;
            break;
        }
        if (i == s.size()) break;
        auto [cp, n] = decode(s, i);
        pos16 += cp >= 0x10000 ? 2 : 1;
        i += n;
    }
    if (startByte > s.size()) startByte = s.size();
    if (endByte < startByte) endByte = startByte;
    return s.substr(0, startByte) + replacement + s.substr(endByte);
}

Size TextMetrics::measure(const std::string& text, const Font& font, double maxWidth, int lines) {
    double width = 0;
    for (std::size_t i = 0; i < text.size();) {
        auto [cp, n] = decode(text, i);
        // At size 17, "abc" is 3 × 10.2 = 30.6 wide. With maxWidth 20 that needs two lines of 21,
        // giving 20 by 42 when lines is 0, or 20 by 21 when lines is 1.
        width += cp >= 0x2E80 ? font.size : font.size * 0.6;
        i += n;
    }
    double lineHeight = std::ceil(font.size * 1.2);
    if (maxWidth > 0 && width > maxWidth) {
        int needed = int(std::ceil(width / maxWidth));
        if (lines > 0) needed = std::min(needed, lines);
        return {maxWidth, lineHeight * needed};
    }
    return {std::ceil(width), text.empty() ? 0 : lineHeight};
}

} // namespace ui
