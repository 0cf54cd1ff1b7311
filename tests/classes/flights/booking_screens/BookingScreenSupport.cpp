#include "tests/classes/flights/booking_screens/BookingScreenSupport.h"

#include <gtest/gtest.h>

#include "hostsim/sample/SampleTimetable.h"
#include "tests/classes/flights/booking/BookingFixtures.h"

namespace bookingscreens {
std::shared_ptr<OrderInfo> sampleFlightBooking(const std::string& date) {
    const auto& [from, to] = hostsim::sampleRoutes().front();
    for (const auto& f : hostsim::sampleFlights(from, to, date)) {
        const auto* c = f.cheapest();
        if (!c || f.soldOut) continue;
        auto flight = bookingtest::flight(f.date, f.routeAreaFlag, c->name, c->level);
        flight->segmentId = f.no + "-" + f.date;
        flight->NO0 = f.no;
        auto o = bookingtest::booking(flight);
        o->booker.reset();
        return o;
    }
    ADD_FAILURE() << "no bookable sample flight";
    return nullptr;
}

} // namespace bookingscreens
