#pragma once
// Small text helpers of the pickers.
#include <string>

namespace pickertext {
// The first "%@" of a localised format replaced by the value.
inline std::string format(const std::string& pattern, const std::string& value) {
    std::string out = pattern;
    const auto at = out.find("%@");
    if (at != std::string::npos) out.replace(at, 2, value);
    return out;
}
} // namespace pickertext
