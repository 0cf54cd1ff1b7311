#pragma once
// The flight-status requests on the main service: the day's status by route or number, the
// followed flights in one batch, the airport-city list, the advertisement strip's list and
// picture downloads (airline logos, weather icons). Every request is sent afresh (no stored
// reply) and every caller is answered exactly once with records or one text to show; an empty
// body is the network message, an unreadable reply "返回数据格式错误".
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/common/BaseEngine.h"
#include "classes/flights/status/FlightDynamic.h"
#include "platform/foundation/Image.h"

class FlightDynamicEngine : public BaseEngine {
public:
    static constexpr const char* kStatusPath = "tovane3g/remote/wr/flightDynamic.wr?action=getFlightDynamic";
    static constexpr const char* kBatchPath = "tovane3g/remote/wr/flightDynamic.wr?action=getFlightDynamicBatch";
    static constexpr const char* kCityPath = "tovane3g/airportCity/wl/airportCity.do?method=JSonStrConvert";
    static constexpr const char* kAdPath =
        "tovane3g/remote/wr/queryAd.wr?action=queryAdvertisementByTempCode_G_500_I_400";

    using Records = std::vector<std::shared_ptr<FlightDynamic>>;
    using ErrorHandler = std::function<void(const std::string&)>;
    struct StatusResult {
        Records flightDynamicList;
        bool listGiven = false; // the reply held a list, maybe an empty one
        nlohmann::json airLinehashMap; // the reply's value as it came (null when absent)
    };

    void getFlightDynamic(const Params& fields, std::function<void(StatusResult)> success, ErrorHandler error);
    void getAttentFlights(const Params& fields, std::function<void(Records)> success, ErrorHandler error);
    // Nothing: the reply was no dictionary, and the caller has no city list.
    void getAirlinesCitys(std::function<void(std::optional<nlohmann::json>)> success, ErrorHandler error);
    // The "advertisementDtos" value as it came.
    void getAderUrls(const Params& fields, std::function<void(nlohmann::json)> success, ErrorHandler error);
    void getImageWithURL(const std::string& url, std::function<void(foundation::Image)> success, ErrorHandler error);
    // The record's logo into the record; nothing is sent without a logo address, and an empty
    // body ends the request without an answer.
    void setImageToFlightDynamic(const std::shared_ptr<FlightDynamic>& record, std::function<void()> success,
                                 ErrorHandler error);

    // The texts of the requests.
    static std::string networkText();
    static std::string formatText();
};
