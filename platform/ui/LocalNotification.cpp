#include "platform/ui/LocalNotification.h"

namespace ui {

nlohmann::json LocalNotification::toJson() const {
    using namespace std::chrono;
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

LocalNotification LocalNotification::fromJson(const nlohmann::json& j) {
    using namespace std::chrono;
    LocalNotification n;
    n.identifier = j.value("identifier", "");
    n.fireDate = foundation::WallTime(duration_cast<foundation::WallTime::duration>(
        milliseconds(j.value("fireDate", static_cast<long long>(0)))));
    n.timeZone = j.value("timeZone", "");
    n.alertBody = j.value("alertBody", "");
    n.alertAction = j.value("alertAction", "");
    n.soundName = j.value("soundName", "");
    n.applicationIconBadgeNumber = j.value("badge", 0);
    n.repeatInterval = static_cast<RepeatInterval>(j.value("repeatInterval", 0));
    n.userInfo = j.contains("userInfo") ? j["userInfo"] : nlohmann::json::object();
    return n;
}

} // namespace ui
