#pragma once
// The first pinyin letter (lower case) of a Chinese character, the index letter of city,
// airport, contact and passenger lists. One UTF-16 code unit in: from U+4E00 to U+9FA5 its
// table letter, anything else its low byte (so an ASCII letter or digit gives itself).
#include <optional>
#include <string>
#include <string_view>

char PinyinFirstLetter(unsigned short hanzi);
// The index letter of a name whose first character the lists read with another sound than the
// table's ("长", "重" -> "C", "厦" -> "X"); none for every other name.
std::optional<std::string> polyphoneInitial(std::string_view name);
