#include "classes/travel/TRLocalPushService.h"

#include <algorithm>

#include "classes/common/StringUtil.h"
#include "classes/common/Url.h"
#include "classes/travel/TRThingInfo.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/Application.h"

namespace {
std::string unescaped(const std::string& url) { return Url::urlDecodeString(url).value_or(url); }

bool isAdFor(const ui::LocalNotification& n, const std::string& address) {
    auto it = n.userInfo.find("adUrl");
    return it != n.userInfo.end() && it->is_string() && it->get<std::string>() == address;
}
} // namespace

void TRLocalPushService::countIconNumber() {
    auto& app = ui::Application::shared();
    auto scheduled = app.scheduledLocalNotifications();
    std::stable_sort(scheduled.begin(), scheduled.end(),
                     [](const auto& a, const auto& b) { return a.fireDate < b.fireDate; });
    const int badge = app.applicationIconBadgeNumber();
    int index = 0;
    for (auto& n : scheduled) n.applicationIconBadgeNumber = index++ + badge + 1;
    app.replaceAllLocalNotifications(std::move(scheduled));
}

namespace {
constexpr const char* kThingKeyPrefix = "TravelLocalPush_";
// The advance codes in the order they are scheduled, then the remind time itself.
struct ReminderCode {
    char code;
    int secondsBefore;
    const char* suffix;
};
constexpr ReminderCode kReminderCodes[] = {
    {'1', 900, "15"}, {'2', 1800, "30"}, {'3', 3600, "60"}, {'4', 86400, "1440"}, {'0', 0, "00"}};
} // namespace

void TRLocalPushService::startLocalPush(foundation::WallTime date, const std::string& itemID,
                                        const std::string& content) {
    ui::LocalNotification n;
    n.fireDate = date;
    n.timeZone = "local";
    n.alertBody = content;
    n.soundName = "default";
    n.userInfo = {{std::string(kThingKeyPrefix) + itemID, itemID}};
    ui::Application::shared().scheduleLocalNotification(n);
    countIconNumber();
}

void TRLocalPushService::startPushWith(const TRThingInfo& thing) {
    // Without a stored id every such thing would share the keys of "thing 0".
    if (!thing.remind_status || thing.ID <= 0) return;
    const std::string remindDate = thing.remind_date.value_or("");
    const std::string body = remindDate + "\n" + thing.item_name.value_or("");
    auto remind = StringUtil::formatterStringToDate(remindDate, "yyyy-MM-dd HH:mm");
    if (!remind) return;
    const std::string codes = thing.before_date.value_or("");
    for (const auto& c : kReminderCodes) {
        if (codes.find(c.code) == std::string::npos) continue;
        auto fire = std::chrono::time_point_cast<std::chrono::seconds>(*remind - std::chrono::seconds(c.secondsBefore));
        if (isExpiredDate(fire)) continue;
        startLocalPush(fire, std::to_string(thing.ID) + "_" + c.suffix, body);
    }
}

void TRLocalPushService::stopLocalPush(const TRThingInfo& thing) {
    const std::string prefix = std::string(kThingKeyPrefix) + std::to_string(thing.ID) + "_";
    auto& app = ui::Application::shared();
    auto scheduled = app.scheduledLocalNotifications();
    std::erase_if(scheduled, [&](const ui::LocalNotification& n) {
        if (!n.userInfo.is_object()) return false;
        for (auto it = n.userInfo.begin(); it != n.userInfo.end(); ++it)
            if (it.key().rfind(prefix, 0) == 0) return true;
        return false;
    });
    app.replaceAllLocalNotifications(std::move(scheduled));
    countIconNumber();
}

void TRLocalPushService::cleanAllLocalPush() {
    auto& app = ui::Application::shared();
    app.cancelAllLocalNotifications();
    app.setApplicationIconBadgeNumber(0);
}

bool TRLocalPushService::isExpiredStr(const std::string& text) {
    return isExpiredDate(StringUtil::formatterStringToDate(text, "yyyy-MM-dd HH:mm"));
}

bool TRLocalPushService::hasLocalPushWithUrl(const std::string& url) {
    const std::string address = unescaped(url);
    for (const auto& n : ui::Application::shared().scheduledLocalNotifications())
        if (isAdFor(n, address)) return true;
    return false;
}

bool TRLocalPushService::isExpiredDate(const std::optional<foundation::WallTime>& date) {
    return date && *date <= foundation::Clock::current().wallNow();
}

void TRLocalPushService::startLocalPushWithDate(foundation::WallTime date, const std::string& content,
                                                const std::string& adUrl, const std::string& webViewTitle,
                                                const std::string& webShareContent, bool isAct, bool isShare) {
    ui::LocalNotification n;
    n.fireDate = date;
    n.timeZone = "local";
    n.alertBody = content;
    n.soundName = "default";
    n.userInfo = {{"isAdPush", "1"},
                  {"adUrl", unescaped(adUrl)},
                  {"title", webViewTitle},
                  {"shareContent", webShareContent},
                  {"isShare", isShare ? 1 : 0},
                  {"isAct", isAct ? 1 : 0},
                  {"pushDate", std::chrono::duration_cast<std::chrono::seconds>(date.time_since_epoch()).count()}};
    ui::Application::shared().scheduleLocalNotification(n);
    foundation::Dispatch::after(0.1, [] { countIconNumber(); });
}

void TRLocalPushService::stopAdLocalPush(const std::string& url) {
    if (!hasLocalPushWithUrl(url)) return;
    const std::string address = unescaped(url);
    auto& app = ui::Application::shared();
    for (const auto& n : app.scheduledLocalNotifications())
        if (isAdFor(n, address)) app.cancelLocalNotification(n);
    countIconNumber();
}
