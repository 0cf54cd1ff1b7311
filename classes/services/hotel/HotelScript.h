#pragma once
// Values handed to the hotel site's pages in script statements. Every text goes in as a JSON
// string literal (quotes, backslashes, control characters, the two script line separators and
// "</" escaped), so no account or host value can change what a statement runs.
#include <string>
#include <vector>

class HotelScript {
public:
    static std::string literal(const std::string& text);
    // "name(a,b,...)" with each argument a literal, and the closing ";" when asked.
    static std::string call(const std::string& name, const std::vector<std::string>& args, bool semicolon = false);
};
