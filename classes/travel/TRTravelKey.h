#pragma once
// The key the checklist records are enciphered under: the deployment's ten-character travel
// prefix followed by the device identifier, built anew on every use and never stored, so that
// a database copied to another device reads as absent texts. Each field goes through the field
// cipher once per direction; a text that does not decipher becomes absent.
#include <optional>
#include <string>

namespace travelkey {

std::string travelKey();
// Absent text enciphers as the empty text; nothing when the cipher fails.
std::optional<std::string> encipher(const std::optional<std::string>& text);
std::optional<std::string> decipher(const std::optional<std::string>& text);

} // namespace travelkey
