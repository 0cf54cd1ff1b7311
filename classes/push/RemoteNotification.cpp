/*
 * Walks a payload down to its alert dictionary and copies out two texts, each absent on its own
 * when its entry is.
 */
#include "classes/push/RemoteNotification.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/Values.h"

namespace {
std::optional<std::string> alertText(const nlohmann::json& alert, const char* key) {
    const auto& v = foundation::values::field(alert, key);
    // A null entry stays absent rather than being turned into a text.
    if (v.is_null()) return std::nullopt;
    return foundation::values::stringValue(v);
}
} // namespace

RemoteNotification RemoteNotification::assembleNotification(const nlohmann::json& payload) {
    RemoteNotification n;
    const auto& alert = foundation::values::field(foundation::values::field(payload, "aps"), "alert");
    if (!alert.is_object()) return n;
    n.notification = alertText(alert, "body");
    n.msgId = alertText(alert, "msgId");
    return n;
}
