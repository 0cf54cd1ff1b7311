/*
 * Posts two push-related records to the host, a device token and a read message, and returns the
 * reply to the caller directly. Both go through pushSend, so they build the address and report
 * failures in the same way.
 */
#include "classes/push/FlightPushAccesser.h"

#include "classes/common/HttpRequest.h"
#include "classes/common/NamedException.h"
#include "classes/common/SharedInstance.h"
#include "classes/common/Url.h"

namespace {
SharedInstance<FlightPushAccesser> gFlightPushAccesser;

// Rethrows any standard exception as a NamedException that carries the calling method's name and
// the first error's text, so a caller can tell which request failed.
std::optional<std::string> pushSend(const char* path, const HttpRequest::Params& fields, const char* name) {
    try {
        // Built inside the try, so a failure while the request is prepared is reported in the same
        // way as one while it is sent.
        HttpRequest request(Url::appendToTovane3GRootUrl(path), fields);
        return request.doRequest();
    } catch (const std::exception& e) {
        throw NamedException(name, e.what());
    }
}
} // namespace

std::shared_ptr<FlightPushAccesser> FlightPushAccesser::getInstance() { return gFlightPushAccesser.get(); }

std::optional<std::string> FlightPushAccesser::saveDeviceTokenInfo(const SaveDeviceTokenArg& arg) {
    // An absent value is sent as an empty string, so both fields are in the request either way.
    return pushSend(kSavePath, {{"deviceToken", arg.deviceToken.value_or("")}, {"clientCode", arg.clientCode.value_or("")}},
                    "FlightPushAccesser|saveDeviceTokenInfo:");
}

std::optional<std::string> FlightPushAccesser::recordReadNotificationInfo(const ReadNotifactionArg& arg) {
    return pushSend(kReadPath, {{"deviceToken", arg.deviceToken.value_or("")}, {"msgId", arg.msgId.value_or("")}},
                    "FlightPushAccesser|recordReadNotificationInfo:");
}
