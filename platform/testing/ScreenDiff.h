#pragma once
// What changed between two screen dumps, for a person reading along after each command: a new
// screen (another first line) comes whole; on the same screen only the lines that went ("- ")
// and came ("+ ") follow the first line, in screen order.
#include <string>

namespace ui::testing {

class ScreenDiff {
public:
    static std::string compact(const std::string& before, const std::string& after);
};

} // namespace ui::testing
