#pragma once
// Decoding of url-encoded text (queries and form bodies): "%XX" escapes and "+" for space.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hostsim::formcodec {

std::string decode(std::string_view s);
// "a=1&b=x+y" -> {{"a","1"},{"b","x y"}}, in order; a pair without "=" has an empty value.
std::vector<std::pair<std::string, std::string>> parsePairs(std::string_view s);

} // namespace hostsim::formcodec
