#pragma once
// Bytes as lower-case hex text, for the platform's own files (archives, keychain).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace foundation {
std::string hexFromBytes(const std::vector<std::uint8_t>& bytes);
// Nothing for odd lengths or non-hex characters.
std::optional<std::vector<std::uint8_t>> bytesFromHex(const std::string& hex);
} // namespace foundation
