#pragma once
// A body nested as a hostile host would send it: far deeper than any reply, yet a few hundred
// kilobytes, well within every size bound. Read without a depth bound it overflows the stack of
// whatever copies or prints it.
#include <cstddef>
#include <string>

namespace lanyu::testing {
inline constexpr std::size_t kHostileDepth = 100000;

// `levels` arrays, each holding the next.
inline std::string nestedArrays(std::size_t levels = kHostileDepth) {
    return std::string(levels, '[') + std::string(levels, ']');
}

// A dictionary whose `key` holds the nested arrays, after the given members (JSON text,
// without braces; empty for none), so that a reader gets past its first checks.
inline std::string deepUnder(const std::string& key, const std::string& before = {}) {
    return "{" + before + (before.empty() ? "" : ",") + "\"" + key + "\":" + nestedArrays() + "}";
}
} // namespace lanyu::testing
