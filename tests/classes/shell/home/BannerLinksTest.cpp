/*
 * Taps banners on the home screen and checks where their links lead: a web page, the flight query,
 * the flight results, a promotion search or nowhere. The links differ by query parameters such as
 * gotoApp, gotoAppFlightRes and gotoActivityFlights=0. Tests build a HomeHost, tap a page and look
 * at the top screen or the alert. Those that need flight answers also install a flight host
 * through the hook that runs before the home screen loads; its answers can be held, released or
 * made to fail.
 */
#include <future>

#include <gtest/gtest.h>

#include "classes/flights/search/FlightDataCenter.h"
#include "classes/common/controls/WaitHUD.h"
#include "classes/flights/search/FlightDisplayViewController.h"
#include "classes/flights/search/FlightQueryViewController.h"
#include "classes/web/CommonWebViewController.h"
#include "classes/shell/home/HomeViewController.h"
#include "classes/shell/home/RootViewController.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "hostsim/protocol/FlightSearchRoutes.h"
#include "hostsim/sample/SampleTimetable.h"
#include "tests/classes/shell/home/HomeHost.h"
#include "tests/support/HttpTestSupport.h"

namespace {

using hometest::banner;
using hometest::HomeHost;
using hometest::Options;

const std::string kQueryLink =
    "http://m.example/p?gotoApp=true&fromCityThreeCode=PEK&toCityThreeCode=SHA&goDate=2027-01-05";
const std::string kResultLink =
    "http://m.example/p?gotoAppFlightRes=true&fromCityThreeCode=PEK&toCityThreeCode=CAN&goDate=2027-01-05"
    "&fromCityName=北京&toCityName=广州";

// The vector becomes a JSON array, so even an empty list stays an array and not null, which
// HomeHost would answer with a status 500.
Options withBanners(std::vector<nlohmann::json> list, std::string language = "zh-Hans") {
    Options o;
    o.language = std::move(language);
    o.banners = list;
    return o;
}

// Banners whose result links search the flight host of the home host.
Options withFlightHost(std::vector<nlohmann::json> list, std::shared_ptr<hostsim::FlightSearchHost>* flights) {
    Options o = withBanners(std::move(list));
    // *flights is filled while the HomeHost is being constructed, so the caller's pointer must
    // exist before that and is usable right after.
    o.beforeLoad = [flights](hostsim::FakeHost& host) { *flights = hostsim::installFlightSearch(host, httptest::testKeys()); };
    return o;
}

// Searches the whole stack, not just its top, so it works with other screens above the tab bar.
// The first tab bar found decides; the result is null if its first tab is of another class.
std::shared_ptr<FlightQueryViewController> queryTab(HomeHost& h) {
    auto nav = h.root->navController();
    for (auto& vc : nav->viewControllers())
        if (auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(vc))
            return std::dynamic_pointer_cast<FlightQueryViewController>(tabs->viewControllers().front());
    return nullptr;
}

TEST(BannerLinks, WebPageBannersOpenTheirPageAndEmptyAddressesDoNothing) {
    struct Case {
        std::string url;
        std::string opensTitle; // "" when nothing opens
    };
    for (const auto& c : {Case{"http://m.example/spring.html?isShare=true", "页"}, Case{"", ""},
                          // "gotoActivityFlights" with another value than 0 is a plain page.
                          Case{"http://m.example/a?gotoActivityFlights=1", "页"}}) {
        SCOPED_TRACE(c.url);
        HomeHost h(withBanners({banner("页", c.url)}));
        ASSERT_TRUE(h.tapBanner(0)) << h.driver.lastError();
        if (c.opensTitle.empty()) {
            EXPECT_EQ(h.top().get(), &h.home());
            continue;
        }
        auto web = std::dynamic_pointer_cast<CommonWebViewController>(h.top());
        ASSERT_TRUE(web);
        EXPECT_EQ(web->urlString(), c.url);
        EXPECT_EQ(web->title(), c.opensTitle);
        // The expected share flag follows from the address: the first case carries isShare=true
        // and gives true, the third does not and gives false.
        EXPECT_EQ(web->isShare(), c.url.find("isShare=true") != std::string::npos);
    }
}

// The tap reads the pages that are shown: the placeholder before the listing answers and the
// survey after an empty one, although the banner list itself is empty then.
TEST(BannerLinks, PlaceholderAndSurveyPagesAreReadFromTheShownList) {
    Options o;
    // The constructor then returns without waiting for the banner listing, which keeps the
    // placeholder on screen for the first half.
    o.waitForBanners = false;
    HomeHost h(o);
    ASSERT_FALSE(h.home().ifHasImgArr());
    ASSERT_TRUE(h.tapBanner(0));
    EXPECT_EQ(h.top().get(), &h.home());
    // A tag past the pages shown reads nothing.
    ui::View stray;
    stray.setTag(HomeViewController::kBannerTagBase + 1);
    // There is no button with this tag to tap, so the handler is called directly with a bare view.
    // The single placeholder page sits at base + 0; base + 1 is just past it.
    h.home().toImageWebView(&stray);
    EXPECT_EQ(h.top().get(), &h.home());

    // The flag tells that the listing has been handled, not that it held banners; the survey page
    // follows from an empty one.
    ASSERT_TRUE(h.driver.waitUntil([&] { return h.home().ifHasImgArr(); }));
    h.driver.settle();
    ASSERT_TRUE(h.tapBanner(0));
    auto web = std::dynamic_pointer_cast<CommonWebViewController>(h.top());
    ASSERT_TRUE(web);
    EXPECT_EQ(web->title(), "满意度有奖调查");
    EXPECT_NE(web->urlString().find("m_tovanequalitysurvey?lang=zh_CN"), std::string::npos);
}

TEST(BannerLinks, QueryLinkOpensTheTabBarWithAFilledInQuery) {
    // Simplified Chinese gets four tabs and English three, while the link must fill in the same
    // query under both.
    for (const std::string language : {"zh-Hans", "en"}) {
        SCOPED_TRACE(language);
        HomeHost h(withBanners({banner("北京上海", kQueryLink)}, language));
        ASSERT_TRUE(h.tapBanner(0));
        auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(h.top());
        ASSERT_TRUE(tabs);
        EXPECT_EQ(tabs->viewControllers().size(), language == "zh-Hans" ? 4u : 3u);
        auto query = queryTab(h);
        ASSERT_TRUE(query);
        // The screen takes link mode over once loaded; the link itself stays.
        EXPECT_EQ(query->jumpParamDict(),
                  (nlohmann::json{{"FromCityForJump", "PEK"}, {"ToCityForJump", "SHA"}, {"GoDateForJump", "2027-01-05"}}));
        // This host serves no route network: the query screen says so.
        ASSERT_TRUE(h.driver.waitUntil([] { return ui::Application::shared().visibleAlert() != nullptr; }));
        ASSERT_TRUE(h.driver.tapAlertButton(0));
        ASSERT_TRUE(h.driver.tap(h.driver.findById("navigationBack"))) << h.driver.lastError();
        EXPECT_EQ(h.top().get(), &h.home());
    }
}

TEST(BannerLinks, ResultLinkSearchesInTheBackgroundAndOpensTheResults) {
    std::shared_ptr<hostsim::FlightSearchHost> flights;
    HomeHost h(withFlightHost({banner("北京广州", kResultLink)}, &flights));
    ASSERT_TRUE(h.tapBanner(0));
    ASSERT_TRUE(h.driver.waitUntil([&] { return h.top()->className() == "FlightDisplayViewController"; }));
    auto results = std::dynamic_pointer_cast<FlightDisplayViewController>(h.top());
    EXPECT_TRUE(results->hidesBottomBarWhenPushed());
    ASSERT_TRUE(results->jumpResult());
    const auto& answer = *results->jumpResult();
    ASSERT_TRUE(answer.FlightProviderJump && !answer.FlightProviderJump->isEmpty());
    EXPECT_EQ(answer.FlightProviderJump->flights->front().toCityThreeCode, "CAN");
    EXPECT_EQ(answer.FromCityNameForJump, "北京");
    EXPECT_EQ(answer.ToCityNameForJump, "广州");
    EXPECT_EQ(answer.FlightArgJumpKey.resvType, 0);
    EXPECT_EQ(answer.FlightArgJumpKey.toCityThreeCode, "CAN");
    EXPECT_EQ(answer.MinCabinsForJump.size(), 7u) << "the week around the day";
    // Answers still held are let go while the host runs, because HomeHost settles and then stops
    // it on destruction.
    flights->releaseAll();
}

// While a banner's search runs the indicator covers the whole window: the home title bar takes
// no tap until the search has answered.
TEST(BannerLinks, SearchesCoverTheWholeWindowUntilTheyAnswer) {
    using hostsim::FlightSearchHost;
    struct Case {
        std::string what, link;
        const char* held; // the search's request whose answer waits for the test
    };
    // Begin and end of the promotion are the same day, three days after the sample timetable's
    // today.
    const std::string day = hostsim::sampleAddDays(hostsim::sampleToday(), 3);
    const std::string promotion =
        "http://m.example/p?gotoActivityFlights=0&value=" +
        httptest::promotionValue(
            {{"oriCityCode", "PEK"}, {"destCityCode", "SHA"}, {"flightDateBegin", day}, {"flightDateEnd", day}});
    for (const auto& c : {Case{"result search", kResultLink, FlightSearchHost::kFlightsPath},
                          Case{"promotion search", promotion, FlightSearchHost::kActivityFlightsPath}}) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<FlightSearchHost> flights;
        HomeHost h(withFlightHost({banner("链接", c.link)}, &flights));
        h.host.setWakesMainLoop(true); // the held request's arrival is what the test waits for
        // However the case ends, the held answer is let go.
        struct HeldSearch {
            std::shared_ptr<FlightSearchHost>& flights;
            // held is declared after h and so is destroyed before it, also when an ASSERT returns
            // early. The answer is thus released before HomeHost's destructor settles and stops
            // the host.
            ~HeldSearch() { flights->releaseAll(); }
        } held{flights};
        // Holding must come before the tap; a search answered at once would leave no covered state
        // to look at.
        flights->hold(c.held);
        ASSERT_TRUE(h.tapBanner(0));
        // The arrived request proves that the search is in flight and waiting on the held answer.
        ASSERT_TRUE(h.driver.waitUntil([&] { return !h.host.requestsTo(c.held).empty(); }));
        h.driver.settle();

        auto hud = WaitHUD::shared();
        EXPECT_EQ(hud->alpha(), 1);
        ASSERT_TRUE(hud->backgroudView());
        EXPECT_EQ(hud->backgroudView()->frame(), ui::Rect(0, 0, 320, 568));
        // The tap must fail: the indicator's background starts at the window's top edge and so
        // lies over the title bar.
        EXPECT_FALSE(h.driver.tap(h.driver.findById("homeUserButton"))) << "the title bar is covered";

        flights->release(c.held);
        // A new screen or an alert ends the wait, since only the indicator's removal matters here,
        // not the search's outcome.
        ASSERT_TRUE(h.driver.waitUntil([&] { return h.top().get() != &h.home() || !h.alertMessage().empty(); }));
        h.driver.settle();
        EXPECT_EQ(hud->alpha(), 0) << "the answer takes the indicator down";
    }
}

