#pragma once
// The shapes of the route network: city lists by section, the route entry of a departure city,
// the city directory every query answers in, and the five tables one load produces.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "classes/refdata/route/DestCity.h"

// A city as the tables and lists hold it: shared, never copied, so a city the reply names many
// times is kept once and each list that names it holds a reference. Never empty, and the city
// never changes once made: a screen holding one sees it as it was loaded whatever loads later.
class CityRef {
public:
    // A city of its own (a picker's history, a test's list); the network's tables share theirs.
    CityRef(DestCity city) : city_(std::make_shared<const DestCity>(std::move(city))) {}

    const DestCity& operator*() const { return *city_; }
    const DestCity* operator->() const { return city_.get(); }
    // Read where a city is read: a cell, a sort, a search, a copy the caller keeps.
    operator const DestCity&() const { return *city_; }
    // The city's own equality (DestCity's), so two lists of the same cities compare equal.
    bool operator==(const CityRef& o) const { return *city_ == *o.city_; }
    // The one object behind both references.
    bool sameAs(const CityRef& o) const { return city_ == o.city_; }

private:
    std::shared_ptr<const DestCity> city_;
};

using CityList = std::vector<CityRef>;
// Section key (a letter, or an area key as the service sends it) -> cities sorted by jxName.
using CitySections = std::map<std::string, CityList>;
using CityIndex = std::map<std::string, CityRef>;

// The destinations of one departure city; exists only with at least one destination.
struct RouteEntry {
    CitySections domestic;      // "domestic": letter -> cities
    CitySections international; // "international": area -> non-empty list
    bool operator==(const RouteEntry&) const = default;
};
// Departure threeCode -> its destinations.
using RouteTable = std::map<std::string, RouteEntry>;

// The city table ("AirlineCityDictOf..." keys); the name and code indexes live beside it.
struct CityTable {
    CitySections domestic;      // "AirlineCityDictOfDomestic"
    CitySections international; // "AirlineCityDictOfInternational", every area of the reply
    CityList hot;               // "AirlineCityDictOfDomesticHot"
    bool operator==(const CityTable&) const = default;
};

// What a route query answers and the city picker shows. An empty map stands for an absent
// "AirlineCityDictOfDomestic" or "AirlineCityDictOfInternational".
struct CityDirectory {
    CitySections domestic;
    CityList hot;
    CitySections international;
    bool empty() const { return domestic.empty() && hot.empty() && international.empty(); }
};

// Everything one parse (or one archive read) produces.
struct AirlinesTables {
    CityIndex cityOfNameDict;
    CityIndex cityOfThreeCodeDict;
    CityTable localCitysDict;
    RouteTable localAirlinesDict;
    bool operator==(const AirlinesTables&) const = default;
    // No city to pick or no route to fly: nothing a picker can list, loaded or archived.
    bool empty() const { return cityOfThreeCodeDict.empty() || localAirlinesDict.empty(); }
};
