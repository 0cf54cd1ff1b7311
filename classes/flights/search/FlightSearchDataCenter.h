#pragma once
// The entry of every asynchronous flight search: it checks the input, fetches the request key
// pair where a search needs one, runs the flight and lowest-fare halves side by side on the one
// shared engine, answers calendar questions from its in-memory low-fare calendar, and runs the
// promotion searches of links. Every search calls exactly one of its handlers, once, on the main
// thread (none when one of its requests is cancelled); bad input is answered before anything is
// sent.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/flights/search/Flight.h"
#include "classes/flights/search/FlightCalendar.h"
#include "classes/flights/search/FlightQueryArgs.h"
#include "classes/flights/search/FlightSearchEngine.h"
#include "classes/flights/search/MatchRecords.h"
#include "classes/flights/special/ActivityFlightFilerArg.h"
#include "classes/ads/banner/AdItem.h"

class FlightSearchDataCenter {
public:
    using TextHandler = std::function<void(const std::string&)>;
    using Handler = std::function<void(const nlohmann::json&)>;
    using ProviderHandler = std::function<void(std::shared_ptr<FlightProvider>)>;

    // The main search's answer.
    struct FlightsAndMinPrice {
        std::shared_ptr<FlightProvider> FlightsResult; // never empty
        nlohmann::json MinPriceResult;                 // null unless the lowest fares came back non-empty
    };
    // The link search's answer.
    struct JumpResult {
        FlightFilterArg FlightArgJumpKey;
        std::string FromCityNameForJump; // empty when the link had none
        std::string ToCityNameForJump;
        std::shared_ptr<FlightProvider> FlightProviderJump;
        nlohmann::json MinCabinsForJump;
    };

    static std::shared_ptr<FlightSearchDataCenter> sharedInstance();

    std::shared_ptr<FlightSearchEngine> currentEngine() const { return currentEngine_; }
    std::optional<FlightCalendarResult> flightCalendarResult() const;
    void setFlightCalendarResult(std::optional<FlightCalendarResult> result);
    std::string curPassword1() const;
    std::string curPassword2() const;

    // Flights and lowest fares together; a failure of the flight half wins, one of the lowest
    // fares never shows.
    static void requestFlightsAndMinPrice_DataCenter(const std::optional<FlightFilterArg>& filter,
                                                     const MinPriceOfSpecSegArg& minPriceArg,
                                                     std::function<void(FlightsAndMinPrice)> success,
                                                     TextHandler error);
    // The same for a link dictionary ("FromCityForJump", "ToCityForJump", "GoDateForJump",
    // "BackDateForJump", optional "FromCityNameForJump", "ToCityNameForJump").
    static void requestFlightsAndMinPriceForJump_DataCenter(const nlohmann::json& link,
                                                            std::function<void(JumpResult)> success,
                                                            TextHandler error);
    // Flights only; success gets a non-empty list.
    static void requestFlights_DataCenter(const std::optional<FlightFilterArg>& filter, ProviderHandler success,
                                          TextHandler error);
    // The engine's flight query unchanged (possibly no flight).
    void requestFlights_DataCenter(const FlightFilterArg& filter, const std::vector<std::string>& secret,
                                   ProviderHandler success, TextHandler error);
    static void requestMinPriceList_DataCenter(const std::optional<MinPriceOfSpecSegArg>& arg, Handler success,
                                               TextHandler error);
    static void requestAdList_DataCenter(std::function<void(std::vector<AdItem>)> success, TextHandler error);
    static void requestAirlineData_DataCenter(std::function<void()> success, TextHandler error);
    static void analysisRecordMsg_DataCenter(const std::string& msg, std::function<void(RecordResult)> success,
                                             TextHandler error);

    // A route and its return direction from the calendar held, asking the host only for a
    // direction it lacks. Success gets {"GoCalendar", "BackCalendar"}, each only when known,
    // handed over for the handler to keep without a copy.
    using CalendarHandler = std::function<void(nlohmann::json)>;
    static void requestFlightCalendarData_DataCenter(const std::optional<FlightCalendarArg>& arg,
                                                     CalendarHandler success, TextHandler error);
    // At launch: reloads the lunar data, the route network when none is held, and the calendar
    // of the whole network (emptied at once).
    static void getAirlineInfo_DataCenter();
    // After a change of currency: the calendar emptied and fetched again.
    static void getFlightCalendarForMoney_DataCenter();

    // The promotion search of a link ("value", "activeName"). Success gets {"Flights", "Param"},
    // failure {"ErrorType", "ErrorContent"[, "ActiveName"]}.
    static void requestActivityFlightsWithURLParam_DataCenter(const nlohmann::json& linkParams, Handler success,
                                                              Handler error);
    // The return leg of a promotion under the latest link search's request key; success gets
    // the flights.
    static void requestActivityFlights_DataCenter(const ActivityFlightFilerArg& arg, Handler success, Handler error);

    // Whole-network calendar fetches started so far.
    static int flightCalendarRequests();

    FlightSearchDataCenter();

private:
    void storeCalendar(FlightCalendarResult reply);
    // A copy of the route's days held, null when none are.
    nlohmann::json heldDays(const std::string& key) const;
    static void refetchCalendar(const std::shared_ptr<FlightSearchDataCenter>& center);

    std::shared_ptr<FlightSearchEngine> currentEngine_;
    mutable std::mutex mutex_;
    std::optional<FlightCalendarResult> flightCalendarResult_;
    std::string curPassword1_;
    std::string curPassword2_;
};
