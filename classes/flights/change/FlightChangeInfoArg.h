#pragma once
// The query of an order's existing change application. The order number goes in clear, and
// "lang" replaces the base parameter of the same name (the host expects it empty here).
#include <string>

struct FlightChangeInfoArg {
    std::string queryFlag;   // the order number
    std::string queryFlagId; // "1"
    std::string appFlags;    // "1000"
    std::string lang;        // ""
    std::string firstOriginAirportCode;
};
