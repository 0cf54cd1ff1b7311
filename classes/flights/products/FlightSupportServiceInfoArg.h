#pragma once
// The query of the products offered for a booking's chosen flights, filled from the priced
// booking state ("first..." the outbound leg, "second..." the return leg of a round trip).
#include <map>
#include <string>

class FlightSupportServiceInfoArg {
public:
    std::string firstSegHeadId, secondSegHeadId;
    int resvType = 0; // not sent
    std::string moneyClassId; // not sent: the currency travels with the base fields
    std::string firstAdultTktPrice, secondAdultTktPrice;
    std::string firstAdultCabinName, secondAdultCabinName;
    int firstTktType = 0, secondTktType = 0; // 1 for a super-seat cabin ("S")
    int flightType = 0;
    std::string firstCityName, secondCityName;
    std::string firstRouteAreaFlag, secondRouteAreaFlag;
    std::string firstCabinLevel, secondCabinLevel;
    bool isActiveCabin = false;

    // The form fields of the product query; empty texts take the host's defaults.
    std::map<std::string, std::string> formFields() const;
};
