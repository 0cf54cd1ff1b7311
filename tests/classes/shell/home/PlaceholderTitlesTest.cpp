// A person who taps a home entry whose feature is not built yet still reads where they are:
// the screen's title in the navigation bar.
#include <gtest/gtest.h>

#include "classes/account/User.h"
#include "classes/flights/search/FlightQueryViewController.h"
#include "classes/shell/ControllerUtil.h"
#include "classes/shell/home/HomeViewController.h"
#include "hostsim/protocol/FlightStatusRoutes.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "hostsim/protocol/FlightSearchRoutes.h"
#include "hostsim/protocol/SpecialFareRoutes.h"
#include "tests/classes/shell/home/HomeHost.h"
#include "tests/support/ScreenHost.h"

namespace {

using hometest::HomeHost;
using hometest::Options;

bool showsTitle(HomeHost& h, const std::string& title) {
    return h.driver.dump().find("NavigationBar title=\"" + title + "\"") != std::string::npos;
}

TEST(PlaceholderTitles, EachHomeEntryShowsItsScreensTitle) {
    struct Case {
        std::string entry;  // what the person taps on the home screen
        std::string title;  // what the navigation bar then reads
    };
    const std::vector<Case> cases = {
        {"用车", "预约打车"}, {"旅行清单", "旅行清单"},
        {"特价机票", "特价机票"}, {"homeVoiceButton", "语音助手"},
    };
    HomeHost h;
    // The special fares open on the host's destinations, not on a failure's alert.
    hostsim::installSpecialFares(h.host, {}, hostsim::sampleKeyPair());
    User::sharedInstance()->setIsLoggedIn(true); // the taxi entry asks for a login first
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        ASSERT_TRUE(h.driver.tap(c.entry)) << h.driver.lastError();
        EXPECT_TRUE(showsTitle(h, c.title)) << h.driver.dump();
        ASSERT_TRUE(h.driver.back()) << h.driver.lastError();
    }
}

TEST(PlaceholderTitles, FlightTabsNameTheTabInView) {
    Options options;
    options.beforeLoad = [](hostsim::FakeHost& host) { hostsim::installFlightStatus(host); }; // the status tab's lists
    HomeHost h(options);
    ASSERT_TRUE(h.driver.tap("机票")) << h.driver.lastError();
    // This host serves no route network: the query screen says so once the failure comes (if
    // it is still on screen then), so the failure is waited for; the bound only guards a hang.
    auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(h.top());
    ASSERT_TRUE(tabs) << h.driver.dump();
    auto query = std::dynamic_pointer_cast<FlightQueryViewController>(tabs->viewControllers().at(0));
    ASSERT_TRUE(query);
    ASSERT_TRUE(h.driver.waitUntil([&] { return query->isCalendarLoaded(); }, 60));
    h.driver.settle();
    if (ui::Application::shared().visibleAlert()) {
        ASSERT_TRUE(h.driver.tapAlertButton(0));
    }
    for (const char* tab : {"航班动态", "机场助手"}) {
        SCOPED_TRACE(tab);
        ASSERT_TRUE(h.driver.tap(tab)) << h.driver.lastError();
        ASSERT_TRUE(lanyu::testing::waitUntilIdle(h.driver)); // the tab's own loading ends first
        EXPECT_TRUE(showsTitle(h, tab)) << h.driver.dump();
    }
}

TEST(PlaceholderTitles, AccountAndHotelOrdersOpenedBySignedInTravellerAreTitled) {
    HomeHost h;
    User::sharedInstance()->setIsLoggedIn(true);
    auto home = std::static_pointer_cast<ui::ViewController>(h.home().shared_from_this());
    ControllerUtil::toMyAcountController(home);
    h.driver.settle();
    EXPECT_TRUE(showsTitle(h, "我的帐户")) << h.driver.dump();
    h.nav().popToRoot(false);
    ControllerUtil::toHotelOrderListController(home);
    h.driver.settle();
    EXPECT_TRUE(showsTitle(h, "酒店订单")) << h.driver.dump();
}

} // namespace
