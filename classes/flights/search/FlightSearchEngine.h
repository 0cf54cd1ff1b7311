#pragma once
// The asynchronous requests of the flight search: the flight query (fields enciphered under a
// fresh request key pair, reply fields deciphered under its reply key), the lowest fares of a
// route, the low-fare calendar, the route network, the query screen's advertisements, the
// matching of a travel message and the promotion-flight search. Each operation calls exactly
// one of its handlers once, on the main thread; the engine keeps nothing between requests.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/common/BaseEngine.h"
#include "classes/common/Result.h"
#include "classes/flights/search/FlightCalendar.h"
#include "classes/flights/search/FlightQueryArgs.h"
#include "classes/flights/search/MatchRecords.h"
#include "classes/flights/special/ActivityFlightFilerArg.h"
#include "classes/ads/banner/AdItem.h"

class FlightProvider;

class FlightSearchEngine : public BaseEngine {
public:
    static constexpr const char* kFlightsPath = "tovane3g/remote/wr/flightQueryService.wr?action=queryFlights";
    static constexpr const char* kMinPricePath = "tovane3g/wl/s/queryLowestPricesOfSpecSeg.wl";
    static constexpr const char* kCalendarPath =
        "tovane3g/remote/wr/queryFlightCalendar.wr?action=processQueryFlightCalendar_G_500_I_400";
    static constexpr const char* kAirlinesPath = "tovane3g/remote/wr/flightQueryService.wr?action=getAirlines";
    static constexpr const char* kAdPath =
        "tovane3g/remote/wr/queryAd.wr?action=queryAdvertisementByTempCode_G_500_I_400&adTemplateCode=AD_P_001";
    static constexpr const char* kMatchingPath = "tovane3g/remote/wr/ita.wr?action=processMatchingCommand";
    static constexpr const char* kActivityFlightsPath = "ZOzedevidIruvurir/m/searchFlightsSPRemote/searchFlightsSP";

    using TextHandler = std::function<void(const std::string&)>;
    using JsonHandler = std::function<void(const nlohmann::json&)>;

    static std::shared_ptr<FlightSearchEngine> initWithDefaultSetting() {
        return std::make_shared<FlightSearchEngine>();
    }

    // `secret` is the request key pair as fetched. Success gets the leg's flights, possibly none.
    void requestFlights_Engine(const FlightFilterArg& filter, const std::vector<std::string>& secret,
                               std::function<void(std::shared_ptr<FlightProvider>)> success, TextHandler error);
    // Success gets the reply's JSON unchanged, or null for an empty or unreadable one.
    void requestFlightMinPriceInfo_Engine(const MinPriceOfSpecSegArg& arg, JsonHandler success, TextHandler error);
    // Without an argument, the calendar of the whole network.
    void requestFlightCalendarData_Engine(const std::optional<FlightCalendarArg>& arg,
                                          std::function<void(FlightCalendarResult)> success, TextHandler error);
    // The body is handed to the route-network holder, which keeps it.
    void requestAirlineData_Engine(std::function<void()> success, TextHandler error);
    void requestAdList_Engine(std::function<void(std::vector<AdItem>)> success, TextHandler error);
    void analysisRecordMsg_Engine(const std::string& msg, std::function<void(RecordResult)> success,
                                  TextHandler error);
    // Success gets the non-empty "resultList" (each element one promotion flight). Failure gets
    // {"ErrorType", "ErrorContent"[, "ActiveName"]} for a reply, a bare text for a transport
    // failure.
    void requestActivityFlights_Engine(const ActivityFlightFilerArg& arg, const std::string& password,
                                       JsonHandler success, JsonHandler error);

    // The request and reply keys of a key pair: each text without its characters at 3 and 6.
    struct Keys {
        std::string request;
        std::string reply; // already filled to 24 characters for the reply parser
    };
    static Result<Keys> keysOf(const std::vector<std::string>& secret);
    // The form fields of the flight query under a request key.
    static Params flightQueryFields(const FlightFilterArg& filter, const std::string& requestKey);
    // The fields of the lowest-fare query, all plain.
    static Params minPriceFields(const MinPriceOfSpecSegArg& arg);
    // The promotion query as it is enciphered.
    static nlohmann::json activityQuery(const ActivityFlightFilerArg& arg);
};
