#pragma once
// What the booking screen tests share: a booking of a sample flight the fake host prices, and
// the wait until the screens' requests and loading indicator are done.
#include <memory>
#include <string>

#include "classes/flights/booking/OrderInfo.h"
#include "platform/testing/Driver.h"

namespace bookingscreens {
// A booking begun as the shared one, on the first bookable flight of the sample timetable's
// first route on "yyyy-MM-dd", without contact or passengers; nothing (and a failure) when none.
std::shared_ptr<OrderInfo> sampleFlightBooking(const std::string& date);
// Turns the run loop until no request is queued and no loading indicator shows (10 seconds).
bool waitForIdle(ui::testing::Driver& d);
} // namespace bookingscreens
