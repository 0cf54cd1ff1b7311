/*
 * Schedules, matches and removes local notifications of two kinds that share the application's one
 * list: reminders of checklist things, known by a "TravelLocalPush_" key, and reminders of web
 * pages, known by their "adUrl". Removing and matching read the whole list, edit a copy and write
 * it back, so a notification left out of the copy is lost. countIconNumber then gives the waiting
 * notifications rising badge numbers. The page functions undo a change that did not reach the
 * store, while matchStoredThings brings the thing reminders back in line with the database.
 */
#include "classes/travel/TRLocalPushService.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>

#include "classes/common/StringUtil.h"
#include "classes/common/Url.h"
#include "classes/travel/TRSQLiteService.h"
#include "classes/travel/TRThingInfo.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/Application.h"

namespace {
// A text that cannot be decoded is used as it is. Storing and searching both go through here, so
// addresses are compared in the same form.
std::string unescaped(const std::string& url) { return Url::urlDecodeString(url).value_or(url); }

bool isAdFor(const ui::LocalNotification& n, const std::string& address) {
    auto it = n.userInfo.find("adUrl");
    return it != n.userInfo.end() && it->is_string() && it->get<std::string>() == address;
}

// Whether the last change reached the store; one that did not is undone (its write fails too,
// leaving the file as it was), so that this run fires what the next start will have.
bool storedElseUndone(std::vector<ui::LocalNotification> before) {
    auto& app = ui::Application::shared();
    if (app.localNotificationsStored()) return true;
    app.replaceAllLocalNotifications(std::move(before));
    return false;
}
} // namespace

// The numbers continue from the badge now shown: with a badge of 2 and three notifications
// waiting, they get 3, 4 and 5 in order of fire date. The stable sort keeps the given order among
// equal dates. An added or removed notification can shift the others, so the whole list is
// renumbered and written back.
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
// The suffix ends the notification's key and gives the advance in minutes, 900 seconds being "15";
// it keeps the reminders of one thing apart.
constexpr ReminderCode kReminderCodes[] = {
    {'1', 900, "15"}, {'2', 1800, "30"}, {'3', 3600, "60"}, {'4', 86400, "1440"}, {'0', 0, "00"}};

// One thing reminder as startLocalPush schedules it.
ui::LocalNotification thingReminder(foundation::WallTime date, const std::string& itemID, const std::string& content) {
    ui::LocalNotification n;
    n.fireDate = date;
    n.timeZone = "local";
    n.alertBody = content;
    n.soundName = "default";
    n.userInfo = {{std::string(kThingKeyPrefix) + itemID, itemID}};
    return n;
}

// The reminders of the thing's chosen codes that are still ahead, or nothing when its remind
// date cannot be read.
std::optional<std::vector<ui::LocalNotification>> remindersOf(const TRThingInfo& thing) {
    const std::string remindDate = thing.remind_date.value_or("");
    auto remind = StringUtil::formatterStringToDate(remindDate, "yyyy-MM-dd HH:mm");
    if (!remind) return std::nullopt;
    const std::string body = remindDate + "\n" + thing.item_name.value_or("");
    const std::string codes = thing.before_date.value_or("");
    std::vector<ui::LocalNotification> out;
    // With a remind time of 09:00 and the codes "31", reminders come out for 08:45 and 08:00, in
    // table order whatever the order of the codes. At 08:30 only the one for 08:45 is still ahead.
    for (const auto& c : kReminderCodes) {
        if (codes.find(c.code) == std::string::npos) continue;
        auto fire = std::chrono::time_point_cast<std::chrono::seconds>(*remind - std::chrono::seconds(c.secondsBefore));
        if (TRLocalPushService::isExpiredDate(fire)) continue;
        out.push_back(thingReminder(fire, std::to_string(thing.ID) + "_" + c.suffix, body));
    }
    return out;
}

// The thing id of a thing reminder's key, or nothing for any other notification.
std::optional<int> thingIdOf(const ui::LocalNotification& n) {
    if (!n.userInfo.is_object()) return std::nullopt;
    const std::string prefix = kThingKeyPrefix;
    for (auto it = n.userInfo.begin(); it != n.userInfo.end(); ++it) {
        if (it.key().rfind(prefix, 0) != 0) continue;
        int id = 0;
        const char* first = it.key().c_str() + prefix.size();
        // "TravelLocalPush_12_15" gives 12. Digits must follow the prefix and an underscore must
        // end them, so "TravelLocalPush_12" alone, or a number too large for an int, gives no id.
        const auto [end, ec] = std::from_chars(first, it.key().c_str() + it.key().size(), id);
        if (ec == std::errc() && end != first && *end == '_') return id;
    }
    return std::nullopt;
}

// What decides whether two thing reminders are the same.
auto sameReminder(const ui::LocalNotification& n) { return std::tie(n.fireDate, n.alertBody, n.userInfo); }
} // namespace

void TRLocalPushService::startLocalPush(foundation::WallTime date, const std::string& itemID,
                                        const std::string& content) {
    ui::Application::shared().scheduleLocalNotification(thingReminder(date, itemID, content));
    countIconNumber();
}

void TRLocalPushService::startPushWith(const TRThingInfo& thing) {
    // Without a stored id every such thing would share the keys of "thing 0".
    if (!thing.remind_status || thing.ID <= 0) return;
    const auto reminders = remindersOf(thing);
    if (!reminders) return;
    for (const auto& n : *reminders) {
        ui::Application::shared().scheduleLocalNotification(n);
        countIconNumber();
    }
}

