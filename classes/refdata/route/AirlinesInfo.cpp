/*
 * Answers departure, destination and lookup queries from one set of loaded tables. Departure lists
 * are the city tables cut down to codes that have an entry in the route table, while destination
 * lists come from the departure's own route entry. Both destination queries go through
 * destinations() and differ only in whether the international half is included. Results are
 * returned by value, and absence is reported as an empty optional.
 */
#include "classes/refdata/route/AirlinesInfo.h"

#include <set>

namespace {

// Keeps a city only if its three-letter code is a key of the route table, that is, if it is a
// departure; the input order is preserved.
CityList servedOnly(const CityList& list, const RouteTable& routes) {
    CityList out;
    for (const auto& c : list)
        if (routes.count(c->threeCode)) out.push_back(c);
    return out;
}

CitySections servedOnly(const CitySections& sections, const RouteTable& routes) {
    CitySections out;
    for (const auto& [key, list] : sections) {
        auto kept = servedOnly(list, routes);
        // A section left without cities is dropped, so the result has no headings with nothing
        // under them.
        if (!kept.empty()) out.emplace(key, std::move(kept));
    }
    return out;
}

void collectCodes(const CitySections& sections, std::set<std::string>& codes) {
    for (const auto& [key, list] : sections)
        for (const auto& c : list) codes.insert(c->threeCode);
}

} // namespace

// The parameter has been moved from, so lc_ copies out of t_. This relies on t_ being declared
// before lc_, since members are initialised in declaration order.
AirlinesInfo::AirlinesInfo(AirlinesTables tables) : t_(std::move(tables)), lc_(t_.localAirlinesDict) {}

std::optional<CityDirectory> AirlinesInfo::getFromCitysWithLC() const {
    // An empty code index means no city table was ever loaded.
    if (t_.cityOfThreeCodeDict.empty() || lc_.empty()) return std::nullopt;
    const auto& c = t_.localCitysDict;
    CityDirectory d;
    d.domestic = servedOnly(c.domestic, lc_);
    d.hot = servedOnly(c.hot, lc_);
    d.international = servedOnly(c.international, lc_);
    return d;
}

std::optional<CityDirectory> AirlinesInfo::destinations(const std::optional<DestCity>& from,
                                                        bool withInternational) const {
    if (!from) return std::nullopt;
    const auto& c = t_.localCitysDict;
    if (t_.cityOfThreeCodeDict.empty() || lc_.empty()) return std::nullopt;
    auto it = lc_.find(from->threeCode);
    // Both halves are tested even for the domestic-only query. A departure with only international
    // routes therefore gives that query a present but empty directory, so callers must also check
    // for emptiness.
    if (it == lc_.end() || (it->second.domestic.empty() && it->second.international.empty()))
        return std::nullopt;
    const RouteEntry& entry = it->second;
    CityDirectory d;
    d.domestic = entry.domestic;
    std::set<std::string> codes;
    collectCodes(entry.domestic, codes);
    if (withInternational) {
        d.international = entry.international;
        collectCodes(entry.international, codes);
    }
    // Hot cities stay in their own order but must be reachable in the halves included. With SHA
    // domestic, NRT international and both hot, the domestic-only query keeps just SHA.
    for (const auto& city : c.hot)
        if (codes.count(city->threeCode)) d.hot.push_back(city);
    return d;
}

std::optional<CityDirectory> AirlinesInfo::getToCitysWithLC(const std::optional<DestCity>& from) const {
    return destinations(from, true);
}

std::optional<CityDirectory> AirlinesInfo::getInternalToCitys(const std::optional<DestCity>& from) const {
    return destinations(from, false);
}

std::optional<DestCity> AirlinesInfo::getCityInfoByThreeCode(const std::string& code) const {
    auto it = t_.cityOfThreeCodeDict.find(code);
    if (it == t_.cityOfThreeCodeDict.end()) return std::nullopt;
    return *it->second;
}

std::optional<std::string> AirlinesInfo::getThreeCodeByCityName(const std::string& name) const {
    if (name.empty()) return std::nullopt;
    auto it = t_.cityOfNameDict.find(name);
    if (it == t_.cityOfNameDict.end()) return std::nullopt;
    return it->second->threeCode;
}

bool AirlinesInfo::isEmpty() const {
    return t_.empty();
}

bool AirlinesInfo::isFromCityInLocalAirlines(const std::string& code) const {
    return lc_.count(code) > 0;
}

bool AirlinesInfo::isDestCityInLocalAirlines(const std::string& fromCode, const std::string& toCode) const {
    auto it = lc_.find(fromCode);
    if (it == lc_.end()) return false;
    // Walks every section of both halves, so the cost grows with the number of destinations; an
    // unknown departure has already returned false.
    for (const auto* sections : {&it->second.domestic, &it->second.international})
        for (const auto& [key, list] : *sections)
            for (const auto& c : list)
                if (c->threeCode == toCode) return true;
    return false;
}
