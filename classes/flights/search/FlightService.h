#pragma once
// The facade of the blocking flight search: checks the query, chooses the leg, creates the
// result list and calls the accessor; every failure reaches the caller as a named exception
// whose reason is the text to show. Its callers (the link search, the fare-watch purchase) run
// it on background threads of their own. It also offers the accessor's calendar, advertisement
// and message operations; the file calendar is refreshed by one call at a time.
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/flights/search/FlightAccesser.h"

class FlightProvider;

class FlightService {
public:
    FlightService() : flightAccesser_(FlightAccesser::getInstance()) {}
    static std::shared_ptr<FlightService> getInstance();

    std::shared_ptr<FlightAccesser> flightAccesser() const { return flightAccesser_; }
    void setFlightAccesser(std::shared_ptr<FlightAccesser> a) { flightAccesser_ = std::move(a); }

    // Nothing for no query or a connecting journey; a one-way search without flights raises
    // "未查询到航班"; a round trip's leg comes back as it is, even empty.
    std::shared_ptr<FlightProvider> queryFlights(const std::optional<FlightFilterArg>& filter);
    std::shared_ptr<FlightProvider> queryGoFlight(const std::optional<FlightFilterArg>& filter);
    std::shared_ptr<FlightProvider> queryBackFlight(const std::optional<FlightFilterArg>& filter);
    nlohmann::json queryMinPriceOfSpecSegment(const MinPriceOfSpecSegArg& arg);

    // The route's days from the calendar file (null when it has none).
    nlohmann::json queryFlightCalendarDateFromCache(const std::optional<FlightCalendarArg>& arg);
    // Refreshes the file from the host first, unless a refresh is already running.
    nlohmann::json queryFlightCalendarDateOnline(const std::optional<FlightCalendarArg>& arg);
    FlightCalendarResult queryAllFlightCalendarDate();
    RecordResult analysisRecordMsg(const std::string& msg);
    RecordResult analysisRecordMsgForOrder(const std::string& msg);
    RecordFlightResult analysisRecordMsgFlightInfo(const std::string& msg);
    std::vector<AdItem> queryAds();
    void getAirlineInfo() {}

private:
    std::shared_ptr<FlightProvider> queryLeg(const std::optional<FlightFilterArg>& filter, int leg, const char* name);

    std::shared_ptr<FlightAccesser> flightAccesser_;
};
