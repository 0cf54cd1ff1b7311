/*
 * Feeds chosen replies to the home screen's version check and looks at the alert, the address
 * opened, the request to end the client and the error log. VersionHost routes the command path to
 * the case's reply through the beforeLoad hook, then waits until the check is done, so the tests
 * can read the alert at once. The last test skips the host and reads a CloudCommand from a
 * dictionary directly.
 */
#include <gtest/gtest.h>

#include "classes/shell/home/HomeViewController.h"
#include "classes/shell/version/CloudCommand.h"
#include "hostsim/FakeHost.h"
#include "hostsim/protocol/ShellRoutes.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "tests/classes/shell/home/HomeHost.h"
#include "tests/support/DeepJson.h"
#include "tests/support/MonitorTestSupport.h"

namespace {

using hometest::HomeHost;

// h is initialised from options(), whose hook installs the route; the constructor body then waits
// for the check and settles so that an alert can appear. The destructor body runs while h still
// exists, as members are destroyed after it.
struct VersionHost {
    explicit VersionHost(std::function<hostsim::Reply()> reply) : h(options(std::move(reply))) {
        h.driver.waitUntil([&] { return h.home().versionCheckDone(); });
        h.driver.settle();
    }
    ~VersionHost() { monitortest::resetMonitor(); }
    static hometest::Options options(std::function<hostsim::Reply()> reply) {
        hometest::Options o;
        o.beforeLoad = [reply](hostsim::FakeHost& host) {
            // The reply maker is captured by value, so the route keeps its own copy after the
            // constructor's argument is gone.
            host.route(hostsim::kCloudCommandPath, [reply](const hostsim::Request&) { return reply(); });
        };
        return o;
    }
    std::shared_ptr<ui::AlertView> alert() const {
        // Null when no alert is up or the one shown is not an AlertView.
        return std::dynamic_pointer_cast<ui::AlertView>(ui::Application::shared().visibleAlert());
    }
    HomeHost h;
};

hostsim::Reply command(const nlohmann::json& c) { return hostsim::Reply::json(c); }

// Forced without "needUpdate": one button, which ends the client without opening anything.
TEST(VersionCheck, ForcedUpdateEndsTheClient) {
    VersionHost v([] { return command({{"isforce", "true"}, {"updateNotice", "请更新"}, {"updateUrl", "http://x/app"}}); });
    auto alert = v.alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "发现新版本");
    EXPECT_EQ(alert->message(), "请更新");
    EXPECT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(alert->tag(), HomeViewController::kForcedUpdateTag);
    ASSERT_TRUE(v.h.driver.tapAlertButton("确定")) << v.h.driver.lastError();
    EXPECT_TRUE(ui::Application::shared().openedURLs().empty()) << "no address without \"needUpdate\"";
    EXPECT_TRUE(ui::Application::shared().terminateRequested());
}

TEST(VersionCheck, OptionalUpdateCanBeDeclinedOrTaken) {
    auto reply = [] {
        return command({{"needUpdate", "true"}, {"isforce", "false"}, {"updateUrl", "http://m.example/app"},
                        {"updateNotice", "新版本可用"}});
    };
    {
        // Each answer gets its own host, since one tap uses up the alert.
        VersionHost v(reply);
        ASSERT_TRUE(v.alert());
        EXPECT_EQ(v.alert()->tag(), HomeViewController::kOptionalUpdateTag);
        // The space inside this title is a full-width one and differs from an ordinary space.
        ASSERT_TRUE(v.h.driver.tapAlertButton("取　消"));
        EXPECT_FALSE(ui::Application::shared().terminateRequested());
        EXPECT_TRUE(ui::Application::shared().openedURLs().empty());
    }
    {
        VersionHost v(reply);
        ASSERT_TRUE(v.h.driver.tapAlertButton("确定"));
        EXPECT_EQ(ui::Application::shared().openedURLs(), std::vector<std::string>{"http://m.example/app"});
        EXPECT_TRUE(ui::Application::shared().terminateRequested());
    }
}

// Replies that ask for nothing: no alert; only a reply that cannot be built is logged.
TEST(VersionCheck, RepliesWithoutAnUpdate) {
    struct Case {
        std::string name;
        std::function<hostsim::Reply()> reply;
        bool logged;
    };
    // Neither JSON true nor a body that does not parse counts as an error; of these replies only
    // the list and the status 500 must leave an entry in the log.
    const std::vector<Case> cases = {
        {"JSON true is not \"true\"", [] { return command({{"needUpdate", true}, {"isforce", true}}); }, false},
        {"up to date", [] { return command({{"needUpdate", "false"}}); }, false},
        {"not JSON", [] { return hostsim::Reply::nonJson(); }, false},
        // Nested far too deep to read: not JSON either, though it would ask for a forced update.
        {"too deep",
         [] {
             return hostsim::Reply::bytes(lanyu::testing::deepUnder("updateNotice", R"("isforce":"true")"),
                                          "application/json");
         },
         false},
        {"non-empty list", [] { return hostsim::Reply::json({1, 2}); }, true},
        {"server error", [] { return hostsim::Reply::status(500); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VersionHost v(c.reply);
        EXPECT_FALSE(v.alert());
        // Reports are awaited first; a look too early could find no log and wrongly pass the cases
        // that expect none.
        monitortest::waitForReports();
        const std::string errors = monitortest::logFileOf("Error");
        EXPECT_EQ(!errors.empty(), c.logged);
        if (c.name == "non-empty list") {
            EXPECT_NE(monitortest::readFile(errors).find("其他异常"), std::string::npos);
            EXPECT_NE(monitortest::readFile(errors).find("checkVersion"), std::string::npos);
        }
    }
}

// The text must be "true" in lower case: "TRUE", JSON true and a missing key, as with isforce, all
// leave the flag false.
TEST(CloudCommandReading, OnlyTheTextTrueSetsAFlag) {
    const auto c = CloudCommand::initWithDictionary({{"needUpdate", "true"}, {"refreshBaseData", "TRUE"},
                                                     {"travelItineraryOn", true}, {"isStartFlightSchedule", "true"},
                                                     {"updateUrl", "u"}, {"updateNotice", "n"}});
    EXPECT_TRUE(c.needUpdate);
    EXPECT_FALSE(c.refreshBaseData);
    EXPECT_FALSE(c.travelItineraryOn);
    EXPECT_TRUE(c.isStartFlightSchedule);
    EXPECT_FALSE(c.isforce);
    EXPECT_EQ(c.updateUrl, "u");
    EXPECT_EQ(c.updateNotice, "n");
    EXPECT_EQ(CloudCommand::initWithDictionary({{"updateUrl", "u"}}).updateUrl, "") << "no address without \"needUpdate\"";
}

} // namespace
