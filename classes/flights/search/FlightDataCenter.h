#pragma once
// The older flight-search data centre. Its live operation is the blocking search behind a
// flight-result link (web pages, banners, special fares): the link's flights through the
// blocking flight service, then their lowest fares, on the caller's background thread; every
// failure is raised with the text to show. It also offers a start-up load of the reference data
// (route network, the whole network's calendar, lunar days) with its progress flags, a
// calendar reload for a currency change, and a calendar lookup by route.
#include <memory>
#include <mutex>
#include <optional>

#include <nlohmann/json.hpp>

#include "classes/flights/search/FlightCalendar.h"
#include "classes/flights/search/FlightSearchDataCenter.h"

class FlightDataCenter {
public:
    using JumpResult = FlightSearchDataCenter::JumpResult;

    static std::shared_ptr<FlightDataCenter> sharedInstance();

    // The results screen's opening for a link dictionary ("FromCityForJump", "ToCityForJump",
    // "GoDateForJump", "BackDateForJump", "FromCityNameForJump", "ToCityNameForJump"); nothing
    // when the date or a city code is missing. Raises "未查询到相应航班信息，请更改日期重新查询！"
    // when no flight is found and the flight service's failures unchanged.
    static std::optional<JumpResult> getFlightInfoForJump(const nlohmann::json& dic);
    // The query a link dictionary asks (nothing when it lacks a field above).
    static std::optional<FlightFilterArg> queryForJump(const nlohmann::json& dic);

    // Offered: background loads of the route network, the network's calendar and the lunar days.
    static void getAirlineInfo();
    static void getFlightCalendarForMoney();
    // The route's days: from the calendar held, else asked of the host (raises its failure).
    nlohmann::json queryFlightCalendarDate(const std::optional<FlightCalendarArg>& arg);

    std::optional<FlightCalendarResult> flightCalendarResult() const;
    void setFlightCalendarResult(std::optional<FlightCalendarResult> c);
    struct Flags {
        bool isCityListDownloaded = false, isCityListDownSuccess = false;
        bool isFlightCalendarDownloaded = false, isFlightCalendarDownSuccess = false;
    };
    Flags flags() const;

private:
    static void loadCalendar();

    // The loads write from parallel background tasks: every field is read and written under
    // the lock.
    mutable std::mutex mutex_;
    std::optional<FlightCalendarResult> flightCalendarResult_;
    Flags flags_;
};
