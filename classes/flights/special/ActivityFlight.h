#pragma once
// One flight of a promotion search, as the e-business platform lists it. Most fields are kept
// only when the reply gives a value (unset otherwise); the three shown texts and the seats left
// are always set, to the reply's text or the empty text. Derived: the numeric cheapest price,
// the on-time rate, sold out, and the "MM-dd" departure day of the list row.
// The comparators are orderings (two flights without a readable take-off time are equal), so a
// list sorts safely; flights without a take-off time go last in both take-off orders.
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "classes/common/StringUtil.h"

class Flight;

class ActivityFlight {
public:
    using Kept = std::optional<nlohmann::json>; // unset when the reply gave nothing

    Kept acType, companyCode, companyId, companyName, destAirportCode;
    std::string destAirportName;
    Kept destCityCode, destCityName, destTimeBJ;
    std::string destTimeBJDisplay;
    Kept destTimeLocal, destTimeLocalSys, flightDateBJ, flightDateLocal, flightNo, fuelFee, minSeatName,
        minSeatPriceMenshi, minSeatPriceWeb;
    std::string minSeatPriceWebDisplay;
    Kept nowdate, oriAirportCode;
    std::string oriAirportName;
    Kept oriCityCode, oriCityName, oriTimeBJ;
    std::string oriTimeBJDisplay;
    Kept oriTimeLocal, oriTimeLocalSys, portPay, price, punctuality;
    std::string remainNum;
    Kept routeAreaFlag, routeFlag, routeId, seatDiscount, segHeadId, status, viaMemo, cabinLevel, flightDateDisplay,
        flightWeekDisplay;

    double minSeatPrice = 0;
    bool isSaleOut = true;
    float punctualityF = 0;
    std::string orgDateDisplay;
    // The take-off time read once from oriTimeBJ: a sort compares it many times per flight.
    std::optional<StringUtil::Date> takeOffTime;

    static ActivityFlight initWithParams(const nlohmann::json& params);
    // A kept field as text ("" when unset; a number written as the platform writes it).
    static std::string text(const Kept& value);

    std::shared_ptr<Flight> createFlight() const;

    int compareByTakeOffTime(const ActivityFlight& other) const;
    int compareByTakeOffTimeDesc(const ActivityFlight& other) const;
    int compareByPunctuality(const ActivityFlight& other) const;
    int compareByPunctualityDesc(const ActivityFlight& other) const;
    int compareByPrice(const ActivityFlight& other) const;
    int compareByPriceDesc(const ActivityFlight& other) const;
};
