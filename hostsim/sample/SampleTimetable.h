#pragma once
// The demo's timetable, generated rather than written out: for every route of the sample
// network and any day, a few flights with their fares and seats, a few of them sold out, one a
// day (and a few more) with a special-price fare, and each day's lowest fare. A flight on sale
// always has economy seats for two. The same route and day always give the same flights, so a
// search and the calendar agree.
#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace hostsim {

struct SampleCabin {
    std::string name;    // fare class ("Y", "P1", ...)
    std::string level;   // cabin level ("F", "C", "Y", "S" for special price)
    std::string disName; // display name
    double price = 0;
    int seats = 0;
};

struct SampleFlight {
    std::string no;
    std::string from, to;         // city codes
    std::string fromName, toName; // city names
    std::string date;             // "yyyy-MM-dd"
    std::string takeoff, arrival; // "HH:mm"
    std::string arrivalDate;      // the day it lands
    std::string aircraft;
    std::string routeAreaFlag; // "1" domestic, "2" regional, "3" international
    bool soldOut = false;
    std::vector<SampleCabin> cabins;

    // The cheapest fare with seats; null when none is left.
    const SampleCabin* cheapest() const;
};

// The routes of the sample network, as city-code pairs.
const std::vector<std::pair<std::string, std::string>>& sampleRoutes();
bool isSampleRoute(const std::string& from, const std::string& to);
// The flights of a route on a day; none off the network or for a day that is not "yyyy-MM-dd".
std::vector<SampleFlight> sampleFlights(const std::string& from, const std::string& to, const std::string& date);
// The day's lowest fare with seats on a flight still on sale, -1 when none.
double sampleLowestFare(const std::string& from, const std::string& to, const std::string& date);
// "yyyy-MM-dd" n days later; empty for an unreadable day.
std::string sampleAddDays(const std::string& date, int days);
// The words of a text between single spaces.
std::vector<std::string> sampleWords(const std::string& text);
// The airline keeps Beijing time (UTC+8), as the device does: now on that clock, its wall time
// counted as if it were UTC. Every "now" of the host comes from here.
std::chrono::sys_seconds sampleAirlineNow();
// Today on the airline's clock, "yyyy-MM-dd".
std::string sampleToday();
// "yyyy-MM-dd HH:mm:ss" on the airline's clock.
std::string sampleClockText(std::chrono::sys_seconds at);
// Whether a flight of that day and "HH:mm" has left by now.
bool sampleHasLeft(const std::string& date, const std::string& takeoff);
// Whether it leaves within `margin` from now, or has left.
bool sampleLeavesWithin(const std::string& date, const std::string& takeoff, std::chrono::minutes margin);
// The airline stops selling a flight an hour before it leaves: searches no longer offer it and
// bookings of it are refused.
inline constexpr std::chrono::minutes kSampleSalesClose{60};
bool sampleOnSale(const std::string& date, const std::string& takeoff);

} // namespace hostsim