bool TRLocalPushService::matchStoredThings() {
    std::error_code ec;
    // No value stands for a database that could not be read, an empty list for one without
    // reminded things. The first leaves the schedule alone, while the second lets the thing
    // reminders be removed.
    std::optional<TRSQLiteService::Things> things;
    // A device that never opened the checklists gets no store from this.
    if (std::filesystem::exists(TRSQLiteOperate::filePath(), ec)) things = TRSQLiteService::inquireRemindedThings();
    else if (!ec) things.emplace();
    if (!things) return false; // unreadable: what is scheduled stays as it is
    // A thing whose reminder times have all passed still gets an entry here, with an empty list,
    // so its id counts as known below.
    std::map<int, std::vector<ui::LocalNotification>> expected;
    std::set<int> unreadable;
    for (const auto& thing : *things) {
        if (thing->ID <= 0) continue;
        if (auto reminders = remindersOf(*thing)) expected[thing->ID] = std::move(*reminders);
        else unreadable.insert(thing->ID); // written under another key: its reminders are kept
    }
    auto& app = ui::Application::shared();
    std::vector<ui::LocalNotification> kept;
    std::map<int, std::vector<ui::LocalNotification>> ahead;
    bool changed = false;
    for (const auto& n : app.scheduledLocalNotifications()) {
        const auto id = thingIdOf(n);
        // The order of the tests matters. A reminder that is due must be set aside before the
        // comparison, because remindersOf leaves out past times and the reminder would otherwise
        // count as a difference and be dropped.
        if (!id || unreadable.count(*id)) kept.push_back(n);
        else if (!expected.count(*id)) changed = true; // its thing is gone, finished or unreminded
        else if (isExpiredDate(n.fireDate)) kept.push_back(n); // due now: it fires as the start goes on
        else ahead[*id].push_back(n);
    }
    for (auto& [id, reminders] : expected) {
        auto& scheduled = ahead[id];
        // Sorting both lists by the same key makes the comparison independent of the order of
        // scheduling. Badge numbers are not part of the key, as countIconNumber rewrites them.
        auto inOrder = [](const auto& a, const auto& b) { return sameReminder(a) < sameReminder(b); };
        std::sort(reminders.begin(), reminders.end(), inOrder);
        std::sort(scheduled.begin(), scheduled.end(), inOrder);
        const bool same = std::equal(reminders.begin(), reminders.end(), scheduled.begin(), scheduled.end(),
                                     [](const auto& a, const auto& b) { return sameReminder(a) == sameReminder(b); });
        if (same) {
            kept.insert(kept.end(), scheduled.begin(), scheduled.end());
            continue;
        }
        changed = true;
        kept.insert(kept.end(), reminders.begin(), reminders.end());
    }
    if (!changed) return true;
    app.replaceAllLocalNotifications(std::move(kept));
    countIconNumber();
    return app.localNotificationsStored();
}

void TRLocalPushService::stopLocalPush(const TRThingInfo& thing) {
    auto& app = ui::Application::shared();
    auto scheduled = app.scheduledLocalNotifications();
    // The parsed id is compared whole, so stopping thing 1 leaves the reminders of thing 12; a
    // notification without a thing id never matches.
    std::erase_if(scheduled, [&](const ui::LocalNotification& n) { return thingIdOf(n) == thing.ID; });
    app.replaceAllLocalNotifications(std::move(scheduled));
    countIconNumber();
}

void TRLocalPushService::cleanAllLocalPush() {
    // Page reminders go too, and with the list empty there is nothing to renumber.
    auto& app = ui::Application::shared();
    app.cancelAllLocalNotifications();
    app.setApplicationIconBadgeNumber(0);
}

bool TRLocalPushService::isExpiredStr(const std::string& text) {
    // Text that cannot be read as a date counts as not expired, because isExpiredDate answers
    // false for a missing date.
    return isExpiredDate(StringUtil::formatterStringToDate(text, "yyyy-MM-dd HH:mm"));
}

bool TRLocalPushService::hasLocalPushWithUrl(const std::string& url) {
    const std::string address = unescaped(url);
    for (const auto& n : ui::Application::shared().scheduledLocalNotifications())
        if (isAdFor(n, address)) return true;
    return false;
}

bool TRLocalPushService::isExpiredDate(const std::optional<foundation::WallTime>& date) {
    // A date equal to the present moment is already expired.
    return date && *date <= foundation::Clock::current().wallNow();
}

bool TRLocalPushService::startLocalPushWithDate(foundation::WallTime date, const std::string& content,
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
    auto& app = ui::Application::shared();
    // The copy must be taken before scheduling, since storedElseUndone puts this list back when
    // the change does not reach the store.
    auto before = app.scheduledLocalNotifications();
    app.scheduleLocalNotification(n);
    if (!storedElseUndone(std::move(before))) return false;
    // The answer returned tells of the reminder's own storing; the renumbering follows 0.1 seconds
    // later.
    foundation::Dispatch::after(0.1, [] { countIconNumber(); });
    return true;
}

bool TRLocalPushService::stopAdLocalPush(const std::string& url) {
    // A page without a reminder counts as success, and nothing is written.
    if (!hasLocalPushWithUrl(url)) return true;
    const std::string address = unescaped(url);
    auto& app = ui::Application::shared();
    auto before = app.scheduledLocalNotifications();
    auto kept = before;
    std::erase_if(kept, [&](const ui::LocalNotification& n) { return isAdFor(n, address); });
    // One write for every reminder of the page, so that a refusal leaves all of them.
    app.replaceAllLocalNotifications(std::move(kept));
    if (!storedElseUndone(std::move(before))) return false;
    countIconNumber();
    return true;
}
