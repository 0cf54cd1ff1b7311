/*
 * Sits between the screens and AirPortHelpHttpRequest and reduces each reply to a payload or an
 * error text. Every getter names the key its payload lies under and wraps the caller's success
 * handler with envelope, which passes the parsed reply to readEnvelope. The caller's error handler
 * is used on two routes: the request calls it when no usable reply arrives, and readEnvelope calls
 * it when the reply reports a failure. The service itself holds no state.
 */
#include "classes/services/airport/AirPortHelpService.h"

#include <memory>

#include "platform/foundation/Values.h"

namespace {
using JsonHandler = AirPortHelpService::JsonHandler;

// The returned handler owns copies of the key and both callbacks, because it runs after the getter
// has returned.
JsonHandler envelope(const std::string& key, bool phoneList, JsonHandler success, AirPortHelpService::TextHandler error) {
    return [key, phoneList, success, error](const nlohmann::json& reply) {
        AirPortHelpService::readEnvelope(reply, key, phoneList, success, error);
    };
}

// A new request for each call. The service keeps no reference to it once the call is made.
std::shared_ptr<AirPortHelpHttpRequest> airPortRequest() { return std::make_shared<AirPortHelpHttpRequest>(); }
} // namespace

void AirPortHelpService::readEnvelope(const nlohmann::json& reply, const std::string& key, bool phoneList,
                                      const JsonHandler& success, const TextHandler& error) {
    using foundation::values::field;
    const auto& payload = field(reply, key);
    // With "ifSuccess" "N" and one number in the list, a telephone reply succeeds, while the same
    // reply read with phoneList false fails. An empty telephone list still needs the "Y". A "Y"
    // without a payload succeeds with null, so success handlers have to check what they get.
    const bool ok = foundation::values::stringValue(field(reply, "ifSuccess")) == "Y" ||
                    (phoneList && payload.is_array() && !payload.empty());
    if (ok) {
        if (success) success(payload);
        return;
    }
    if (error) error(foundation::values::stringValue(field(reply, "description")));
}

void AirPortHelpService::getAirPortListWithsuccess(JsonHandler success, TextHandler error) {
    // success is moved, but error is copied because it is needed twice in one call. The order in
    // which arguments are evaluated is not fixed, so a move could leave the other use empty.
    airPortRequest()->getAirPortListWithsuccess(envelope("airportDic", false, std::move(success), error), error);
}

void AirPortHelpService::getAirPortCompanyWithAirPortId(const Id& airPortId, JsonHandler success, TextHandler error) {
    airPortRequest()->getAirPortCompanyWithAirPortId(airPortId, envelope("terminalList", false, std::move(success), error),
                                                     error);
}

void AirPortHelpService::getAirPortCompanyListWithAirPortId(const Id& airPortId, const Id& terId, JsonHandler success,
                                                            TextHandler error) {
    airPortRequest()->getAirPortCompanyListWithAirPortId(
        airPortId, terId, envelope("innerAirLineList", false, std::move(success), error), error);
}

void AirPortHelpService::getTrafficListWithAirPortId(const Id& airPortId, const Id& terId, JsonHandler success,
                                                     TextHandler error) {
    airPortRequest()->toGetTrafficListWithAirPortId(airPortId, terId,
                                                    envelope("trafficList", false, std::move(success), error), error);
}

void AirPortHelpService::getTrafficWithAirPortId(const Id& airPortId, const Id& terId, const Id& trafficTypeId,
                                                 JsonHandler success, TextHandler error) {
    // Reads the same key as the getter above, though the request goes to a different path.
    airPortRequest()->toGetTrafficWithAirPortId(airPortId, terId, trafficTypeId,
                                                envelope("trafficList", false, std::move(success), error), error);
}

void AirPortHelpService::getTrafficDetailWithTrafficId(const Id& trafficId, JsonHandler success, TextHandler error) {
    airPortRequest()->getTrafficDetailWithTrafficId(trafficId, envelope("traffic", false, std::move(success), error),
                                                    error);
}

void AirPortHelpService::getAirPortPhoneWithAirPortId(const Id& airPortId, JsonHandler success, TextHandler error) {
    airPortRequest()->getAirPortPhoneWithAirPortId(airPortId, envelope("phoneList", true, std::move(success), error),
                                                   error);
}
