#pragma once
// Reads the fare-detail reply into the booking state and its flights.
#include <nlohmann/json.hpp>

class OrderInfo;
class Flight;

class OrderFactory {
public:
    // Fares of each leg, the discount and the totals; the return leg only on a round trip.
    static OrderInfo& supplyResvPriceAndHasSupportService(OrderInfo& orderInfo, const nlohmann::json& reply);
    // One leg's adult, child and infant fares, and the chosen cabin's child and online price.
    static Flight& flightBeanFromJsonDict(Flight& flight, const nlohmann::json& leg);
};
