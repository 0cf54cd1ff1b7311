#pragma once
// The change screens' texts hold "%@" places (as the strings tables write them); each is filled
// in turn from the given values, and places beyond them stay as they are.
#include <initializer_list>
#include <string>

namespace flightchange {

inline std::string fill(const std::string& pattern, std::initializer_list<std::string> values) {
    std::string out;
    auto next = values.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (next != values.end() && pattern.compare(i, 2, "%@") == 0) {
            out += *next++;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

} // namespace flightchange
