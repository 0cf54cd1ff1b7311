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
    // Without line breaks.
    static std::string encode(std::string_view bytes);
    static std::string encode(const std::vector<std::uint8_t>& bytes);
};
