#pragma once
// The flight search's data centre, declared with what the application shell calls of it: the
// reference-data reload after a change of language and the low-fare calendar refetch after a
// change of currency. The flight search builds the rest under the same name.
#include <functional>

#include <nlohmann/json.hpp>

class FlightSearchDataCenter {
public:
    // On background queues: reloads the lunar data, requests the route network again when it
    // is not held in memory, and clears and requests again the low-fare calendar.
    static void getAirlineInfo_DataCenter();
    // Clears and requests again the low-fare calendar (in the newly chosen currency).
    static void getFlightCalendarForMoney_DataCenter();

    // The promotion search behind a "gotoActivityFlights" link, on the link's parameters ("value",
    // "activeName"). Success gets {"Flights", "Param"}, failure {"ErrorType", "ErrorContent"[,
    // "ActiveName"]}; both on the main thread. The search itself comes with the promotion fares:
    // until one is installed every promotion search fails with the search-failed text.
    using Handler = std::function<void(const nlohmann::json&)>;
    static void requestActivityFlightsWithURLParam_DataCenter(const nlohmann::json& linkParams, Handler success,
                                                              Handler error);
    using ActivitySearch = std::function<void(const nlohmann::json& linkParams, Handler success, Handler error)>;
    static void setActivitySearch(ActivitySearch search);

    // The cached low-fare calendar result (null when cleared) and how often it was asked for.
    static nlohmann::json flightCalendar();
    static int flightCalendarRequests();
    static void reset();
};
