/*
 * Checks how a travel thing's date and its dash-separated codes become local notifications, with
 * the time zone and the wall clock pinned so that the expected times are fixed. Things are built
 * in memory and handed to TRLocalPushService, and the results are read back from the shared
 * ui::Application, whose list of notifications is the state the steps have in common. That list
 * outlives a single call, so a check on its whole content needs it cleared first.
 */
#include <gtest/gtest.h>

#include "classes/common/StringUtil.h"
#include "classes/travel/TRLocalPushService.h"
#include "classes/travel/TRThingInfo.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Locale.h"
#include "platform/ui/Application.h"
#include "tests/classes/travel/TravelApp.h"

namespace {

using traveltest::at;
using traveltest::local;

TRThingInfo remindedThing(int id, const std::string& when, const std::string& codes) {
    TRThingInfo t;
    t.ID = id;
    t.item_name = "带好护照";
    t.remind_status = true;
    t.remind_date = when;
    t.before_date = codes;
    return t;
}

// The thing reminders scheduled now: "key at local time", in fire order.
std::vector<std::string> scheduled() {
    // Sorting makes the result independent of the order in which the application lists its
    // notifications. The first userInfo key is read unchecked, so a notification without one must
    // not get here.
    auto list = ui::Application::shared().scheduledLocalNotifications();
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.fireDate < b.fireDate; });
    std::vector<std::string> out;
    for (const auto& n : list) out.push_back(n.userInfo.begin().key() + " at " + local(n.fireDate));
    return out;
}

class TravelReminders : public ::testing::Test {
protected:
    void SetUp() override {
        foundation::Locale::setTimeZoneId("Asia/Shanghai");
        clock.setWallNow(at("2026-12-15 10:00"));
    }
    void TearDown() override {
        ui::Application::tearDown();
        foundation::Locale::setTimeZoneId("");
    }
    // A member rather than a local of SetUp, so that it is still alive while the test body runs.
    foundation::ScopedManualClock clock;
};

TEST_F(TravelReminders, CodesGiveTheRemindersStillAhead) {
    struct Case {
        std::string when, codes;
        int id;
        bool on;
        std::vector<std::string> expected;
    };
    // Code 1 means 15 minutes ahead and 3 means 60, so 09:00 with "1-3" gives 08:45 and 08:00.
    // With the clock at 10:00, a 10:20 thing keeps its 10:05 reminder, while the one for code 2
    // would already be past.
    const std::vector<Case> cases = {
        {"2026-12-16 09:00", "1-3", 7, true,
         {"TravelLocalPush_7_60 at 2026-12-16 08:00", "TravelLocalPush_7_15 at 2026-12-16 08:45"}},
        {"2026-12-16 09:00", "0", 7, true, {"TravelLocalPush_7_00 at 2026-12-16 09:00"}},
        {"2026-12-15 10:20", "1-2", 7, true, {"TravelLocalPush_7_15 at 2026-12-15 10:05"}},
        {"2026-12-17 10:00", "1-2-3-4", 3, true,
         {"TravelLocalPush_3_1440 at 2026-12-16 10:00", "TravelLocalPush_3_60 at 2026-12-17 09:00",
          "TravelLocalPush_3_30 at 2026-12-17 09:30", "TravelLocalPush_3_15 at 2026-12-17 09:45"}},
        {"2026-12-15 09:00", "0", 7, true, {}},  // the moment has passed
        {"2026-12-16 09:00", "1", 7, false, {}}, // the reminder is off
        {"2026-12-16 09:00", "1", 0, true, {}},  // the store gave the thing no id
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when + " " + c.codes);
        ui::Application::shared().cancelAllLocalNotifications();
        auto thing = remindedThing(c.id, c.when, c.codes);
        thing.remind_status = c.on;
        TRLocalPushService::startPushWith(thing);
        EXPECT_EQ(scheduled(), c.expected);
        for (const auto& n : ui::Application::shared().scheduledLocalNotifications())
            EXPECT_EQ(n.alertBody, c.when + "\n带好护照");
    }
}

// The ids 1, 12 and 100 share their first digit: stopping thing 1 by the bare prefix
// "TravelLocalPush_1" would take the other two along.
TEST_F(TravelReminders, StoppingOneThingKeepsTheOthersAndBadgesCountInFireOrder) {
    TRLocalPushService::startPushWith(remindedThing(100, "2026-12-15 12:00", "0"));
    TRLocalPushService::startPushWith(remindedThing(12, "2026-12-15 11:00", "0"));
    TRLocalPushService::startPushWith(remindedThing(1, "2026-12-15 13:00", "1-3"));
    ui::Application::shared().setApplicationIconBadgeNumber(0);
    TRLocalPushService::countIconNumber();
    auto list = ui::Application::shared().scheduledLocalNotifications();
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.fireDate < b.fireDate; });
    // Three things give four notifications, as 13:00 with "1-3" yields 12:00 and 12:45. The loop
    // below indexes four entries, so a wrong size must end the test here.
    ASSERT_EQ(list.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(list[i].applicationIconBadgeNumber, i + 1);

    // Date and codes are empty, so the id alone has to find both reminders.
    TRLocalPushService::stopLocalPush(remindedThing(1, "", ""));
    EXPECT_EQ(scheduled(), (std::vector<std::string>{"TravelLocalPush_12_00 at 2026-12-15 11:00",
                                                     "TravelLocalPush_100_00 at 2026-12-15 12:00"}));
    // The clock stands at exactly 10:00: the current minute already counts as expired, the next
    // does not.
    EXPECT_TRUE(TRLocalPushService::isExpiredStr("2026-12-15 10:00"));
    EXPECT_FALSE(TRLocalPushService::isExpiredStr("2026-12-15 10:01"));
}

} // namespace
