#pragma once
// The older flight-search data centre, declared with its one live operation: the synchronous
// search behind a flight-result link, called on a background thread. The flight search builds
// the synchronous flight and lowest-fare services under this name; until then the search step
// is whatever setLinkSearch() installs (nothing installed: the search fails).
#include <functional>

#include <nlohmann/json.hpp>

class FlightDataCenter {
public:
    // The dictionary the result list opens with ("FlightProviderJump", "FlightArgJumpKey",
    // "MinCabinsForJump", "FromCityNameForJump", "ToCityNameForJump"), or null when the link
    // lacks "GoDateForJump", "FromCityForJump" or "ToCityForJump". Throws NamedException with
    // the text to show when no flight is found or a request fails.
    static nlohmann::json getFlightInfoForJump(const nlohmann::json& dic);

    // The query record built from a link dictionary (null when the link lacks a field above).
    static nlohmann::json queryForJump(const nlohmann::json& dic);

    // The flights and lowest fares of a query: {"Flights": [...], "MinCabins": [...]}.
    using LinkSearch = std::function<nlohmann::json(const nlohmann::json& query)>;
    static void setLinkSearch(LinkSearch search);
};
