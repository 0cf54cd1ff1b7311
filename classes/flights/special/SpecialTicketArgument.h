#pragma once
// The query for the flight behind a special-fare ticket, filled by the special-fare detail
// screen.
#include <string>

class SpecialTicketArgument {
public:
    std::string departureCityCode, destinationCityCode;
    std::string departureAirportCode, destinationAirportCode;
    std::string flightDate;
    std::string specialType;
    std::string segHeadId;
    std::string flightTime;
    int flightType = 0;
};
