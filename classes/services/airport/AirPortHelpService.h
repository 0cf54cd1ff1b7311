#pragma once
// What the guide's screens call: reads the e-business envelope of each airport-guide reply and
// hands over the payload ("ifSuccess" "Y") or the reply's "description". A telephone list that
// holds numbers counts as success whatever "ifSuccess" says. A missing payload is null.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "classes/services/airport/AirPortHelpHttpRequest.h"

class AirPortHelpService {
public:
    using JsonHandler = AirPortHelpHttpRequest::JsonHandler;
    using TextHandler = AirPortHelpHttpRequest::TextHandler;
    using Id = AirPortHelpHttpRequest::Id;

    void getAirPortListWithsuccess(JsonHandler success, TextHandler error);
    void getAirPortCompanyWithAirPortId(const Id& airPortId, JsonHandler success, TextHandler error);
    void getAirPortCompanyListWithAirPortId(const Id& airPortId, const Id& terId, JsonHandler success,
                                            TextHandler error);
    void getTrafficListWithAirPortId(const Id& airPortId, const Id& terId, JsonHandler success, TextHandler error);
    void getTrafficWithAirPortId(const Id& airPortId, const Id& terId, const Id& trafficTypeId, JsonHandler success,
                                 TextHandler error);
    void getTrafficDetailWithTrafficId(const Id& trafficId, JsonHandler success, TextHandler error);
    void getAirPortPhoneWithAirPortId(const Id& airPortId, JsonHandler success, TextHandler error);

    // The payload under `key` of a reply, or the reply's description; null payload when missing.
    static void readEnvelope(const nlohmann::json& reply, const std::string& key, bool phoneList,
                             const JsonHandler& success, const TextHandler& error);
};
