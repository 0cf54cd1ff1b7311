/*
 * Prepares the state that the fare watch screen tests start from and offers the steps they share.
 * SetUp installs the host services, drops shared objects left by earlier tests, signs the user in
 * and only then builds the app, so screens meet fresh data. A test typically seeds watches, opens
 * the list and acts through the driver. The helpers wait for loading to finish before they return,
 * so that checks don't read a half-loaded screen.
 */
#pragma once
// A signed-in traveller on a device with a manual clock, against a fake host that keeps fare
// watches, searches flights under one fixed key pair and serves the route network. The list is
// opened from a plain screen the way the user centre opens it.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "classes/account/User.h"
#include "classes/common/InternationalUtil.h"
#include "classes/flights/search/FlightSearchDataCenter.h"
#include "classes/refdata/route/AirlinesPicker.h"
#include "classes/flights/watch/BespeakDetailViewController.h"
#include "classes/flights/watch/BespeakMainViewController.h"
#include "hostsim/protocol/FareWatchRoutes.h"
#include "hostsim/protocol/FlightSearchRoutes.h"
#include "hostsim/sample/RouteNetwork.h"
#include "hostsim/sample/SampleTimetable.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshView.h"
#include "tests/support/HttpTestSupport.h"
#include "tests/support/ScreenHost.h"
#include "tests/support/SharedState.h"

namespace watchtest {

// signIn and addWatches both use this id in the fixture, which is what makes the seeded watches
// belong to the signed-in user.
inline constexpr const char* kUser = "U3001";

// One watch as the host lists it.
inline nlohmann::json watch(const std::string& from, const std::string& to, const std::string& earliest,
                            const std::string& latest, int cap, int status) {
    // City names are derived from the codes, so "SHA" is listed as "SHA城". Notification hours,
    // creation date and contact are the same for each watch built here.
    return {{"fromCityCode", from}, {"fromCityName", from + "城"}, {"toCityCode", to},     {"toCityName", to + "城"},
            {"earliestDate", earliest}, {"latestDate", latest},   {"topPrice", cap},     {"mainStatus", status},
            {"notifyTimeSegmeng", "0900-2100"}, {"createTime", "2026-12-01"},
            {"informInfoList", nlohmann::json::array({{{"INFORM_TYPE", 1}, {"INFROM_ACCOUNT", "13800138000"}}})}};
}

class WatchFixture : public httptest::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        InternationalUtil::setUserlanguage("zh-Hans");
        if (withRouteNetwork) hostsim::installRouteNetwork(host);
        flights = hostsim::installFlightSearch(host, httptest::testKeys());
        watches = hostsim::installFareWatch(host);
        // These singletons outlive a test, so they are dropped before the app starts and may load
        // them again.
        lanyu::testing::dropShared<FlightSearchDataCenter>();
        lanyu::testing::dropShared<AirlinesPicker>();
        signIn(kUser);
        app = std::make_unique<lanyu::testing::ScreenHost>();
        app->driver.settle();
    }
    void TearDown() override {
        flights->releaseAll();
        // The app goes before the shared objects are dropped, the reverse of the order in SetUp.
        app.reset();
        lanyu::testing::dropShared<FlightSearchDataCenter>();
        lanyu::testing::dropShared<AirlinesPicker>();
        HostTest::TearDown();
    }
    // Writes to the shared User, so a later call switches the user in the middle of a test.
    // addWatches goes on seeding for kUser whatever id is given here.
    static void signIn(const std::string& userId) {
        auto user = User::sharedInstance();
        user->setUserId(userId);
        user->setIsLoggedIn(true);
    }
    ui::testing::Driver& d() { return app->driver; }
    std::shared_ptr<ui::ViewController> top() { return app->nav->topViewController(); }
    std::string today() const { return hostsim::sampleToday(); }
    // Counts from the sample timetable's own today rather than the real date, so day(10) is the
    // tenth day after it.
    std::string day(int n) const { return hostsim::sampleAddDays(today(), n); }
    // The alert's message, then it is closed ("" when none came).
    std::string takeAlert() {
        // The result of the wait is ignored on purpose: running out of time just leads to the ""
        // below.
        d().waitUntil([&] { return ui::Application::shared().visibleAlert() != nullptr; }, 5);
        auto alert = ui::Application::shared().visibleAlert();
        const std::string m = alert ? alert->message() : std::string();
        if (alert) {
            EXPECT_TRUE(d().tapAlertButton(0)) << d().lastError();
        }
        d().settle();
        return m;
    }
    // A fatal assertion ends only the function it stands in, so after a failure here the calling
    // helper still runs on.
    void idle() { ASSERT_TRUE(lanyu::testing::waitUntilIdle(d())) << d().dump(); }
    void addWatches(int n, int status = 0) {
        // Shifts both ends by a day per watch: the first runs from day(10) to day(20), the second
        // from day(11) to day(21), which keeps them distinguishable.
        for (int i = 0; i < n; ++i) watches->addWatch(kUser, watch("SHA", "PEK", day(10 + i), day(20 + i), 800, status));
    }
    // Opens the list and waits for its first page.
    std::shared_ptr<BespeakMainViewController> openList() {
        // Stored in the member because waitList reads it from there.
        list = std::make_shared<BespeakMainViewController>("BespeakMainViewController");
        list->setTitle("预约机票");
        app->nav->push(list, false);
        d().settle();
        waitList();
        return list;
    }
    void waitList() {
        // Waits for header and footer alike, so it serves after a refresh as well as after loading
        // a further page. list must be set, so openList comes first.
        EXPECT_TRUE(d().waitUntil([&] { return !list->myheaders()->isRefreshing() && !list->myfooters()->isRefreshing(); }))
            << d().dump();
        idle();
    }
    // Call it after the tap that opens the editor. If the editor never comes to the top, the check
    // fails without ending the test and the cast at the end returns null.
    std::shared_ptr<BespeakDetailViewController> editor() {
        EXPECT_TRUE(d().waitUntil([&] { return std::dynamic_pointer_cast<BespeakDetailViewController>(top()) != nullptr; }))
            << d().dump();
        // The route network loads in the background behind the loading indicator.
        if (withRouteNetwork) {
            // Skipped without a route network, as no such route was then installed on the host to
            // load from.
            EXPECT_TRUE(d().waitUntil([] { return AirlinesPicker::initSingletonInstance()->airlines() != nullptr; }));
        }
        idle();
        return std::dynamic_pointer_cast<BespeakDetailViewController>(top());
    }

    // Read in SetUp, so a test class that wants no network must clear it before then, for example
    // in its constructor.
    bool withRouteNetwork = true;
    // Declared ahead of app, so it exists before the app is built and is destroyed after it.
    foundation::ScopedManualClock clock;
    std::shared_ptr<hostsim::FlightSearchHost> flights;
    std::shared_ptr<hostsim::FareWatchHost> watches;
    std::unique_ptr<lanyu::testing::ScreenHost> app;
    std::shared_ptr<BespeakMainViewController> list;
};

} // namespace watchtest
