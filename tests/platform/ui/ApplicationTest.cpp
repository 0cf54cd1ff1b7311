/*
 * Runs the shared application object through local notification scheduling, storage on disk, and
 * state, URL and push registration calls. Application::shared() hands out one object for the whole
 * process; tearDown() ends it, so the next shared() call stands for a restart and reads
 * LocalNotifications.json again. The notification tests install a manual clock first, so fire
 * dates are reached only through advance(). Because the stored list outlives both the object and a
 * test, the tests that write it empty it before they end.
 */
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/ui/Application.h"
#include "tests/support/FullDisk.h"

using namespace ui;

namespace {

// Records callbacks in the order they arrive: state changes, URLs and the push token go to log,
// notifications to received. It overrides only the plain handleOpenURL, which lets the last test
// see the fallback from the source-application entry.
struct Delegate : ApplicationDelegate {
    std::vector<std::string> log;
    std::vector<LocalNotification> received;
    bool didFinishLaunching(Application&, const nlohmann::json&) override {
        log.push_back("launch");
        return true;
    }
    void willResignActive(Application&) override { log.push_back("resign"); }
    void didEnterBackground(Application&) override { log.push_back("background"); }
    void willEnterForeground(Application&) override { log.push_back("foreground"); }
    void didBecomeActive(Application&) override { log.push_back("active"); }
    bool handleOpenURL(Application&, const std::string& url) override {
        log.push_back("url " + url);
        return true;
    }
    void didRegisterForRemoteNotifications(Application&, const std::string& token) override {
        // Only the token's length is logged, so the expectation does not depend on its content.
        log.push_back("token " + std::to_string(token.size()));
    }
    void didReceiveLocalNotification(Application&, const LocalNotification& n) override { received.push_back(n); }
};

TEST(ApplicationTest, LocalNotificationFiresOnTheClockAndSurvivesARestart) {
    foundation::ScopedManualClock clock;
    auto d = std::make_shared<Delegate>();
    Application::shared().setDelegate(d);
    LocalNotification n;
    n.fireDate = clock.wallNow() + std::chrono::minutes(10);
    n.alertBody = "行程提醒";
    n.userInfo = {{"isAdPush", "1"}};
    // The copy shares everything but date and text: it is due 70 minutes after the start, 60 after
    // the first.
    LocalNotification later = n;
    later.fireDate += std::chrono::hours(1);
    later.alertBody = "稍后";
    Application::shared().scheduleLocalNotification(n);
    Application::shared().scheduleLocalNotification(later);
    // Ten minutes are 600 seconds: at 599 nothing may have fired, and one more second reaches the
    // date exactly.
    clock.advance(599);
    EXPECT_TRUE(d->received.empty());
    clock.advance(1);
    ASSERT_EQ(d->received.size(), 1u);
    EXPECT_EQ(d->received[0].alertBody, "行程提醒");
    EXPECT_EQ(d->received[0].userInfo["isAdPush"], "1");
    EXPECT_EQ(Application::shared().scheduledLocalNotifications().size(), 1u);

    // A restart: a new application object reads what is still scheduled.
    Application::tearDown();
    // The old delegate belonged to the discarded object, so a fresh one is set and its received
    // list starts empty.
    auto d2 = std::make_shared<Delegate>();
    Application::shared().setDelegate(d2);
    ASSERT_EQ(Application::shared().scheduledLocalNotifications().size(), 1u);
    // The clock stands at 600 seconds and the second notification is due at 4200, so this step
    // lands on it exactly.
    clock.advance(3600);
    ASSERT_EQ(d2->received.size(), 1u);
    EXPECT_EQ(d2->received[0].alertBody, "稍后");
    EXPECT_TRUE(Application::shared().scheduledLocalNotifications().empty());

    // In the background it goes to the list with its badge instead.
    Application::shared().enterBackground();
    LocalNotification bg;
    bg.fireDate = clock.wallNow() + std::chrono::seconds(5);
    bg.applicationIconBadgeNumber = 3;
    Application::shared().scheduleLocalNotification(bg);
    clock.advance(5);
    // Still the one from before the move to the background: the delegate was not called for this
    // one.
    EXPECT_EQ(d2->received.size(), 1u);
    EXPECT_EQ(Application::shared().deliveredLocalNotifications().size(), 1u);
    EXPECT_EQ(Application::shared().applicationIconBadgeNumber(), 3);
}

TEST(ApplicationTest, AStoredNotificationOfTheWrongShapeIsLeftOutAtStart) {
    foundation::ScopedManualClock clock;
    struct Case {
        const char* file;
        std::vector<std::string> kept;
    };
    // A file that is no JSON list yields nothing, while inside a list each entry is judged alone.
    // In the fourth case the numeric identifier costs only its own entry and "b" stays; in the
    // fifth the text badge, the array userInfo and the repeatInterval of 99 each lose theirs, so
    // none is left.
    const Case cases[] = {
        {"[1]", {}},
        {R"({"identifier":"a"})", {}},
        {"not json", {}},
        {R"([{"identifier":5},{"identifier":"b","alertBody":"x","fireDate":4e12}])", {"b"}},
        {R"([{"identifier":"c","badge":"3"},{"identifier":"d","userInfo":[1]},{"identifier":"e","repeatInterval":99}])", {}},
        // fire dates beyond the clock's span are held at its ends, not wrapped round
        {R"([{"identifier":"far","fireDate":1e300},{"identifier":"late","fireDate":16725225600000}])", {"far", "late"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The object must be gone before the file is written: one that is already running would
        // not read the new content.
        Application::tearDown();
        const auto path = foundation::Sandbox::preferences() / "LocalNotifications.json";
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::trunc) << c.file;
        std::vector<std::string> kept;
        // The whole loop is inside the check because the first shared() call is the one that reads
        // the file.
        ASSERT_NO_THROW(for (const auto& n : Application::shared().scheduledLocalNotifications()) {
            kept.push_back(n.identifier);
            // A huge date that wrapped round into the past would fail here.
            EXPECT_GT(n.fireDate, clock.wallNow());
        });
        EXPECT_EQ(kept, c.kept);
    }
    Application::shared().cancelAllLocalNotifications();
}

// A save on a full disk keeps the reminders stored before it, and says so; the next start
// still has them.
TEST(ApplicationTest, ASaveThatCannotBeWrittenKeepsTheStoredReminders) {
    foundation::ScopedManualClock clock;
    Application::tearDown();
    LocalNotification kept;
    kept.fireDate = clock.wallNow() + std::chrono::hours(2);
    kept.alertBody = "带好护照";
    Application::shared().scheduleLocalNotification(kept);
    // The first reminder must be on disk before the disk fills, or the restart below would have
    // nothing to find.
    ASSERT_TRUE(Application::shared().localNotificationsStored());

    lanyu::testing::FullDisk full;
    ASSERT_TRUE(full.held());
    LocalNotification added = kept;
    added.alertBody = "出发";
    Application::shared().scheduleLocalNotification(added);
    // The answer is taken while the disk is still full, and space is given back before any
    // expectation can end the test.
    const bool stored = Application::shared().localNotificationsStored();
    full.end();
    EXPECT_FALSE(stored) << "said";
    EXPECT_EQ(Application::shared().scheduledLocalNotifications().size(), 2u) << "it still fires while running";

    // The restart drops the list in memory, so only what reached the file comes back: the first
    // reminder, not the second.
    Application::tearDown();
    const auto after = Application::shared().scheduledLocalNotifications();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].alertBody, "带好护照");
    Application::shared().cancelAllLocalNotifications();
    EXPECT_TRUE(Application::shared().localNotificationsStored());
}

