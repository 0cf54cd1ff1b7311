/*
 * Launches the client from prepared stored state and checks what the launch builds, registers,
 * loads and repairs. The fixture does not launch by itself, since most tests first write settings,
 * files, credentials or host replies. A test that needs several starts in one process calls
 * Application::tearDown() before each launch(), and finishStartup() before it looks at results of
 * the background loading. The two delegate subclasses wrap the start-up steps, one to record them
 * and make one fail, the other to hold one back.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <future>
#include <stdexcept>

#include "classes/account/User.h"
#include "classes/account/login/LoginEngine.h"
#include "classes/account/login/RememberedLogin.h"
#include "classes/common/CacheUtil.h"
#include "classes/common/DESEncrytion.h"
#include "classes/common/DeploymentConfig.h"
#include "classes/common/DeviceCalendar.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/monitor/LogFileUtil.h"
#include "classes/flights/search/FlightSearchDataCenter.h"
#include "classes/refdata/calendar/LunarHelper.h"
#include "classes/refdata/location/LocationNetwork.h"
#include "classes/shell/AppDelegate.h"
#include "classes/shell/CircleViewBoard.h"
#include "classes/ads/banner/Activity.h"
#include "classes/shell/home/HomeViewController.h"
#include "classes/shell/home/RootViewController.h"
#include "classes/travel/TRSQLiteService.h"
#include "platform/device/LocationSimulator.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/kit/OperationQueue.h"
#include "platform/sdk/AnalyticsStartup.h"
#include "platform/sdk/PushService.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "tests/support/MonitorTestSupport.h"
#include "tests/classes/shell/app/AppHarness.h"
#include "tests/support/SharedState.h"

namespace {

using foundation::UserDefaults;

class AppLaunchTest : public ::testing::Test {
protected:
    apptest::AppHarness h;
};

// Position of a child among its parent's subviews, counted from the back. A child that is not
// there gives the number of subviews, so the result must be compared with that number before it is
// trusted.
std::size_t indexIn(const ui::View& parent, const std::shared_ptr<ui::View>& child) {
    const auto& subs = parent.subviews();
    return static_cast<std::size_t>(std::find(subs.begin(), subs.end(), child) - subs.begin());
}

TEST_F(AppLaunchTest, LaunchBuildsTheWindowAndRegistersTheClientEverywhere) {
    auto& app = ui::Application::shared();
    app.setApplicationIconBadgeNumber(5);
    // An option that means nothing to the client, to check that the launch options reach the push
    // library unchanged.
    const nlohmann::json options = {{"someOption", 1}};
    auto d = h.launch(options);

    ASSERT_TRUE(d->window());
    EXPECT_EQ(app.keyWindow(), d->window());
    EXPECT_EQ(d->window()->rootViewController(), d->rootViewController());
    EXPECT_EQ(d->rootViewController()->nibName(), "RootViewController");
    EXPECT_FALSE(d->navController()) << "start-up leaves it unset";
    EXPECT_EQ(app.applicationIconBadgeNumber(), 0);
    EXPECT_EQ(app.statusBarStyle(), ui::StatusBarStyle::LightContent);

    auto push = sdk::PushService::record();
    // Guards the two indexed reads that follow, which would run past the end of a shorter list.
    ASSERT_GE(push.calls.size(), 2u);
    EXPECT_EQ(push.calls[0], "registerForRemoteNotificationTypes");
    EXPECT_EQ(push.calls[1], "setupWithOption");
    EXPECT_EQ(push.types, 7);
    EXPECT_EQ(push.launchOptions, options);
    // The device token arrives a loop turn after the registration. The record is then read anew,
    // because push is a copy taken before it came.
    h.driver.runUntilIdle();
    EXPECT_EQ(sdk::PushService::record().deviceTokens.size(), 1u) << "the device token reaches the push library";

    EXPECT_EQ(sdk::WeChat::registeredAppId(), DeploymentConfig::text("weChatAppId"));
    EXPECT_EQ(sdk::Weibo::registeredAppKey(), DeploymentConfig::text("weiboAppKey"));

    // The board: the ring's container under the centre's, stopped, its dimming layer in the
    // root screen's view.
    auto board = CircleViewBoard::defaultButtonBoard();
    auto& window = *d->window();
    // Together with the next check this also proves that both containers are in the window: a
    // missing one would have the index subviews().size(), and either comparison would fail.
    EXPECT_LT(indexIn(window, board->boardWindow()), indexIn(window, board->centerWindow()));
    EXPECT_LT(indexIn(window, board->centerWindow()), window.subviews().size());
    EXPECT_FALSE(board->running());
    ASSERT_TRUE(board->bgButton());
    EXPECT_EQ(board->bgButton()->superview(), d->rootViewController()->view());

    auto analytics = sdk::AnalyticsStartup::config();
    const std::string key = DeploymentConfig::text("analyticsAppKey");
    ASSERT_FALSE(key.empty());
    // Two starts are expected in this order, the first with the key alone and the second with the
    // version added.
    EXPECT_EQ(analytics.starts, (std::vector<std::string>{key, key + " 1.2.8"}));
    EXPECT_EQ(analytics.reportStrategy, 1);
    EXPECT_EQ(analytics.visitTimeout, 60);
    EXPECT_EQ(analytics.channel, "appstore");
    EXPECT_EQ(analytics.appVersion, "1.0");
}

// A missing or empty switch is written back as hidden, while a stored value is left as it is.
// "CircleViewShow" under English therefore stays stored although the board does not show, and
// takes effect again with simplified Chinese.
TEST_F(AppLaunchTest, TheBoardShowsOnlyWhenSwitchedOnInSimplifiedChinese) {
    struct Case {
        const char* stored; // nullptr: missing
        const char* language;
        const char* storedAfter;
        bool shown;
    };
    const Case cases[] = {
        {nullptr, "zh-Hans", "CircleViewHid", false},
        {"", "zh-Hans", "CircleViewHid", false},
        {"CircleViewHid", "zh-Hans", "CircleViewHid", false},
        {"CircleViewShow", "en", "CircleViewShow", false},
        {"CircleViewShow", "zh-Hans", "CircleViewShow", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored ? c.stored : "(missing)") + " " + c.language);
        auto& defaults = UserDefaults::standard();
        if (c.stored)
            defaults.setString(c.stored, "CircleViewIsOn");
        else
            defaults.setObject(nullptr, "CircleViewIsOn");
        defaults.setString(c.language, "userLanguage");
        // The board and the application are shared objects, so both are dropped to make the launch
        // read this row's settings instead of keeping the state of the row before.
        lanyu::testing::dropShared<CircleViewBoard>();
        ui::Application::tearDown();
        h.launch();
        auto board = CircleViewBoard::defaultButtonBoard();
        EXPECT_EQ(defaults.stringForKey("CircleViewIsOn"), c.storedAfter);
        EXPECT_EQ(!board->centerWindow()->isHidden(), c.shown);
        EXPECT_TRUE(board->bgButton()) << "the dimming layer is added in every case";
        // Lets the loading of this launch end before the next row changes the settings and tears
        // the application down.
        h.finishStartup();
    }
}

// The text shows only when the alert is a JSON string. An object, even one with a "body", and a
// number are passed over without an alert and without stopping the launch.
TEST_F(AppLaunchTest, ARemoteNotificationThatLaunchedTheAppShowsItsTextOnly) {
    struct Case {
        nlohmann::json alert;
        bool shown;
    };
    const Case cases[] = {
        {"航班 HU7181 已开始登机", true},
        {{{"body", "not a text"}}, false},
        {42, false},
    };
    for (const auto& c : cases) {
        // Ends the launch of the row before; a remote notification among the options counts only
        // at a start.
        ui::Application::tearDown();
        nlohmann::json options = {
            {ui::Application::kLaunchOptionsRemoteNotificationKey, {{"aps", {{"alert", c.alert}}}}}};
        h.launch(options);
        if (c.shown) {
            EXPECT_EQ(h.alertTitle(), "提示");
            EXPECT_EQ(h.alertMessage(), c.alert.get<std::string>());
        } else {
            EXPECT_FALSE(ui::Application::shared().isShowingAlert()) << c.alert.dump();
        }
        h.finishStartup();
    }
}

// Records the start-up loading steps as they run; the one named `failing` raises.
class RecordingDelegate : public AppDelegate {
public:
    // Left empty, it matches no step name, and all steps run as usual.
    std::string failing;
    // Filled by the steps while they run in the background and not locked, so it is to be read
    // after finishStartup().
    std::vector<std::string> ran;

protected:
    std::vector<Step> startupSteps() override {
        auto steps = AppDelegate::startupSteps();
        for (auto& [name, fn] : steps) {
            // The original step is copied into inner before fn is overwritten, so the wrapper
            // calls the real step and not itself. It holds this unguarded, so the delegate has to
            // outlive the loading.
            fn = [this, name = std::string(name), inner = fn] {
                ran.push_back(name);
                // Raised after the name is noted and before inner() runs: the step counts as run,
                // but its real work is left out.
                if (name == failing) throw std::runtime_error("cache file unreadable");
                inner();
            };
        }
        return steps;
    }
};

// loadData is third of five, so the list shows both that the steps before it ran and that the two
// after it were still reached, in their fixed order.
TEST_F(AppLaunchTest, OneFailingStartupStepIsLoggedAndTheNextStepsStillRun) {
    auto d = std::make_shared<RecordingDelegate>();
    d->failing = "loadData";
    h.launch(nlohmann::json::object(), d);
    h.finishStartup();
    EXPECT_EQ(d->ran, (std::vector<std::string>{"addMonitorCenter", "initUserLanguage", "loadData",
                                                "startLocateCurrentCity", "autoLogin"}));
    EXPECT_TRUE(d->monitorCenter());
    EXPECT_EQ(d->locationNetwork(), LocationNetwork::shareInstance());
    EXPECT_EQ(LocationNetwork::shareInstance()->delegate().get(), static_cast<LocationNetworkDelegate*>(d.get()));
    const std::string errors = monitortest::readFile(monitortest::logFileOf("Error"));
    // The text searched for stops at "[Line:", so that the check holds when the line number in the
    // log entry changes.
    EXPECT_NE(errors.find("-[AppDelegate initAppData] [Line:"), std::string::npos) << errors;
    EXPECT_NE(errors.find("cache file unreadable"), std::string::npos) << errors;
}

// A reply without a city is a valid answer: the city stays empty and no error is logged. A failed
// request leaves it empty too but is logged.
TEST_F(AppLaunchTest, TheLocatedCityComesFromReverseGeocoding) {
    struct Case {
        const char* what;
        hostsim::Reply reply;
        std::string city;
        bool logged;
    };
    const nlohmann::json noCity = {{"status", 0}, {"result", {{"addressComponent", nlohmann::json::object()}}}};
    const Case cases[] = {
        {"a city", hostsim::Reply::json({{"status", 0}, {"result", {{"addressComponent", {{"city", "上海市"}}}}}}),
         "上海市", false},
        {"no city", hostsim::Reply::json(noCity), "", false},
        {"a failed request", hostsim::Reply::status(500), "", true},
    };
    // The request checked below carries 31.228458,121.478223 instead of these figures: the
    // position is converted before it is sent, latitude first.
    device::LocationSimulator::setCoordinate(31.2304, 121.4737);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The reply is copied into the handler, which stays with the host after this row's c is
        // gone.
        h.host.route(LocationNetwork::kReversePath, [reply = c.reply](const hostsim::Request&) { return reply; });
        // Clears the city of the row before; otherwise 上海市 from the first row would still stand in
        // the rows that expect none.
        User::sharedInstance()->setLocateCityName("");
        // The host keeps the requests of earlier rows, so a new one is recognised by the count
        // growing beyond this number.
        const std::size_t asked = h.host.requestsTo(LocationNetwork::kReversePath).size();
        ui::Application::tearDown();
        lanyu::testing::dropShared<LocationNetwork>();
        h.launch();
        // Both conditions are needed. The host has the request before the client has handled the
        // answer, and the operation count can be 0 before the request is even made.
        ASSERT_TRUE(h.driver.waitUntil([&] {
            return h.host.requestsTo(LocationNetwork::kReversePath).size() > asked &&
                   net::kit::OperationQueue::shared()->operationCount() == 0;
        }));
        h.finishStartup();
        EXPECT_EQ(h.host.requestsTo(LocationNetwork::kReversePath).back().field("location"), "31.228458,121.478223");
        EXPECT_EQ(User::sharedInstance()->locateCityName(), c.city);
        const std::string errors = monitortest::readFile(monitortest::logFileOf("Error"));
        // The log is read whole, so the row that logs stands last; an entry it leaves could
        // otherwise be taken for that of a later row.
        EXPECT_EQ(errors.find("-[AppDelegate locationSuccess:]_block_invoke [Line:") != std::string::npos, c.logged)
            << errors;
    }
}

// A start-up loading whose language step waits until the test lets it go.
class HeldLanguageStepDelegate : public AppDelegate {
public:
    void letGo() {
        // A promise may be fulfilled once, and a second set_value() would throw. The flag makes
        // further calls harmless, which the test needs because both its body and its guard call
        // this.
        if (!std::exchange(released_, true)) gate_.set_value();
    }

protected:
    std::vector<Step> startupSteps() override {
        auto steps = AppDelegate::startupSteps();
        for (auto& [name, fn] : steps)
            if (std::string(name) == "initUserLanguage")
                fn = [wait = gate_.get_future().share(), inner = fn] {
                    wait.wait();
                    inner();
                };
        return steps;
    }

private:
    std::promise<void> gate_;
    bool released_ = false;
};

TEST_F(AppLaunchTest, AFirstStartLaysTheHomeScreenOutInTheChosenLanguageBeforeTheLoadingRuns) {
    auto d = std::make_shared<HeldLanguageStepDelegate>();
    // Opens the gate on every way out of the test. Without it a failed ASSERT would leave the
    // language step blocked, and the harness destructor would wait for it until its time limit.
    struct LetGo {
        HeldLanguageStepDelegate& d;
        ~LetGo() { d.letGo(); }
    } letGo{*d};
    h.launch(nlohmann::json::object(), d);
    auto home = d->rootViewController()->homeViewController();
    // The main loop goes on while the language step is held, so the home screen and its banner
    // must manage without that step.
    ASSERT_TRUE(h.driver.waitUntil([&] { return home->ifHasImgArr(); })) << "the banner listing answers";

    // The language is already stored although the step that loads it has not finished, so the
    // launch itself must have chosen it.
    EXPECT_EQ(UserDefaults::standard().stringForKey("userLanguage"), "zh-Hans");
    EXPECT_FALSE(home->recoderBtn()->isHidden()) << "the voice-assistant button of simplified Chinese";
    ASSERT_EQ(home->shownActivities().size(), 1u);
    ASSERT_TRUE(home->shownActivities()[0]->actImage);
    EXPECT_EQ(home->shownActivities()[0]->actImage->name(), "noList.jpg");
    // Has to come before finishStartup(), which waits for the very step that is held.
    d->letGo();
    h.finishStartup();
}

// Files nested far too deep (56 KB, about 28,000 levels) as the settings and the cache map, both
// read at every start: each is damaged, kept aside and told, and the client starts as on a first start.
TEST_F(AppLaunchTest, StoredFilesNestedTooDeepAreKeptAsideAndTheClientStarts) {
    namespace fs = std::filesystem;
    const int levels = 28000;
    // The brackets are balanced and the wrapper is complete, so the text is valid JSON and the
    // depth is all that is wrong with it.
    const std::string deep = "{\"lanyuArchive\":1,\"root\":" + std::string(levels, '[') + std::string(levels, ']') + "}";
    const std::vector<fs::path> files = {foundation::Sandbox::preferences() / "com.lanyu.client.plist",
                                         foundation::Sandbox::documents() / "appDataCache.properties"};
    for (const auto& f : files) ASSERT_TRUE(foundation::AtomicFile::write(f, deep));
    // Stands between the writes and the launch, so that the launch meets the files as a new
    // process would instead of values already held in memory.
    foundation::Sandbox::simulateRestart();
    // Begins before the launch, because the settings are read early in it and the message about a
    // damaged file goes to stderr.
    testing::internal::CaptureStderr();
    auto d = h.launch();
    h.finishStartup();
    auto home = d->rootViewController()->homeViewController();
    ASSERT_TRUE(h.driver.waitUntil([&] { return home->ifHasImgArr(); })) << "the home screen loads";
    const std::string log = testing::internal::GetCapturedStderr();
    for (const auto& f : files) {
        SCOPED_TRACE(f.filename().string());
        // The copy set aside must equal the original byte for byte, so that nothing the traveller
        // had is lost. The path is copied first because += changes it in place.
        EXPECT_EQ(foundation::AtomicFile::read(fs::path(f) += ".damaged"), deep);
        EXPECT_NE(log.find("kept as " + f.filename().string() + ".damaged"), std::string::npos);
    }
}

// A write killed between its temporary file and the rename leaves "NAME.tmp.PID.N" behind: the
// next start removes those of other processes, in the home folder and beside the keychain.
TEST_F(AppLaunchTest, TemporaryFilesLeftByAKilledWriteAreSweptAtStart) {
    namespace fs = std::filesystem;
    const auto keychain = foundation::Keychain::filePath();
    // Has the form of a leftover but carries this process's own number, so it may belong to a
    // write still under way and must stay.
    const std::string mine = ".tmp." + std::to_string(::getpid()) + ".1";
    // One per place that is swept. The keychain path is extended with +=, which adds to the file
    // name, where / would go down into a folder.
    const std::vector<fs::path> leftovers = {
        foundation::Sandbox::documents() / "appDataCache.properties.tmp.4321.7",
        foundation::Sandbox::caches() / "CacheImageDic.plist.tmp.99999.12",
        foundation::Sandbox::preferences() / "com.lanyu.client.plist.tmp.1.1",
        fs::path(keychain) += ".tmp.555.2"};
    // Near misses: no numbers after ".tmp", one number instead of two, the number of this very
    // process, and a full match beside the keychain that belongs to another file. In that folder
    // only the keychain's own leftovers may go.
    const std::vector<fs::path> kept = {foundation::Sandbox::documents() / "notes.tmp.txt",
                                        foundation::Sandbox::documents() / "report.tmp.12",
                                        foundation::Sandbox::documents() / ("in-flight" + mine),
                                        keychain.parent_path() / "other.json.tmp.555.2"};
    for (const auto& f : leftovers) ASSERT_TRUE(foundation::AtomicFile::write(f, "half"));
    for (const auto& f : kept) ASSERT_TRUE(foundation::AtomicFile::write(f, "keep"));
    h.launch();
    h.finishStartup();
    for (const auto& f : leftovers) EXPECT_FALSE(fs::exists(f)) << f;
    for (const auto& f : kept) {
        EXPECT_TRUE(fs::exists(f)) << f;
        // The start leaves these in place on purpose, so the test clears them away itself.
        fs::remove(f);
    }
}

// A kill between a checklist thing's change and its reminders' save leaves the two apart: the
// next start gives a reminded thing its reminder and cancels one whose thing is gone.
TEST_F(AppLaunchTest, ThingRemindersAreMadeToAgreeWithTheChecklistsAtStart) {
    // The reminder time is stored as text without a zone, so the zone is fixed for it to agree
    // with the clock set next; the last line of the test undoes this.
    foundation::Locale::setTimeZoneId("Asia/Shanghai");
    // The day before the reminder at 09:00 on 16 December, which is therefore still to come and
    // worth scheduling.
    h.clock.setWallNow(DeviceCalendar::make(2026, 12, 15, 10, 0, 0));
    auto thing = std::make_shared<TRThingInfo>();
    thing->plan_id = 1;
    thing->item_name = "带好护照";
    thing->remind_status = true;
    thing->remind_date = "2026-12-16 09:00";
    thing->before_date = "0";
    // Stores the reminded thing without scheduling anything for it: one half of the disagreement
    // the start has to settle.
    ASSERT_TRUE(TRSQLiteService::addTableThingItem({thing}));
    ui::LocalNotification orphan;
    orphan.fireDate = DeviceCalendar::make(2026, 12, 16, 8, 0, 0);
    // The next ID belongs to no stored thing. With an ID of 1, the start must cancel
    // "TravelLocalPush_2_00" and schedule "TravelLocalPush_1_00".
    orphan.userInfo = {{"TravelLocalPush_" + std::to_string(thing->ID + 1) + "_00", "x"}};
    ui::LocalNotification ad = orphan;
    // Not a checklist reminder at all; the start must leave it scheduled.
    ad.userInfo = {{"isAdPush", "1"}, {"adUrl", "https://example.org/a"}};
    ui::Application::shared().replaceAllLocalNotifications({orphan, ad});
    ui::Application::tearDown();
    h.launch();
    h.finishStartup();
    std::vector<std::string> keys;
    // A JSON object keeps its keys sorted, so the first key of the advertisement is "adUrl",
    // before "isAdPush".
    for (const auto& n : ui::Application::shared().scheduledLocalNotifications()) keys.push_back(n.userInfo.begin().key());
    std::sort(keys.begin(), keys.end());
    // Capital letters sort before small ones, which puts the checklist key first. The ID is the
    // stored thing's, so the orphan is gone and the missing reminder has been made.
    EXPECT_EQ(keys, (std::vector<std::string>{"TravelLocalPush_" + std::to_string(thing->ID) + "_00", "adUrl"}));
    foundation::Locale::setTimeZoneId("");
}

TEST_F(AppLaunchTest, AutomaticLoginSendsTheStoredCredentialsOnlyWhenSwitchedOn) {
    CacheUtil::setValueByKey("userName", DESEncrytion::encryptWithText("13800000000"));
    CacheUtil::setValueByKey("userPwd", DESEncrytion::encryptWithText("secret-pw"));
    // Off has to come first: the host keeps its requests, so after the launch with the switch on
    // the list could not be empty any more.
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        UserDefaults::standard().setBool(on, "isAutoLogin");
        ui::Application::tearDown();
        h.launch();
        h.finishStartup();
        if (on) {
            ASSERT_TRUE(h.driver.waitUntil([&] { return !h.host.requestsTo(LoginEngine::kLoginPath).empty(); }));
            auto sent = DESEncrytion::decryptWithText(h.host.requestsTo(LoginEngine::kLoginPath)[0].field("req"));
            ASSERT_TRUE(sent);
            // rfind() from position 0 can match at the start alone, which makes this a prefix
            // test; the fields after the password are left open.
            EXPECT_EQ(sent->rfind("login|13800000000|secret-pw|", 0), 0u) << *sent;
        } else
            EXPECT_TRUE(h.host.requestsTo(LoginEngine::kLoginPath).empty());
    }
}

// A kept password the host refuses (changed on another device) is dropped and said once; a host
// that cannot be reached, or a reply that says nothing of the password, keeps it for the next
// start.
TEST_F(AppLaunchTest, ARefusedAutomaticLoginDropsTheKeptPasswordAndSaysItOnce) {
    // Only the first row refuses the password. The others fail or answer without a word about it,
    // in both reply forms, and must change nothing that is stored.
    struct Case {
        const char* name;
        hostsim::Reply reply;
        bool refused;
    } cases[] = {
        {"refused", hostsim::Reply::json({{"result", "1"}, {"errMsg", "密码错误"}}), true},
        {"host unreachable", hostsim::Reply::closeWithoutReply(), false},
        {"empty object", hostsim::Reply::json(nlohmann::json::object()), false},
        {"null result", hostsim::Reply::json({{"result", nullptr}}), false},
        {"busy host", hostsim::Reply::json({{"result", "9"}, {"errMsg", "系统繁忙，请稍后再试"}}), false},
        {"busy host, status form", hostsim::Reply::json({{"statusCode", "N"}, {"statusDescription", "系统繁忙，请稍后再试"}}),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stored again for each row, since a refusal removes the password and turns the switch
        // off.
        CacheUtil::setValueByKey("userName", DESEncrytion::encryptWithText("13800000000"));
        CacheUtil::setValueByKey("userPwd", DESEncrytion::encryptWithText("old-pw"));
        UserDefaults::standard().setBool(true, "isAutoLogin");
        h.host.route(LoginEngine::kLoginPath, [reply = c.reply](const hostsim::Request&) { return reply; });
        const auto before = h.host.requestsTo(LoginEngine::kLoginPath).size();
        ui::Application::tearDown();
        h.launch();
        // Called twice on purpose: here for the steps that send the login, and again after the
        // host has the request, for the work its answer brings.
        h.finishStartup();
        ASSERT_TRUE(h.driver.waitUntil([&] { return h.host.requestsTo(LoginEngine::kLoginPath).size() > before; }));
        h.finishStartup();
        if (c.refused) {
            EXPECT_TRUE(h.driver.waitUntil([&] { return !h.alertMessage().empty(); })) << "said";
        }
        // Gives an unwanted alert the chance to appear in the rows that expect none; without it
        // the empty message below could just mean too early.
        h.driver.runUntilIdle();
        EXPECT_EQ(h.alertMessage(), c.refused ? "自动登录未成功，已退出登录，请重新登录" : "");
        EXPECT_EQ(RememberedLogin::password(), c.refused ? "" : "old-pw");
        EXPECT_EQ(UserDefaults::standard().boolForKey("isAutoLogin"), !c.refused);
        if (!c.refused) continue;
        // The next start sends nothing and says nothing.
        ui::Application::tearDown();
        h.launch();
        h.finishStartup();
        h.driver.runUntilIdle();
        // The one request more is that of the refused login itself; the second start has added
        // none.
        EXPECT_EQ(h.host.requestsTo(LoginEngine::kLoginPath).size(), before + 1);
        EXPECT_EQ(h.alertMessage(), "");
    }
}

// The flag left on without a password (by an earlier version) sends no empty password and says
// nothing to a traveller who never signed in automatically; it is turned off.
TEST_F(AppLaunchTest, AutomaticLoginWithoutAKeptPasswordSendsNothing) {
    CacheUtil::setValueByKey("userName", DESEncrytion::encryptWithText("13800000000"));
    // An empty text, stored without encryption, is how a missing password looks in the cache.
    CacheUtil::setValueByKey("userPwd", std::string());
    UserDefaults::standard().setBool(true, "isAutoLogin");
    h.launch();
    h.finishStartup();
    // Lets a late alert or request come through before the checks that there is none.
    h.driver.runUntilIdle();
    EXPECT_TRUE(h.host.requestsTo(LoginEngine::kLoginPath).empty());
    EXPECT_EQ(h.alertMessage(), "");
    EXPECT_FALSE(UserDefaults::standard().boolForKey("isAutoLogin"));
}

TEST_F(AppLaunchTest, LanguageAndCurrencyChangesRefetchTheLowFareCalendar) {
    h.launch();
    h.finishStartup();
    // The counter is shared by the whole process and the launch may already have added to it, so
    // the test looks at differences.
    const int before = FlightSearchDataCenter::flightCalendarRequests();
    foundation::NotificationCenter::defaultCenter().post("changeLanguage");
    // Waits for each fetch before the next post, so that the two notifications are counted apart:
    // one more after the first, two after the second.
    h.finishStartup();
    EXPECT_EQ(FlightSearchDataCenter::flightCalendarRequests(), before + 1);
    foundation::NotificationCenter::defaultCenter().post("MoneySymbolChange");
    h.finishStartup();
    EXPECT_EQ(FlightSearchDataCenter::flightCalendarRequests(), before + 2);
}

TEST_F(AppLaunchTest, LanguageChangeRebuildsTheFestivalNames) {
    foundation::Locale::setTimeZoneId("Asia/Shanghai");
    // Puts today in 2014, the year of the dates asked for below.
    h.clock.setWallNow(DeviceCalendar::make(2014, 6, 15, 9, 0, 0));
    InternationalUtil::setUserlanguage("zh-Hans");
    h.launch();
    h.finishStartup();
    LunarHelper::loadData(); // as the first calendar shown does
    const auto springFestival = DeviceCalendar::make(2014, 1, 31);
    EXPECT_EQ(LunarHelper::festivalByCacheNSDate(springFestival), "春节");

    // Only the switch itself runs: the shell's refresh must rebuild the loaded tables.
    InternationalUtil::setUserlanguage("en");
    h.finishStartup();
    EXPECT_EQ(LunarHelper::festivalByCacheNSDate(springFestival), "Spring Festival");
    // Falls on a fixed date of the solar calendar, while the Spring Festival follows the lunar
    // one, so both kinds of festival are seen to change language.
    EXPECT_EQ(LunarHelper::festivalByCacheNSDate(DeviceCalendar::make(2014, 10, 1)), "National Day");
}

} // namespace
