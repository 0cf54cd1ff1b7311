/*
 * Parses the route reply and builds the city tables, the two indexes and the route table from it.
 * The order in build matters: domestic records come first because hot keys refer to them, and the
 * cities must be indexed by name before the routes, which name their cities by that text. Each
 * parsed record becomes one shared CityRef that the sections, indexes and routes all hold. The
 * helpers keep two cases apart: a missing part is skipped, while a part of the wrong type ends the
 * build with no tables.
 */
#include "classes/refdata/route/RouteNetworkBuilder.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "classes/common/ReplyExamination.h"

using ojson = nlohmann::ordered_json;

namespace {

// A part that may be missing: null reads as an empty object; null for another type.
const ojson* objectOrEmpty(const ojson& parent, const char* key) {
    // Static, because a pointer to it is returned and must outlive the call.
    static const ojson empty = ojson::object();
    if (!parent.is_object()) return nullptr;
    auto it = parent.find(key);
    if (it == parent.end() || it->is_null()) return &empty;
    return it->is_object() ? &*it : nullptr;
}

const ojson* arrayOrEmpty(const ojson& parent, const char* key) {
    static const ojson empty = ojson::array();
    auto it = parent.find(key);
    if (it == parent.end() || it->is_null()) return &empty;
    return it->is_array() ? &*it : nullptr;
}

// The city of a record; `bad` when the record is not a text.
std::optional<DestCity> cityOfRecord(const ojson& record, bool& bad) {
    // The flag is only ever raised, never cleared, so the caller has to test it after each call. A
    // text with too few fields leaves it alone and just gives no city.
    if (!record.is_string()) {
        bad = true;
        return std::nullopt;
    }
    return RouteNetworkBuilder::parseRecord(record.get_ref<const std::string&>());
}

// The stable sort keeps cities with equal initials in the order of the reply.
void sortSections(CitySections& sections) {
    for (auto& [key, list] : sections) std::stable_sort(list.begin(), list.end(), DestCity::compareByJX);
}

// A later city replaces an earlier one with the same code or name. International records are
// indexed after domestic ones, so they win such a clash.
void index(AirlinesTables& t, const CityRef& city) {
    t.cityOfThreeCodeDict.insert_or_assign(city->threeCode, city);
    if (!city->name.empty()) t.cityOfNameDict.insert_or_assign(city->name, city);
}

// The city of a destination name, shared with the name index; `bad` when the name is not a text.
const CityRef* cityNamed(const AirlinesTables& t, const ojson& name, bool& bad) {
    if (!name.is_string()) {
        bad = true;
        return nullptr;
    }
    auto it = t.cityOfNameDict.find(name.get_ref<const std::string&>());
    return it == t.cityOfNameDict.end() ? nullptr : &it->second;
}

// Numbers and booleans do not count as empty, so as a departure's value they reach the type check
// in build and fail it.
bool isEmptyValue(const ojson& v) {
    return v.is_null() || ((v.is_object() || v.is_array() || v.is_string()) && v.empty());
}

} // namespace

// "ShangHai 上海 SH SHA" gives the name 上海, the English name ShangHai, the initials SH and the code
// SHA. Two spaces in a row produce an empty field and shift the rest. Area and country are taken
// only as a pair: with five fields the fifth is ignored.
std::optional<DestCity> RouteNetworkBuilder::parseRecord(const std::string& record) {
    std::vector<std::string> f;
    std::size_t start = 0;
    while (true) {
        std::size_t sp = record.find(' ', start);
        f.push_back(record.substr(start, sp == std::string::npos ? std::string::npos : sp - start));
        if (sp == std::string::npos) break;
        start = sp + 1;
    }
    if (f.size() < 4) return std::nullopt;
    DestCity c(f[1], f[0], f[3], f[2]);
    if (f.size() >= 6) {
        c.areaName = f[4];
        c.contryName = f[5];
    }
    return c;
}

std::string RouteNetworkBuilder::letterOf(const std::string& jxName) {
    if (jxName.empty()) return {};
    const auto lead = static_cast<unsigned char>(jxName[0]);
    if (lead < 0x80) return std::string(1, static_cast<char>(std::toupper(lead)));
    // Outside ASCII the lead byte tells the length of the UTF-8 character, so 0xE4 takes three
    // bytes and the key is not cut inside a character. The min below covers a text that ends too
    // early.
    std::size_t len = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return jxName.substr(0, std::min(len, jxName.size()));
}

std::optional<ojson> RouteNetworkBuilder::topLevel(const std::string& body, bool* malformed) {
    auto top = parseReplyBody<ojson>(body);
    const bool shortList = !top || !top->is_array() || top->size() < 2;
    // Set before the check for empty parts, so a reply such as [{}, {}] gives nothing but is not
    // reported as malformed.
    if (malformed) *malformed = shortList;
    if (shortList) return std::nullopt;
    const ojson& cities = (*top)[0];
    const ojson& routes = (*top)[1];
    if (!cities.is_object() || cities.empty() || !routes.is_object() || routes.empty()) return std::nullopt;
    return top;
}

