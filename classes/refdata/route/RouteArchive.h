#pragma once
// The on-device form of one route network: the keyed-archive dictionary with the city table
// ("AirlineCityDictOfFormat"), the route table ("AirlinesDictOfFormat") and the two texts of
// the reply's routes element, which are written for reference and never read back.
//
// Each city is written once, in the list "AirlineCitysOfFormat", and every table names it by
// its place in that list, as the loaded network shares one city among the lists that name it.
// Archives written before that list existed hold a whole city at every mention; they are still
// read, each city kept once.
#include <string>

#include "classes/refdata/route/RouteTables.h"
#include "platform/foundation/Value.h"

class RouteArchive {
public:
    static foundation::Value encode(const AirlinesTables& tables, const std::string& company,
                                    const std::string& version);
    // Throws std::runtime_error when a part has the wrong shape or names a city the list lacks.
    static AirlinesTables decode(const foundation::Value& root);
};
