/*
 * Both calls pass their argument to the accessor and treat a missing or empty body as a quiet
 * non-answer before parsing. A body with content goes through one shared check, which throws
 * unless it is a JSON object with an accepted status; only after that does a method report success
 * or pick out its list.
 */
#include "classes/push/FlightPushService.h"

#include "classes/common/InternationalUtil.h"
#include "classes/common/NamedException.h"
#include "classes/common/ReplyExamination.h"
#include "classes/common/SharedInstance.h"
#include "platform/foundation/Values.h"

namespace {
SharedInstance<FlightPushService> gFlightPushService;

using nlohmann::json;
using foundation::values::field;
using foundation::values::stringValue;

// The accepted reply, or the refusal raised.
json pushAccepted(const std::string& body) {
    auto reply = parseReplyBody(body);
    if (!reply || !reply->is_object())
        throw NamedException("", localized("trip_taxi_controller_BookTaxi_04005", "网络连接异常,请稍后再试!"));
    const std::string status = stringValue(field(*reply, "statusCode"));
    // Only an exact "Y" passes; any other status text becomes the name of the exception.
    if (status != "Y") throw NamedException(status, stringValue(field(*reply, "statusDescription")));
    return std::move(*reply);
}
} // namespace

std::shared_ptr<FlightPushService> FlightPushService::getInstance() { return gFlightPushService.get(); }

FlightPushService::FlightPushService() : pushAccesser(FlightPushAccesser::getInstance()) {}

bool FlightPushService::saveDeviceTokenInfo(const SaveDeviceTokenArg& arg) {
    const auto body = pushAccesser->saveDeviceTokenInfo(arg);
    if (!body || body->empty()) return false;
    // Called for its throw on a refusal; the reply itself is not needed.
    pushAccepted(*body);
    return true;
}

std::optional<std::vector<json>> FlightPushService::recordReadNotificationInfo(const ReadNotifactionArg& arg) {
    const auto body = pushAccesser->recordReadNotificationInfo(arg);
    if (!body || body->empty()) return std::nullopt;
    const json reply = pushAccepted(*body);
    const auto& list = field(reply, "unReadMsgList");
    // No array gives nothing, while an empty array gives an empty vector, so callers can tell them
    // apart.
    if (!list.is_array()) return std::nullopt;
    return std::vector<json>(list.begin(), list.end());
}
