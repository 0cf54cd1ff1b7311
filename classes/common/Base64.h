#pragma once
// Base64 with the standard alphabet and "=" padding.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Base64 {
public:
    // Line breaks (CR LF or LF) are skipped; any other character outside the alphabet, or "="
    // anywhere but in the last two places, makes the input invalid. Invalid input gives empty
    // bytes.
    static std::vector<std::uint8_t> decodeString(std::string_view text);
    // The same into `out`, whose storage is reused: a caller decoding many short fields keeps
    // one buffer instead of allocating one a field. False (and `out` empty) when invalid.
    static bool decodeInto(std::string_view text, std::string& out);
    // Without line breaks.
    static std::string encode(std::string_view bytes);
    static std::string encode(const std::vector<std::uint8_t>& bytes);
};
