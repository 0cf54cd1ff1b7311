#pragma once
// The older, blocking transport of the flight search: each operation sends one request with the
// synchronous request (fields in the URL query), waits for the reply on the calling background
// thread, and returns a record or raises a named failure whose reason is the text to show. It
// asks what the asynchronous engine asks (flights, the lowest fares of a route, the low-fare
// calendar, the route network, the query screen's advertisements, the matching and analysis of
// a travel message) and keeps the low-fare calendar in a file per interface language. The accessor holds nothing,
// so any instance serves.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/flights/search/FlightCalendar.h"
#include "classes/flights/search/FlightQueryArgs.h"
#include "classes/flights/search/MatchRecords.h"
#include "classes/ads/banner/AdItem.h"

class FlightProvider;

class FlightAccesser {
public:
    using Fields = std::map<std::string, std::string>;

    static std::shared_ptr<FlightAccesser> getInstance();

    // Fetches a key pair, sends the query with its fields enciphered and appends the flights of
    // the reply to `provider`, which it returns. A failed key-pair fetch passes unchanged; a
    // refusal is a RemoteAccessException named by the reply's "statusCode" with its
    // "statusDescription"; anything else that fails is "FlightAccesser|queryFlight:".
    std::shared_ptr<FlightProvider> queryFlight(const FlightFilterArg& filter, std::shared_ptr<FlightProvider> provider);
    // The reply's day entries ("date", "price", ...), possibly none.
    nlohmann::json queryMinPriceOfSpecSegment(const MinPriceOfSpecSegArg& arg);
    // The calendar of a route, or of the whole network without an argument.
    FlightCalendarResult queryFlightCalendarOnline(const std::optional<FlightCalendarArg>& arg);
    // Merges a calendar into the file: two or more routes replace the stored ones, one is put
    // under its key, none keeps them; version and dates are the new calendar's.
    void cacheFlightCalendar(const std::optional<FlightCalendarResult>& calendar);
    std::optional<FlightCalendarDto> queryFlightCalendarOncache(const FlightCalendarArg& arg);
    std::filesystem::path getLocalCalendarFilePath() const;
    // The route network's raw reply body, unparsed (the route-network holder reads it); any
    // failure is a CacheException named "CacheException" with "航线资源更新失败!".
    std::string queryAirlinesData();
    std::vector<AdItem> queryAdList();
    RecordResult analysisAirlinesWithMessage(const std::string& msg);
    RecordFlightResult analysisRecordMsgFlightInfo(const std::string& msg);
    RecordResult analysisRecordMsgForOrder(const std::string& msg);
    // Sends the fields to the path and returns the reply read as JSON, unchecked (null when it
    // is none).
    nlohmann::json getResultDic(const Fields& fields, const std::string& path);

    static constexpr const char* kAnalysisPath = "tovane3g/remote/wr/ita.wr?action=processAnalysisMessage";
};