std::optional<AirlinesTables> RouteNetworkBuilder::build(const ojson& cities, const ojson& routes) {
    AirlinesTables t;
    CityTable& table = t.localCitysDict;
    bool bad = false;

    const ojson* domestic = objectOrEmpty(cities, "domestic");
    const ojson* international = objectOrEmpty(cities, "international");
    const ojson* hot = objectOrEmpty(cities, "domesticHotCitys");
    if (!domestic || !international || !hot) return std::nullopt;

    // The codes each letter lists already: a repeated code keeps the first city under a letter.
    std::map<std::string, std::unordered_set<std::string>> filed;
    // The city of each domestic entry key, which the hot keys name.
    std::unordered_map<std::string_view, CityRef> cityOfKey;
    for (const auto& [key, record] : domestic->items()) {
        auto parsed = cityOfRecord(record, bad);
        if (bad) return std::nullopt;
        if (!parsed) continue;
        const CityRef city(std::move(*parsed));
        index(t, city);
        // The map holds views of the reply's own key strings, so it must not outlive the cities
        // argument.
        cityOfKey.emplace(key, city);
        // A city without initials has no letter to be listed under, but it is already indexed and
        // can still be a hot city or a departure.
        if (city->jxName.empty()) continue;
        const std::string letter = letterOf(city->jxName);
        if (filed[letter].insert(city->threeCode).second) table.domestic[letter].push_back(city);
    }
    sortSections(table.domestic);

    for (const auto& [area, records] : international->items()) {
        if (!records.is_null() && !records.is_object()) return std::nullopt;
        CityList list;
        if (records.is_object()) {
            for (const auto& [key, record] : records.items()) {
                auto parsed = cityOfRecord(record, bad);
                if (bad) return std::nullopt;
                if (!parsed) continue;
                const CityRef city(std::move(*parsed));
                index(t, city);
                list.push_back(city);
            }
        }
        std::stable_sort(list.begin(), list.end(), DestCity::compareByJX);
        // An area is kept even when its list is empty, unlike the areas of a route entry below.
        table.international[area] = std::move(list);
    }

    // A hot key names a domestic entry: its city, not a copy (an ordered object would find a
    // key by looking through all of them).
    for (const auto& [key, unused] : hot->items()) {
        auto it = cityOfKey.find(key);
        if (it != cityOfKey.end()) table.hot.push_back(it->second);
    }
    std::stable_sort(table.hot.begin(), table.hot.end(), DestCity::compareByJX);

    auto enabled = routes.find("enabled");
    // Only the text "true" switches routes on; a JSON boolean does not. Otherwise the flights are
    // not read and the route table stays empty, while the city tables are still returned.
    const bool routesOn = enabled != routes.end() && enabled->is_string() && *enabled == "true";
    static const ojson noFlights = ojson::object();
    const ojson* flights = routesOn ? objectOrEmpty(routes, "flights") : &noFlights;
    if (!flights) return std::nullopt;
    for (const auto& [fromName, value] : flights->items()) {
        if (fromName == "END") continue;
        auto from = t.cityOfNameDict.find(fromName);
        // A departure the city table does not know is skipped before its value is checked, so a
        // wrong type there does not spoil the reply.
        if (from == t.cityOfNameDict.end() || isEmptyValue(value)) continue;
        if (!value.is_object()) return std::nullopt;
        const ojson* domesticNames = arrayOrEmpty(value, "domestic");
        const ojson* areas = objectOrEmpty(value, "international");
        if (!domesticNames || !areas) return std::nullopt;
        RouteEntry entry;
        for (const auto& name : *domesticNames) {
            const CityRef* city = cityNamed(t, name, bad);
            if (bad) return std::nullopt;
            if (!city || (*city)->jxName.empty()) continue;
            entry.domestic[letterOf((*city)->jxName)].push_back(*city);
        }
        sortSections(entry.domestic);
        for (const auto& [area, names] : areas->items()) {
            if (!names.is_null() && !names.is_array()) return std::nullopt;
            CityList list;
            if (names.is_array())
                for (const auto& name : names) {
                    const CityRef* city = cityNamed(t, name, bad);
                    if (bad) return std::nullopt;
                    if (city) list.push_back(*city);
                }
            if (list.empty()) continue;
            std::stable_sort(list.begin(), list.end(), DestCity::compareByJX);
            entry.international[area] = std::move(list);
        }
        // Entries without a known destination are dropped, which keeps the rule that a RouteEntry
        // has at least one. The key is the code, so of two departure names that share a code the
        // later entry stays.
        if (!entry.domestic.empty() || !entry.international.empty())
            t.localAirlinesDict[from->second->threeCode] = std::move(entry);
    }
    return t;
}
