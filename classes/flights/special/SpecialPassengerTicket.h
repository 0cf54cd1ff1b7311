#pragma once
// One special-fare ticket of a destination's ticket list. The segment, the fare class and the
// online price arrive enciphered under the reply key of the pair that built the query; the
// price shown is the currency text followed by the deciphered price.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

class SpecialPassengerTicket {
public:
    std::string segHeadId, companyId, companyName;
    double price = 0, fuelFee = 0, portPay = 0;
    std::string departureCityName, destinationCityName, departureCityCode, destinationCityCode;
    std::string departureAirportName, destinationAirportName, departureAirportCode, destinationAirportCode;
    std::string flightMMDD, flightDateLocal, departureTimeLocal, destinationTimeLocal, departureTimeLocalShow,
        destinationTimeLocalShow;
    std::string minCabinName, cabinLevel;
    double minCabinPrice = 0;
    std::string minCabinPriceDisplay;

    // Nothing for an element that is not a dictionary.
    static std::optional<SpecialPassengerTicket> initWithDic(const nlohmann::json& dic, const std::string& pwd2);
};
