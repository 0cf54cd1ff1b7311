#pragma once
// The recently searched cities of one interface language, kept in user defaults under
// "<GN|GJ><From|To>CityHistoryRecords_<language>" as a keyed archive of a list of cities,
// newest first, at most five. The flight query screen records; the city picker reads.
#include <string>

#include "classes/refdata/route/RouteTables.h"

class CityHistory {
public:
    enum class Side { From, To };
    static constexpr std::size_t kLimit = 5;

    static std::string key(const std::string& areaName, Side side);
    // An empty list for a missing or undecodable value.
    static CityList read(const std::string& areaName, Side side);
    // Puts the city first (dropping an entry of the same code); nothing for a city without
    // areaName.
    static void record(const DestCity& city, Side side);
};
