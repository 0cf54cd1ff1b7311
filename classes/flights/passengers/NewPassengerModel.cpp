/*
 * Turns a list of place names into sections for an indexed picker. Names are first made unique,
 * then paired with a key of pinyin initials, sorted by that key and grouped by its first letter.
 * Decoding UTF-8 by hand is needed because the initials are looked up by code point.
 */
#include "classes/flights/passengers/NewPassengerModel.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "classes/common/PinyinFirstLetter.h"
#include "classes/common/Utf8.h"

namespace {
// The code point of one character as utf8Characters() splits them (0 for a stray byte).
unsigned codePoint(const std::string& ch) {
    auto b = [&](std::size_t i) { return static_cast<unsigned char>(ch[i]); };
    if (ch.size() == 1) return b(0) < 0x80 ? b(0) : 0;
    if (ch.size() == 2) return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    // For 长, the bytes E9 95 BF give 0x9000 | 0x540 | 0x3F = 0x957F.
    if (ch.size() == 3) return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    if (ch.size() == 4) return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
    return 0;
}
} // namespace

std::string NewPassengerModel::pinyinKey(const std::string& name) {
    // The key is this one letter, so such names sort ahead of names with longer keys such as "CD".
    if (name.starts_with("长") || name.starts_with("重")) return "C";
    if (name.starts_with("厦")) return "X";
    std::string key;
    for (const auto& ch : utf8Characters(name)) {
        unsigned cp = codePoint(ch);
        // The lookup takes a 16-bit value, so larger code points would be cut to a wrong
        // character.
        if (cp == 0 || cp > 0xFFFF) continue;
        char letter = PinyinFirstLetter(static_cast<unsigned short>(cp));
        key += static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    }
    return key;
}

nlohmann::json NewPassengerModel::returnPassengerCityListFromDic(const std::vector<std::string>& names) const {
    std::set<std::string> unique;
    for (const auto& n : names)
        if (!n.empty()) unique.insert(n);

    std::vector<std::pair<std::string, std::string>> keyed; // (pinyin key, name)
    for (const auto& n : unique) keyed.emplace_back(pinyinKey(n), n);
    // Names with equal keys fall back to byte order, which keeps the result stable between calls.
    std::sort(keyed.begin(), keyed.end());

    std::map<std::string, std::vector<std::string>> sections;
    // A name without a usable character has an empty key and goes under "#", which sorts before
    // "A".
    for (const auto& [key, name] : keyed) sections[key.empty() ? std::string("#") : key.substr(0, 1)].push_back(name);

    nlohmann::json result = {{"keyArray", nlohmann::json::array()},
                             {"nameArray", nlohmann::json::array()},
                             {"oriCityEName", nlohmann::json::array()}};
    for (const auto& [letter, list] : sections) {
        result["keyArray"].push_back(letter);
        result["nameArray"].push_back(list);
        result["oriCityEName"].push_back(list);
    }
    return result;
}
