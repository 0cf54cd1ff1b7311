// The advertisement strip of the flight-status home: which screen a tapped advertisement opens,
// by the keys of its address.
#include <optional>

#include <gtest/gtest.h>

#include "classes/common/StringUtil.h"
#include "classes/flights/search/FlightDataCenter.h"
#include "classes/flights/search/FlightDisplayViewController.h"
#include "classes/flights/search/FlightQueryViewController.h"
#include "classes/flights/special/ActivityFlightDisplayViewController.h"
#include "classes/web/CommonWebViewController.h"
#include "classes/ads/BVScrollerView.h"
#include "hostsim/protocol/FlightSearchRoutes.h"
#include "hostsim/sample/SampleTimetable.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "tests/classes/flights/status/StatusHost.h"
#include "tests/support/HttpTestSupport.h"

namespace {
using nlohmann::json;
using statustest::StatusHost;

// Taps the strip's page of that index.
bool tapAd(StatusHost& s, int index) {
    // A home without a strip ends the tap here with false, so the missing banner is reported by
    // the caller's assertion and not by a crash on a null pointer.
    auto strip = s.home->banner();
    if (!strip) return false;
    // Pages are taken as 320 points wide, so index 1 moves the strip to offset 320. The move is
    // settled before the tap, because the picture is looked up on the screen as it stands then.
    strip->moveToTargetPosition(index * 320.0);
    s.d().settle();
    // By the name the screen shows for the picture.
    const bool ok = s.d().tap("advert" + std::to_string(index + 1));
    // A failed tap is recorded here with the driver's error and a dump, yet the function goes on
    // and returns the result. Callers wrap the call in ASSERT_TRUE, which is what stops their
    // case.
    EXPECT_TRUE(ok) << s.d().lastError() << s.d().dump();
    // Waiting here lets the callers look at the top screen and the recorded requests straight
    // after the tap.
    s.idle();
    return ok;
}

// Each row pairs an address with a check. The loop at the end opens a fresh home for the row, taps
// the advertisement that carries the address and hands the host to the check.
TEST(FlightStatusAdverts, EachLinkOpensItsScreen) {
    // It starts with "&" because it is appended behind a first key. The date comes back unchanged
    // as GoDateForJump in the query tab bar case.
    const std::string route = "&fromCityThreeCode=PEK&toCityThreeCode=SHA&goDate=2027-01-15";
    // The promotion searches its own route, not the one of the flight query in the same address.
    const std::string day = hostsim::sampleAddDays(hostsim::sampleToday(), 3);
    // This route, CAN to CTU, differs from PEK to SHA on purpose: the cities of the resulting list
    // then tell which of the two was searched. Begin and end are the same day, three days after
    // the sample's today.
    const std::string promotion =
        "&activeName=promo&value=" + httptest::promotionValue({{"oriCityCode", "CAN"}, {"destCityCode", "CTU"},
                                                               {"flightDateBegin", day}, {"flightDateEnd", day}});

    // The checks are lambdas, so a failed ASSERT inside one leaves only that lambda. The loop then
    // goes on with the next address.
    struct Case {
        const char* name;
        std::string link;
        std::function<void(StatusHost&)> check;
    };
    const Case cases[] = {
        {"a page with its flags", "pages/a.html?isAct=true&actTime=20141001083000&isShare=true&shareContent=hi",
         [](StatusHost& s) {
             auto page = std::dynamic_pointer_cast<CommonWebViewController>(s.top());
             ASSERT_TRUE(page) << s.d().dump();
             EXPECT_TRUE(page->isAct());
             EXPECT_TRUE(page->isShare());
             // The digits are read as yyyyMMddHHmmss, so 20141001083000 is 1 October 2014 at
             // 08:30:00. Here another key follows the value; a later case has it at the very end
             // of the address.
             EXPECT_EQ(page->adDate(), StringUtil::formatterStringToDate("20141001083000", "yyyyMMddHHmmss"));
             EXPECT_EQ(page->shareContent(), "hi");
             // The title is not in the address. It is the name the loop gives the second
             // advertisement.
             EXPECT_EQ(page->title(), "广告");
         }},
        {"promotions win over a query", "pages/a.html?gotoActivityFlights=0&gotoApp=true" + route + promotion,
         [&](StatusHost& s) {
             auto list = std::dynamic_pointer_cast<ActivityFlightDisplayViewController>(s.top());
             ASSERT_TRUE(list) << s.d().dump();
             ASSERT_FALSE(list->curFlightsArray().empty());
             // CAN and CTU can only come from the promotion's value; had the address's own city
             // keys been used, PEK and SHA would stand here.
             EXPECT_EQ(ActivityFlight::text(list->curFlightsArray()[0].oriCityCode), "CAN");
             EXPECT_EQ(ActivityFlight::text(list->curFlightsArray()[0].destCityCode), "CTU");
             // One request to the activity path and none to the flights path shows that the
             // promotion replaces the flight query, although gotoApp=true and a full route are in
             // the same address.
             const auto asked = s.h.host.requestsTo(hostsim::FlightSearchHost::kActivityFlightsPath);
             ASSERT_EQ(asked.size(), 1u);
             EXPECT_EQ(asked[0].field("activeName"), "promo");
             EXPECT_TRUE(s.h.host.requestsTo(hostsim::FlightSearchHost::kFlightsPath).empty()) << "no flight query";
         }},
        {"a flight result", "pages/a.html?gotoAppFlightRes=true" + route,
         [](StatusHost& s) {
             // The result screen appears only after the search has answered, so the check polls
             // for it instead of relying on the idle wait in tapAd.
             ASSERT_TRUE(s.d().waitUntil([&] { return std::dynamic_pointer_cast<FlightDisplayViewController>(s.top()) != nullptr; }))
                 << s.d().dump();
             s.idle();
             auto results = std::dynamic_pointer_cast<FlightDisplayViewController>(s.top());
             EXPECT_FALSE(results->curFlightsArray().empty()) << "the link's flights";
         }},
        {"a query tab bar", "pages/a.html?gotoApp=true" + route,
         [](StatusHost& s) {
             auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(s.top());
             ASSERT_TRUE(tabs);
             // Entry 1 of the navigation stack, just above the root, is the tab bar that holds the
             // status home. The link must push another one and not reuse it.
             ASSERT_NE(tabs, s.h.nav().viewControllers()[1]) << "a new tab bar";
             EXPECT_EQ(tabs->viewControllers().size(), 4u);
             auto query = std::dynamic_pointer_cast<FlightQueryViewController>(tabs->viewControllers()[0]);
             ASSERT_TRUE(query);
             EXPECT_EQ(query->jumpParamDict()["GoDateForJump"], "2027-01-15");
             // Its back button goes to the root screen.
             ASSERT_TRUE(s.d().tap(s.d().findById("navigationBack")));
             s.idle();
             // With the root, the first tab bar and the new one on the stack, going back a single
             // step would leave at least two entries. A count of one shows that it goes all the
             // way.
             EXPECT_EQ(s.h.nav().viewControllers().size(), 1u);
         }},
        {"a flight link without a date", "pages/a.html?gotoApp=true&fromCityThreeCode=PEK&toCityThreeCode=SHA",
         [](StatusHost& s) { EXPECT_EQ(s.top(), s.h.nav().viewControllers()[1]) << "nothing opens"; }},
        {"a flight link whose query starts with a city",
         "pages/a.html?fromCityThreeCode=CAN&toCityThreeCode=SHA&goDate=2027-01-15&fromCityName=广州&gotoApp=true",
         [](StatusHost& s) {
             // In this address a city key follows the "?" directly and gotoApp comes last. The
             // values must be found wherever their keys stand, the first one included.
             auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(s.top());
             ASSERT_TRUE(tabs) << s.d().dump();
             auto query = std::dynamic_pointer_cast<FlightQueryViewController>(tabs->viewControllers()[0]);
             ASSERT_TRUE(query);
             EXPECT_EQ(query->jumpParamDict()["FromCityForJump"], "CAN");
             // The city name is written in the address as plain Chinese characters and must arrive
             // unchanged.
             EXPECT_EQ(query->jumpParamDict()["FromCityNameForJump"], "广州");
         }},
        {"a page whose activity time ends the address", "pages/a.html?isAct=true&actTime=20141001083000",
         [](StatusHost& s) {
             auto page = std::dynamic_pointer_cast<CommonWebViewController>(s.top());
             ASSERT_TRUE(page) << s.d().dump();
             // No "&" follows the time here, so its value runs to the end of the address. It must
             // give the same date as in the first case.
             EXPECT_EQ(page->adDate(), StringUtil::formatterStringToDate("20141001083000", "yyyyMMddHHmmss"));
         }},
        {"the tab bar's back button", "pages/a.html?gotoApp=true" + route,
         [](StatusHost& s) {
             ASSERT_TRUE(std::dynamic_pointer_cast<ui::TabBarController>(s.top()));
             auto back = s.d().findById("navigationBack");
             ASSERT_TRUE(back) << s.d().dump();
             EXPECT_EQ(back->frame().width(), 12);
             EXPECT_EQ(back->frame().height(), 20);
         }},
    };
    // A new host for each row keeps the screens and recorded requests of one case out of the next;
    // the promotion case counts its requests exactly.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        statustest::StatusOptions options;
        // The address under test comes second, so the strip has to move before the tap. Opening
        // the first page by mistake would load pages/b.html and fail the check.
        options.ads = json::array({statustest::ad("另一个", "pages/b.html"), statustest::ad("广告", c.link)});
        StatusHost s(options);
        ASSERT_TRUE(s.open());
        ASSERT_TRUE(s.home->banner()) << s.d().dump();
        EXPECT_EQ(s.home->adeArr().size(), 2u);
        ASSERT_TRUE(tapAd(s, 1)) << s.d().lastError();
        c.check(s);
    }
}

