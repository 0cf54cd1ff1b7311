/*
 * Fetches the cloud command over HTTP and turns the reply body into a CloudCommand, with the
 * parsing kept apart from the request so that a body can also be read on its own.
 */
#include "classes/shell/version/UpdateService.h"

#include "classes/common/HttpRequest.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/NamedException.h"
#include "classes/common/ReplyExamination.h"
#include "classes/common/SharedInstance.h"
#include "classes/common/Url.h"

namespace {
SharedInstance<UpdateService> gUpdateService;
} // namespace

std::shared_ptr<UpdateService> UpdateService::getInstance() { return gUpdateService.get(); }

CloudCommand UpdateService::checkVersion() {
    HttpRequest request(Url::appendToTovane3GRootUrl(kPath));
    return commandFromBody(request.doRequest());
}

CloudCommand UpdateService::commandFromBody(const std::optional<std::string>& body) {
    auto unreadable = [] { return NamedException("JSONException", localized("trip_flights_application_01003", "其他异常")); };
    if (!body || body->empty()) throw unreadable();
    const auto root = parseReplyBody(*body);
    if (!root || !root->is_structured()) return {};
    // An empty array counts as a reply without a command, while an array with elements, such as
    // [1], cannot be built into one and raises.
    if (root->is_array()) {
        if (root->empty()) return {};
        throw unreadable();
    }
    return CloudCommand::initWithDictionary(*root);
}
