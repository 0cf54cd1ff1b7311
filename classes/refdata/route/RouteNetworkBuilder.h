#pragma once
// Turns the two elements of the route reply (cities, routes) into the tables of one network.
// Shared by the in-memory parse and the versioned archive, so both read the reply by the same
// rules. A value of an unexpected type makes the whole reply unreadable; missing or empty parts
// are skipped.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "classes/refdata/route/RouteTables.h"

class RouteNetworkBuilder {
public:
    // Element 0 and element 1 of the reply, both objects; nothing when a part has the wrong type.
    static std::optional<AirlinesTables> build(const nlohmann::ordered_json& cities,
                                               const nlohmann::ordered_json& routes);
    // "engName name jxName threeCode [areaName contryName]", fields split at single spaces;
    // nothing for fewer than four fields.
    static std::optional<DestCity> parseRecord(const std::string& record);
    // The section letter of a city: the first character of jxName in upper case.
    static std::string letterOf(const std::string& jxName);
    // The reply's top level when it is an array of at least two elements whose first two are
    // non-empty objects; nothing otherwise. `malformed`, when given, tells whether the body was
    // undecodable JSON or a short top level (the in-memory parser reports those; the archive
    // just skips them) rather than a well-formed reply with an empty part.
    static std::optional<nlohmann::ordered_json> topLevel(const std::string& body, bool* malformed = nullptr);
};
