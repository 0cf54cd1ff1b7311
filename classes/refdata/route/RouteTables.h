#pragma once
// The shapes of the route network: city lists by section, the route entry of a departure city,
// the city directory every query answers in, and the five tables one load produces.
#include <map>
#include <string>
#include <vector>

#include "classes/refdata/route/DestCity.h"

using CityList = std::vector<DestCity>;
// Section key (a letter, or an area key as the service sends it) -> cities sorted by jxName.
using CitySections = std::map<std::string, CityList>;
using CityIndex = std::map<std::string, DestCity>;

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
};
