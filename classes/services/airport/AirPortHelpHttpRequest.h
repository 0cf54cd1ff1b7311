#pragma once
// The seven airport-guide requests of the e-business platform. Each is a POST with the
// user-less base fields, forced past any stored reply; the success handler gets the whole
// parsed reply and the error handler the text to show. Every field value goes out through
// StringUtil::convertEmpty, except the transport-type request's terminal id, sent as given.
// A body that is no JSON object (nothing, "{}", "[]", a bare text) is the network message; the
// telephone list's empty reply reads "解析失败", in every language.
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "classes/common/BaseEngine.h"

class AirPortHelpHttpRequest : public BaseEngine {
public:
    using JsonHandler = std::function<void(const nlohmann::json&)>;
    using TextHandler = std::function<void(const std::string&)>;
    using Id = std::optional<std::string>;

    static constexpr const char* kAirPortListPath = "ZOzedevidIruvurir/m/airPort/getAirPortList";
    static constexpr const char* kTerminalPath = "ZOzedevidIruvurir/m/airPort/getTerminal?";
    static constexpr const char* kAirLinePath = "ZOzedevidIruvurir/m/airPort/getAirLine?";
    static constexpr const char* kTrafficPath = "ZOzedevidIruvurir/m/airPort/getTraffic?";
    static constexpr const char* kTrafficListPath = "ZOzedevidIruvurir/m/airPort/getTrafficList?";
    static constexpr const char* kTrafficDetailPath = "ZOzedevidIruvurir/m/airPort/getTrafficDetail?";
    static constexpr const char* kPhoneListPath = "ZOzedevidIruvurir/m/airPort/getPhoneList?";

    void getAirPortListWithsuccess(JsonHandler success, TextHandler error);
    void getAirPortCompanyWithAirPortId(const Id& airPortId, JsonHandler success, TextHandler error);
    void getAirPortCompanyListWithAirPortId(const Id& airPortId, const Id& terId, JsonHandler success,
                                            TextHandler error);
    void toGetTrafficListWithAirPortId(const Id& airPortId, const Id& terId, JsonHandler success, TextHandler error);
    void toGetTrafficWithAirPortId(const Id& airPortId, const Id& terId, const Id& trafficTypeId, JsonHandler success,
                                   TextHandler error);
    void getTrafficDetailWithTrafficId(const Id& trafficId, JsonHandler success, TextHandler error);
    void getAirPortPhoneWithAirPortId(const Id& airPortId, JsonHandler success, TextHandler error);

private:
    void send(const std::string& path, const Params& fields, const std::string& emptyText, JsonHandler success,
              TextHandler error);
};