// Something other than a readable list in the file's place neither stops nor hangs the start:
// it is kept aside, and what is scheduled next is stored.
TEST(ApplicationTest, AFolderPipeHugeOrDeepFileInPlaceOfTheRemindersIsKeptAside) {
    namespace fs = std::filesystem;
    foundation::ScopedManualClock clock;
    const auto path = foundation::Sandbox::preferences() / "LocalNotifications.json";
    // += joins the suffix to the file name without a separator, giving
    // LocalNotifications.json.damaged in the same folder.
    const auto aside = fs::path(path) += ".damaged";
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    // Each entry needs its own handling: the folder is not empty, opening a pipe for reading can
    // block with no writer, and the deep file is well-formed but nests 100000 lists. The huge file
    // is a valid empty list padded with 5 MiB of blanks, so only its being kept aside shows that
    // it was refused.
    const Case cases[] = {
        {"folder", [&] { fs::create_directories(path / "inside"); }},
        {"pipe", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"huge", [&] { std::ofstream(path) << "[" << std::string(5 * 1024 * 1024, ' ') << "]"; }},
        {"empty", [&] { std::ofstream{path}; }},
        {"deep", [&] { std::ofstream(path) << std::string(100000, '[') << std::string(100000, ']'); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Application::tearDown();
        // The previous round leaves a stored list and a kept-aside entry; either would spoil this
        // round, and remove_all also copes with a folder.
        fs::remove_all(path);
        fs::remove_all(aside);
        fs::create_directories(path.parent_path());
        c.make();
        EXPECT_TRUE(Application::shared().scheduledLocalNotifications().empty());
        // symlink_status looks at the entry itself without opening it, so a pipe kept aside cannot
        // block the test.
        EXPECT_TRUE(fs::exists(fs::symlink_status(aside))) << "kept aside";
        LocalNotification n;
        n.fireDate = clock.wallNow() + std::chrono::hours(1);
        Application::shared().scheduleLocalNotification(n);
        EXPECT_TRUE(Application::shared().localNotificationsStored());
        // A second restart shows that the reminder really reached the file, beyond what the flag
        // reports.
        Application::tearDown();
        EXPECT_EQ(Application::shared().scheduledLocalNotifications().size(), 1u);
    }
    Application::shared().cancelAllLocalNotifications();
    // Cancelling empties the list but the kept-aside entry is separate, so it is removed by hand.
    fs::remove_all(aside);
}

TEST(ApplicationTest, StatesUrlsAndRegistration) {
    auto d = std::make_shared<Delegate>();
    auto& app = Application::shared();
    app.setDelegate(d);
    app.launch();
    app.enterBackground();
    app.becomeActive();
    // launch() gives the first two entries, enterBackground() the next two and becomeActive() the
    // last two.
    EXPECT_EQ(d->log, (std::vector<std::string>{"launch", "active", "resign", "background", "foreground", "active"}));
    EXPECT_EQ(app.state(), ApplicationState::Active);

    // A scheme must be listed here to be openable, except that tel passes without it.
    app.setInstalledSchemes({"weixin"});
    EXPECT_TRUE(app.canOpenURL("tel://4000000000"));
    EXPECT_TRUE(app.canOpenURL("weixin://app/pay"));
    EXPECT_FALSE(app.canOpenURL("alipay://pay"));
    EXPECT_FALSE(app.openURL("alipay://pay"));
    EXPECT_TRUE(app.openURL("weixin://app/pay"));
    // The refused alipay URL leaves no trace; only successful opens are recorded.
    EXPECT_EQ(app.openedURLs(), std::vector<std::string>{"weixin://app/pay"});

    // The source-application entry falls back to the plain one.
    d->log.clear();
    EXPECT_TRUE(app.deliverURL("lanyu://pay?result=ok", "com.example.wallet"));
    EXPECT_EQ(d->log, std::vector<std::string>{"url lanyu://pay?result=ok"});

    app.registerForRemoteNotifications();
    // The answer comes through the main run loop, so registration is not yet in effect when the
    // call returns.
    EXPECT_FALSE(app.isRegisteredForRemoteNotifications());
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(app.isRegisteredForRemoteNotifications());
    EXPECT_EQ(d->log.back(), "token 32");

    app.requestTerminate();
    EXPECT_TRUE(app.terminateRequested());
}

} // namespace
