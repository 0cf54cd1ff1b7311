#pragma once
// The special-fare requests to the main mobile service: the destinations with their lowest
// fares, the theme destinations, the special-fare banners, the request key pair and one
// destination's tickets for a span of weeks. Every address is absolute, so the engine needs no
// host of its own. A reply is handed on unchanged; only a failed transfer or a reply that parses
// to nothing (no body, not JSON, an empty text, array or dictionary) reaches the error handler,
// as the network text. Callers read the status themselves.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "classes/common/BaseEngine.h"

class SpecialNetRequest : public BaseEngine {
public:
    // The reply is handed over: a handler may keep parts of it without copying them.
    using Success = std::function<void(nlohmann::json)>;
    using Error = std::function<void(const std::string&)>;

    static constexpr const char* kCityListPath =
        "tovane3g/remote/wr/flightSpecial.wr?action=querySpecialCitysForAllKeys";
    static constexpr const char* kThemePath = "tovane3g/remote/wr/flightSpecial.wr?action=getThemeDest_G_500_I_400";
    static constexpr const char* kBannerPath =
        "tovane3g/remote/wr/queryAd.wr?action=queryAdvertisementByTempCode_G_500_I_400";
    static constexpr const char* kBannerTemplate = "AD_P_003";
    static constexpr const char* kKeyPairPath = "tovane3g/remote/wr/act.wr?action=movieStar";
    static constexpr const char* kTicketListPath =
        "tovane3g/remote/wr/flightSpecial.wr?action=querySpecialPassengerTicket";

    void getSpecialCityListWithsuccess(Success success, Error error);
    void getThemeDestWithsuccess(Success success, Error error);
    void getTemplateCodeWithsuccess(Success success, Error error);
    void getSpecialCityKeyWithsuccess(Success success, Error error);
    // Writes "dateRange" (nil, blank or "null" sent empty) and "isnew" "y" into the caller's
    // query before sending it, so a kept query searched again carries the newer range.
    void getSpecialDetaileListWithDic(std::map<std::string, std::string>& dic, const std::string& dateRange,
                                      Success success, Error error);

private:
    void send(const std::string& path, const Params& fields, Success success, Error error);
};
