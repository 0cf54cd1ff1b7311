/*
 * Builds bookings for the booking screens' tests out of the sample timetable. Each leg looks up a
 * bookable sample flight, copies its date, area flag and cheapest fare into a fixture flight, and
 * hands that to the shared booking fixture. A leg without such a flight records a test failure and
 * yields null, so callers check the pointer before use.
 */
#include "tests/classes/flights/booking_screens/BookingScreenSupport.h"

#include <gtest/gtest.h>

#include "hostsim/sample/SampleTimetable.h"
#include "tests/classes/flights/booking/BookingFixtures.h"

namespace bookingscreens {
namespace {
// The first bookable sample flight from `from` to `to` on the day, with its cheapest fare chosen.
std::shared_ptr<Flight> sampleFlight(const std::string& from, const std::string& to, const std::string& date) {
    for (const auto& f : hostsim::sampleFlights(from, to, date)) {
        const auto* c = f.cheapest();
        // A flight without a fare or sold out is passed over, and the search goes on with the next
        // one.
        if (!c || f.soldOut) continue;
        auto flight = bookingtest::flight(f.date, f.routeAreaFlag, c->name, c->level);
        flight->segmentId = f.no + "-" + f.date;
        flight->NO0 = f.no;
        return flight;
    }
    // Recorded without stopping the test, as ASSERT macros cannot be used in a function that
    // returns a value.
    ADD_FAILURE() << "no bookable sample flight from " << from << " to " << to << " on " << date;
    return nullptr;
}
} // namespace

std::shared_ptr<OrderInfo> sampleFlightBooking(const std::string& date) {
    const auto& [from, to] = hostsim::sampleRoutes().front();
    auto flight = sampleFlight(from, to, date);
    if (!flight) return nullptr;
    auto o = bookingtest::booking(flight);
    o->booker.reset();
    return o;
}

std::shared_ptr<OrderInfo> sampleRoundTripBooking(const std::string& date, const std::string& backDate) {
    const auto& [from, to] = hostsim::sampleRoutes().front();
    auto out = sampleFlight(from, to, date);
    auto back = sampleFlight(to, from, backDate);
    // Tested after both searches, so a day without flights is reported for each leg.
    if (!out || !back) return nullptr;
    auto o = bookingtest::booking(out, back);
    o->booker.reset();
    return o;
}

} // namespace bookingscreens
