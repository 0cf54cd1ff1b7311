/*
 * Turns the host's special-fare replies into what the city picker and price list need: letter
 * indexes of cities, the rows for a city or theme, and a city's code. returnSpecialTickFromeDic
 * produces the departure entries that returnFCityKeyFromDic and getThreeCodeFromDataArray can
 * read. Both indexes come from specialCityIndex, ordered by sortKey. The methods keep no state,
 * and input of an unexpected shape gives an empty result.
 */
#include "classes/flights/special/SpecialModel.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>
#include <vector>

#include "classes/common/PinyinFirstLetter.h"
#include "classes/common/Utf8.h"
#include "classes/refdata/route/ChineseString.h"
#include "platform/foundation/Values.h"

namespace {
using nlohmann::json;
using foundation::values::field;
using foundation::values::stringValue;

std::string modelText(const json& dict, const char* key) { return stringValue(field(dict, key)); }

// Entries equal in every field count once; the first of them keeps its place.
json distinctEntries(const json& list) {
    json out = json::array();
    if (!list.is_array()) return out;
    foundation::values::FirstSeen seen;
    for (const auto& e : list)
        if (seen.firstTime(e)) out.push_back(e);
    return out;
}

// The index of `entries` by letter: names under nameKey, English names under englishKey, the
// English result array named englishOut; with rows also "nameAndPinYin".
json specialCityIndex(const json& entries, const char* nameKey, const char* englishKey, const char* englishOut, bool rows) {
    std::vector<ChineseString> cities;
    for (const auto& e : distinctEntries(entries)) {
        ChineseString c;
        c.name = modelText(e, nameKey);
        c.endPinYin = modelText(e, englishKey);
        c.pinYin = SpecialModel::sortKey(c.name);
        if (rows) c.nameAndPinYin = c.name + "  " + c.endPinYin;
        // A city without a name has an empty key and is left out; the grouping below reads
        // pinYin[0] and depends on this.
        if (!c.pinYin.empty()) cities.push_back(std::move(c));
    }
    // Sorting has to come before grouping, which compares a city only with the last letter opened.
    // Cities with equal keys keep the reply's order.
    std::stable_sort(cities.begin(), cities.end(),
                     [](const ChineseString& a, const ChineseString& b) { return a.pinYin < b.pinYin; });
    json result = {{"keyArray", json::array()}, {"nameArray", json::array()}, {englishOut, json::array()}};
    if (rows) result["nameAndPinYin"] = json::array();
    for (const auto& c : cities) {
        const std::string letter(1, static_cast<char>(std::toupper(static_cast<unsigned char>(c.pinYin[0]))));
        // A new letter opens a group in every array at once, so position i means the same letter
        // in all of them. Keys "BD", "BJ" and "SH" give the letters B and S, with two names in the
        // first group and one in the second.
        if (result["keyArray"].empty() || result["keyArray"].back() != letter) {
            result["keyArray"].push_back(letter);
            result["nameArray"].push_back(json::array());
            result[englishOut].push_back(json::array());
            if (rows) result["nameAndPinYin"].push_back(json::array());
        }
        result["nameArray"].back().push_back(c.name);
        result[englishOut].back().push_back(c.endPinYin);
        if (rows) result["nameAndPinYin"].back().push_back(c.nameAndPinYin);
    }
    return result;
}
} // namespace

// Gives one uppercase letter per character, except when the first character is found by
// polyphoneInitial: then that initial alone is the whole key. An empty name gives an empty key.
std::string SpecialModel::sortKey(const std::string& name) {
    const auto characters = utf8Characters(name);
    if (characters.empty()) return {};
    if (auto initial = polyphoneInitial(characters.front())) return *initial;
    std::string key;
    for (const auto& ch : characters) {
        // A character that does not decode falls back to its first byte. The mask keeps the low 16
        // bits, so 0x20001 is looked up as 0x0001.
        const unsigned cp = utf8CodePoint(ch).value_or(static_cast<unsigned char>(ch[0]));
        const char letter = PinyinFirstLetter(static_cast<unsigned short>(cp & 0xFFFFu));
        key += static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    }
    return key;
}

