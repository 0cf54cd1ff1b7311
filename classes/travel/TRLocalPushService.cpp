#include "classes/travel/TRLocalPushService.h"

#include <algorithm>

#include "classes/common/Url.h"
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
    for (auto n : scheduled) {
        app.cancelLocalNotification(n);
        n.applicationIconBadgeNumber = index++ + badge + 1;
        app.scheduleLocalNotification(n);
    }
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
