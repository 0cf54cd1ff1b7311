#pragma once
// What the booking screen tests share: a booking of a sample flight the fake host prices.
#include <memory>
#include <string>

#include "classes/flights/booking/OrderInfo.h"

namespace bookingscreens {
// A booking begun as the shared one, on the first bookable flight of the sample timetable's
// first route on "yyyy-MM-dd", without contact or passengers; nothing (and a failure) when none.
std::shared_ptr<OrderInfo> sampleFlightBooking(const std::string& date);
// The same with the first bookable flight back on `backDate`: a round trip.
std::shared_ptr<OrderInfo> sampleRoundTripBooking(const std::string& date, const std::string& backDate);
} // namespace bookingscreens