json SpecialModel::returnSpecialTickFromeDic(const json& dic) const {
    json entries = json::array();
    if (!dic.is_object()) return entries;
    for (const auto& [code, rows] : dic.items()) {
        if (!rows.is_array() || rows.empty() || !rows[0].is_object()) continue;
        const json& first = rows[0];
        // Only the first row of each group is read, and it must carry the code the group is filed
        // under; otherwise the whole group is skipped.
        if (modelText(first, "oriCityCode") != code) continue;
        entries.push_back({{"oriCityName", modelText(first, "oriCityName")},
                           {"oriCityCode", code},
                           {"oriCityEName", modelText(first, "oriCityEName")}});
    }
    return entries;
}

json SpecialModel::returnFCityKeyFromDic(const json& cities) const {
    return specialCityIndex(cities, "oriCityName", "oriCityEName", "oriCityEName", false);
}

json SpecialModel::returnEndCityKeyFromDic(const json& rows) const {
    // Rows are cut down to the two names before indexing, because duplicates are recognised by
    // comparing whole entries. Two fares to the same city with different prices would otherwise
    // list that city twice.
    json reduced = json::array();
    if (rows.is_array())
        for (const auto& r : rows) reduced.push_back({{"arrCityName", modelText(r, "arrCityName")}, {"arrCityEName", modelText(r, "arrCityEName")}});
    return specialCityIndex(reduced, "arrCityName", "arrCityEName", "endPinYin", true);
}

json SpecialModel::getEndCityListAndPriceFromeEndCityName(const std::string& name, const json& rows) const {
    json out = json::array();
    if (!rows.is_array()) return out;
    for (const auto& r : rows)
        if (modelText(r, "arrCityName") == name) out.push_back(r);
    return out;
}

json SpecialModel::getThemeDestCityListAndPriceFromeThemeArray(const json& themeDestCityList, const json& rows) const {
    json out = json::array();
    if (!themeDestCityList.is_array() || !rows.is_array()) return out;
    // The rows of each arrival name, in the reply's order, found once for all the theme's cities.
    std::unordered_map<std::string, std::vector<const json*>> rowsOf;
    // The map holds pointers into rows, which stays unchanged for the whole call, so only matching
    // rows are copied.
    for (const auto& r : rows) rowsOf[modelText(r, "arrCityName")].push_back(&r);
    // The theme's order decides, then the reply's. For cities A, B, A and rows B1, A1, A2 the
    // result is A1, A2, B1.
    for (const auto& dest : themeDestCityList) {
        auto found = rowsOf.find(modelText(dest, "destCityName"));
        if (found == rowsOf.end()) continue;
        for (const json* r : found->second) out.push_back(*r);
        // A city named again adds nothing: its rows are listed once, where it is first named.
        rowsOf.erase(found);
    }
    return out;
}

// Themes from all elements of the start city are joined in reply order, and repeated ones are
// kept.
json SpecialModel::selectThemeDestFromeStartCity(const std::string& startCity, const json& themeReply) const {
    json out = json::array();
    if (!themeReply.is_array()) return out;
    for (const auto& element : themeReply) {
        if (modelText(element, "oriCityName") != startCity) continue;
        const auto& themes = field(element, "specialThemes");
        if (themes.is_array())
            for (const auto& t : themes) out.push_back(t);
    }
    return out;
}

// The search runs to the end, so the last entry with the name decides. No match gives nullopt,
// which differs from a match whose code is empty.
std::optional<std::string> SpecialModel::getThreeCodeFromDataArray(const json& entries,
                                                                   const std::string& startCity) const {
    std::optional<std::string> code;
    if (!entries.is_array()) return code;
    for (const auto& e : entries)
        if (modelText(e, "oriCityName") == startCity) code = modelText(e, "oriCityCode");
    return code;
}
