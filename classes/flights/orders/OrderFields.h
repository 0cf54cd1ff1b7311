#pragma once
// How the order records read a reply dictionary: texts as the host gives them, the two kinds of
// host flags, integers by their leading digits, and fields sealed under the reply key. A JSON
// null reads like an absent key.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace orderfields {

// The value as text (a number in its plain form); "" when absent or null.
std::string text(const nlohmann::json& dict, const char* key);
// True exactly for the text "true": capitals, a JSON true or an absent key are false.
bool trueFlag(const nlohmann::json& dict, const char* key);
// True exactly for the text "1".
bool oneFlag(const nlohmann::json& dict, const char* key);
// The integer part of a number, the leading digits of a text; 0 otherwise.
int integer(const nlohmann::json& dict, const char* key);
// The field deciphered under the key text; "" when absent or when it does not decipher.
std::string decrypted(const nlohmann::json& dict, const char* key, const std::string& pwd);
// The text, or "0.0" when it is empty (blank, absent, or "null" in any case).
std::string zeroDefault(const nlohmann::json& dict, const char* key);

} // namespace orderfields
