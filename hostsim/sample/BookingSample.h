#pragma once
// What the sample host offers a booking of the sample timetable: the fare detail of a chosen
// fare, and the products sold with it (accident insurance, compulsory on special-price fares,
// insurance by passenger type abroad, extra baggage, online check-in, numbered bags and the
// cabin notice of special-price fares).
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "hostsim/sample/SampleTimetable.h"

namespace hostsim {

// The flight behind a segment id of the sample flight search ("<flight no>-<yyyy-MM-dd>").
std::optional<SampleFlight> bookingSampleFlight(const std::string& segmentId);
// One leg's "adultCabinDetail", "childCabinDetail" and "infantCabinDetail"; nothing when the
// fare class is not sold on the flight.
std::optional<nlohmann::json> bookingSampleLegFares(const SampleFlight& flight, const std::string& cabinName);
// The "XProdQueryDTORes" of a product query (its form fields).
nlohmann::json bookingSampleProducts(const std::string& firstRouteAreaFlag, const std::string& firstCabinLevel,
                                     bool roundTrip, const std::string& secondRouteAreaFlag);

} // namespace hostsim
