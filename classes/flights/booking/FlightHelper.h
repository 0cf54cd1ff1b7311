#pragma once
// Booking checks that need no booking state of their own: the passenger-mix ratio and the
// travel-document warning of regional flights.
#include <optional>
#include <string>

class OrderInfo;

// Adults, children and infants of a booking, in that order.
struct LYResvUserNumScale {
    int adults = 0;
    int children = 0;
    int infants = 0;
};

class FlightHelper {
public:
    // Every infant needs an adult, and an adult takes at most two children and infants together.
    static bool checkReservationUserNumRule(const LYResvUserNumScale& scale);
    // The warning for a travel permit (document type 2) on a regional leg; nothing otherwise.
    static std::optional<std::string> getShowCardTypePrompt(const OrderInfo* orderInfo, int cardId, bool isFirstFlight);
};
