#pragma once
// The booking state, declared with what the flight results hand over: the trip type, the
// outbound and return flights with their chosen fares, and the number of adults. Creating one
// makes it the shared booking state. The booking code builds the rest under the same name.
#include <memory>
#include <optional>

#include "classes/flights/search/Flight.h"

class OrderInfo {
public:
    // A new booking state, which becomes the shared one.
    static std::shared_ptr<OrderInfo> create();
    // The shared booking state, created on first use.
    static std::shared_ptr<OrderInfo> getInstance();
    static void reset();

    int flightType() const { return flightType_; }
    void setFlightType(int t) { flightType_ = t; }
    const std::optional<Flight>& fromFlight() const { return fromFlight_; }
    void setFromFlight(std::optional<Flight> f) { fromFlight_ = std::move(f); }
    const std::optional<Flight>& toFlight() const { return toFlight_; }
    void setToFlight(std::optional<Flight> f) { toFlight_ = std::move(f); }
    int adultNum() const { return adultNum_; }
    void setAdultNum(int n) { adultNum_ = n; }

private:
    int flightType_ = 0; // 0 one way, 1 round trip
    std::optional<Flight> fromFlight_;
    std::optional<Flight> toFlight_;
    int adultNum_ = 0;
};