// A list longer than a strip can show is cut to the pages it makes, and only their pictures
// are asked for.
TEST(FlightStatusAdverts, AStripMakesNoMorePagesThanItShows) {
    // The options are declared before the host, and the route below refers to them from its
    // handler. They have to outlive the host that may call it.
    statustest::StatusOptions options;
    StatusHost s(options);
    // The 300 entries are added after the host was built, so the route below serves them. Each has
    // its own picture path, ads/0.png to ads/299.png, which lets the requests be counted at the
    // end.
    for (int i = 0; i < 300; ++i)
        options.ads.push_back(statustest::ad("广告" + std::to_string(i), "pages/a.html", "ads/" + std::to_string(i) + ".png"));
    s.h.host.route(std::string(hostsim::kFlightStatusAdPath) + "&adTemplateCode=" + hostsim::kFlightStatusAdTemplate,
                   [&](const hostsim::Request&) {
                       // The picture paths are completed in a copy. Changing the options
                       // themselves would put the host's address in front again on a second
                       // request.
                       auto list = options.ads;
                       for (auto& a : list) a["adImg"] = s.url(a["adImg"].get<std::string>());
                       return hostsim::Reply::json({{"statusCode", "Y"}, {"advertisementDtos", list}});
                   });
    ASSERT_TRUE(s.open());
    auto strip = s.home->banner();
    ASSERT_TRUE(strip) << s.d().dump();
    EXPECT_EQ(strip->imageNameArr().size(), BVScrollerView::kMostPages);
    EXPECT_EQ(strip->pageControl()->numberOfPages(), static_cast<int>(BVScrollerView::kMostPages));
    std::size_t asked = 0;
    // rfind with position 0 matches only a path that begins with "/ads/", and each match adds 1 to
    // the sum.
    for (const auto& r : s.h.host.requests()) asked += r.path.rfind("/ads/", 0) == 0;
    // This is an upper bound and not an equality, because a strip may have asked for fewer
    // pictures than it has pages.
    EXPECT_LE(asked, BVScrollerView::kMostPages);
}