TEST(BannerLinks, QueryAndResultLinkOpensBothScreensInOrder) {
    std::shared_ptr<hostsim::FlightSearchHost> flights;
    // Both flags are set, so the stack must hold home, tab bar and results: three screens, with
    // the tab bar at index 1 beneath the results.
    HomeHost h(withFlightHost({banner("北京广州", kResultLink + "&gotoApp=true")}, &flights));
    ASSERT_TRUE(h.tapBanner(0));
    ASSERT_TRUE(h.driver.waitUntil([&] { return h.top()->className() == "FlightDisplayViewController"; }));
    h.driver.settle();
    const auto& stack = h.nav().viewControllers();
    ASSERT_EQ(stack.size(), 3u);
    EXPECT_TRUE(std::dynamic_pointer_cast<ui::TabBarController>(stack[1]));
}

TEST(BannerLinks, ResultLinkFailuresShowTheirText) {
    struct Case {
        std::string what, link;
        bool fareSearchFails;
        std::string alert;
    };
    const std::string base = "http://m.example/p?gotoAppFlightRes=true&fromCityThreeCode=PEK";
    // XYZ is a destination that yields no flight; adding backDate turns the same search into a
    // round trip with another text. The last row uses a link that otherwise opens results, so its
    // alert comes from the failing fare search alone.
    for (const auto& c : {
             Case{"no date", base + "&toCityThreeCode=CAN", false, "航班查询失败!"},
             Case{"one way, no flight", base + "&toCityThreeCode=XYZ&goDate=2027-01-05", false, "未查询到航班"},
             Case{"round trip, no flight", base + "&toCityThreeCode=XYZ&goDate=2027-01-05&backDate=2027-01-09", false,
                  "未查询到相应航班信息，请更改日期重新查询！"},
             Case{"fare search fails", kResultLink, true, "网络连接失败，请重新尝试连接！"},
         }) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<hostsim::FlightSearchHost> flights;
        HomeHost h(withFlightHost({banner("链接", c.link)}, &flights));
        if (c.fareSearchFails) flights->failAlways(hostsim::FlightSearchHost::kMinPricePath, hostsim::Reply::nonJson());
        ASSERT_TRUE(h.tapBanner(0));
        ASSERT_TRUE(h.driver.waitUntil([&] { return !h.alertMessage().empty(); }));
        EXPECT_EQ(h.alertMessage(), c.alert);
        EXPECT_EQ(h.top().get(), &h.home()) << "no results open";
        flights->releaseAll();
    }
}

} // namespace

namespace {

// A promotion link runs the promotion search alone: with no host to give it a key pair it fails
// with the network text, and whatever else the address holds (a flight search) is not followed.
TEST(BannerLinks, PromotionLinkFollowsNothingElse) {
    HomeHost h(withBanners({banner("促销", "http://m.example/p?gotoActivityFlights=0&gotoApp=true&"
                                          "fromCityThreeCode=PEK&toCityThreeCode=SHA&goDate=2027-01-05&value=abc")}));
    ASSERT_TRUE(h.tapBanner(0));
    // alertMessage runs pending work on each look, so the wait also lets the search's failure come
    // through.
    ASSERT_TRUE(h.driver.waitUntil([&] { return !h.alertMessage().empty(); }));
    EXPECT_EQ(h.alertMessage(), "网络连接异常,请稍后再试!");
    EXPECT_EQ(h.top().get(), &h.home());
}

} // namespace
