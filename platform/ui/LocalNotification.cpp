/*
 * Converts a notification to a JSON object and back. Reading goes through helpers that report a
 * field of the wrong type, and one such field makes fromJson return nothing instead of a
 * half-filled value. The field names must match on both sides, since a misspelt one reads as
 * absent without any error.
 */
#include "platform/ui/LocalNotification.h"

#include <climits>

namespace ui {

nlohmann::json LocalNotification::toJson() const {
    using namespace std::chrono;
    // The date is cut to whole milliseconds. The interval is stored as its number, so reordering
    // RepeatInterval would change the meaning of stored entries.
    return {{"identifier", identifier},
            {"fireDate", duration_cast<milliseconds>(fireDate.time_since_epoch()).count()},
            {"timeZone", timeZone},
            {"alertBody", alertBody},
            {"alertAction", alertAction},
            {"soundName", soundName},
            {"badge", applicationIconBadgeNumber},
            {"repeatInterval", static_cast<int>(repeatInterval)},
            {"userInfo", userInfo}};
}

namespace {
// Absent fields keep the default; a present field of another type makes the whole entry bad.
bool readText(const nlohmann::json& j, const char* key, std::string& out) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

bool readInteger(const nlohmann::json& j, const char* key, long long lo, long long hi, long long& out) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    // A number written with a fraction, even 3.0, is held as floating point and is refused.
    if (!it->is_number_integer()) return false;
    // A huge unsigned value could turn negative when read as long long, so it becomes hi + 1,
    // which the range check refuses. This needs hi to be below the largest long long.
    const long long v = it->is_number_unsigned() && it->get<unsigned long long>() > static_cast<unsigned long long>(hi)
                            ? hi + 1
                            : it->get<long long>();
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}
} // namespace

std::optional<LocalNotification> LocalNotification::fromJson(const nlohmann::json& j) {
    if (!j.is_object()) return std::nullopt;
    LocalNotification n;
    // Wide types let the range be checked before narrowing; the zeros are what absent fields leave
    // behind.
    long long badge = 0, repeat = 0;
    if (!readText(j, "identifier", n.identifier) || !readText(j, "timeZone", n.timeZone) ||
        !readText(j, "alertBody", n.alertBody) || !readText(j, "alertAction", n.alertAction) ||
        !readText(j, "soundName", n.soundName) ||
        !readInteger(j, "badge", INT_MIN, INT_MAX, badge) ||
        !readInteger(j, "repeatInterval", 0, static_cast<long long>(RepeatInterval::Year), repeat))
        return std::nullopt;
    if (auto fire = j.find("fireDate"); fire != j.end()) {
        // Unlike the integer fields, the date may have a fraction.
        if (!fire->is_number()) return std::nullopt;
        n.fireDate = foundation::wallTimeFromMilliseconds(fire->get<double>());
    } else {
        n.fireDate = foundation::wallTimeFromMilliseconds(0);
    }
    if (auto info = j.find("userInfo"); info != j.end()) {
        if (!info->is_object()) return std::nullopt;
        n.userInfo = *info;
    }
    n.applicationIconBadgeNumber = static_cast<int>(badge);
    // The range check above limits the number to None through Year, so the cast gives a listed
    // member.
    n.repeatInterval = static_cast<RepeatInterval>(repeat);
    return n;
}

} // namespace ui