// A flight-result link asks the asynchronous search (its form in the body): its results are
// pushed, its failure said in the host's words or, without them, in the client's.
TEST(FlightStatusAdverts, AFlightResultLinkRunsTheAsynchronousSearch) {
    struct Case {
        const char* name;
        std::optional<json> reply; // none: the host's flights
        std::string alert;         // "" when the results open
    };
    const Case cases[] = {
        {"results", std::nullopt, ""},
        {"a failure with its text", json{{"statusCode", "N"}, {"statusDescription", "航线暂停销售"}}, "航线暂停销售"},
        {"a failure without one", json{{"statusCode", "N"}, {"statusDescription", ""}}, "航班查询失败!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        statustest::StatusOptions options;
        options.ads = json::array(
            {statustest::ad("广告", "pages/a.html?gotoAppFlightRes=true&fromCityThreeCode=PEK&toCityThreeCode=SHA&goDate=2027-01-15")});
        // Without a reply the sample host's own flights answer. With one, it is copied into both
        // lambdas, so the handler does not depend on the loop's variable.
        if (c.reply)
            options.routes = [reply = *c.reply](hostsim::FakeHost& host) {
                host.route(hostsim::FlightSearchHost::kFlightsPath, [reply](const hostsim::Request&) { return hostsim::Reply::json(reply); });
            };
        StatusHost s(options);
        ASSERT_TRUE(s.open());
        ASSERT_TRUE(tapAd(s, 0));
        s.idle();
        const auto sent = s.h.host.requestsTo(hostsim::FlightSearchHost::kFlightsPath);
        // The three outcomes share these checks of the request: sent exactly once, its form in the
        // body, and no lang among the query's keys.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_FALSE(sent[0].body.empty()) << "the asynchronous search sends a form";
        EXPECT_EQ(sent[0].query.count("lang"), 0u);
        if (c.alert.empty()) {
            auto results = std::dynamic_pointer_cast<FlightDisplayViewController>(s.top());
            ASSERT_TRUE(results) << s.d().dump();
            EXPECT_FALSE(results->curFlightsArray().empty());
            // An empty string from takeAlert stands for no alert, as the alert column does in the
            // table.
            EXPECT_EQ(s.takeAlert(), "");
        } else {
            EXPECT_EQ(s.takeAlert(), c.alert);
            // On failure the stack must be as it was before the tap, with the status home's tab
            // bar on top.
            EXPECT_EQ(s.top(), s.h.nav().viewControllers()[1]) << "the status home stays";
        }
    }
}

TEST(FlightStatusAdverts, TheQueryTabBarHasThreeTabsOutsideSimplifiedChinese) {
    // Only the language changes between the rounds: the same address gives four tabs in zh-Hans
    // and three in en and ja.
    for (const auto& [language, tabCount] : {std::pair{"zh-Hans", 4u}, std::pair{"en", 3u}, std::pair{"ja", 3u}}) {
        SCOPED_TRACE(language);
        statustest::StatusOptions options;
        options.language = language;
        options.ads = json::array(
            {statustest::ad("", "x.html?gotoApp=true&fromCityThreeCode=PEK&toCityThreeCode=SHA&goDate=2027-01-15")});
        StatusHost s(options);
        ASSERT_TRUE(s.open());
        ASSERT_TRUE(tapAd(s, 0));
        auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(s.top());
        ASSERT_TRUE(tabs);
        EXPECT_EQ(tabs->viewControllers().size(), tabCount);
    }
}

} // namespace
