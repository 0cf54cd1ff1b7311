#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "classes/flights/search/FlightSearchDataCenter.h"
#include "classes/refdata/calendar/ZQCalendarGridView.h"
#include "classes/refdata/calendar/ZQCalendarViewController.h"
#include "classes/refdata/pickers/CityHistory.h"
#include "classes/refdata/pickers/CitySelectViewController.h"
#include "classes/ads/BVScrollerView.h"
#include "hostsim/Reply.h"
#include "hostsim/sample/Banners.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "tests/classes/flights/query/FlightScreensHost.h"
#include "tests/support/HeapAsked.h"
#include "tests/support/SharedState.h"

namespace {

using flightscreens::FlightScreens;
using nlohmann::json;

constexpr const char* kRoutePath = "tovane3g/remote/wr/flightQueryService.wr?action=getAirlines";
constexpr const char* kAdPath =
    "tovane3g/remote/wr/queryAd.wr?action=queryAdvertisementByTempCode_G_500_I_400&adTemplateCode=AD_P_001";

json fare(const std::string& date, json price) { return {{"date", date}, {"price", std::move(price)}}; }

class FlightQueryScreenTest : public FlightScreens {
protected:
    // An arrival for Guangzhou that differs from the one shown, so that choosing it loads fares.
    std::string otherArrival() { return query->toCity() && query->toCity()->threeCode == "CTU" ? "KMG" : "CTU"; }
    // Taps the view, holds the answer on `path` until another screen is on top, then lets it go:
    // nothing is pushed over that screen and no alert shows.
    void expectDroppedAfterMovingOn(const char* path, const std::shared_ptr<ui::View>& tapped) {
        host.setWakesMainLoop(true); // the held request's arrival is what the test waits for
        fs->hold(path);
        ASSERT_TRUE(app->driver.tap(tapped)) << app->driver.lastError();
        waitFor([&] { return !host.requestsTo(path).empty(); });
        auto other = std::make_shared<MyNavigationViewController>();
        app->nav->push(other, false);
        fs->release(path);
        ASSERT_TRUE(lanyu::testing::waitUntilIdle(app->driver));
        EXPECT_EQ(app->nav->topViewController(), other);
        auto alert = ui::Application::shared().visibleAlert();
        EXPECT_EQ(alert, nullptr) << alert->message();
    }
    // A finger moves the banner to that page and taps its picture.
    void tapBannerPage(int page) {
        auto& d = app->driver;
        auto strip = query->banner()->imageSV();
        std::shared_ptr<ui::View> picture;
        for (const auto& v : strip->subviews())
            if (v->tag() == page && v->className() == "BVImageView") picture = v;
        ASSERT_TRUE(picture);
        for (int tries = 0; tries < 3; ++tries) {
            const int shown = static_cast<int>(strip->contentOffset().x / strip->frame().width() + 0.5);
            if (shown != page) {
                ASSERT_TRUE(d.scroll(strip, (page - shown) * strip->frame().width(), 0)) << d.lastError();
            }
            if (d.tap(picture)) return;
        }
        FAIL() << d.lastError() << d.dump();
    }
    // The date control opens the date picker; a finger on the day chooses it.
    void pickGoDay(const std::string& want) {
        auto& d = app->driver;
        ASSERT_TRUE(d.tap(query->fromDateButton())) << d.lastError();
        waitFor([&] { return std::dynamic_pointer_cast<ZQCalendarViewController>(top()) != nullptr && !loadingShown(); });
        d.settle();
        auto cell = calendarDay(want);
        ASSERT_TRUE(cell) << want;
        ASSERT_TRUE(d.tap(cell)) << d.lastError();
        d.advance(1);
        d.settle();
        ASSERT_EQ(top(), query) << d.dump();
    }
};

TEST_F(FlightQueryScreenTest, OpensOneWayWithDefaultCitiesAndDates) {
    openQuery();
    EXPECT_EQ(tabs->title(), "机票");
    EXPECT_EQ(query->ticketType(), 0);
    EXPECT_FALSE(query->fromCityLabel()->text().empty());
    EXPECT_FALSE(query->toCityLabel()->text().empty());
    EXPECT_NE(query->fromCity()->threeCode, query->toCity()->threeCode);
    EXPECT_TRUE(query->isCalendarLoaded());
    EXPECT_TRUE(query->toDateView()->isHidden());
    EXPECT_FALSE(query->fromDateLabel()->text().empty());
}

// Without the route network the form stays empty and the checks ask for the cities.
TEST_F(FlightQueryScreenTest, WithoutTheRouteNetworkTheCitiesAreAskedFor) {
    host.route(kRoutePath, [](const hostsim::Request&) { return hostsim::Reply::status(500); });
    openQuery();
    takeAlert(); // the load failure
    EXPECT_TRUE(query->fromCityLabel()->text().empty());
    ASSERT_TRUE(app->driver.tap(query->toCityButton())) << app->driver.lastError();
    EXPECT_EQ(takeAlert(), "请先选择出发城市");
    EXPECT_EQ(top(), query) << "no picker opens";
    ASSERT_TRUE(app->driver.tap(query->searchButton())) << app->driver.lastError();
    EXPECT_EQ(takeAlert(), "请选择出发城市");
}

// The checks run in their order; the form is filled by a link, as the link screens do.
TEST_F(FlightQueryScreenTest, InputChecksInTheirOrder) {
    struct Case {
        json link;
        std::string alert; // "" when the search runs
    };
    const std::vector<Case> cases = {
        {{{"FromCityForJump", "PEK"}, {"ToCityForJump", "XXX"}, {"GoDateForJump", day(1)}}, "请选择到达城市"},
        {{{"FromCityForJump", "PEK"}, {"ToCityForJump", "SHA"}}, "请选择航班日期"},
        {{{"FromCityForJump", "PEK"}, {"ToCityForJump", "SHA"}, {"GoDateForJump", day(-1)}}, "出发日期不能小于当前日期"},
        // A departure in the past is refused before any round-trip check.
        {{{"FromCityForJump", "PEK"}, {"ToCityForJump", "SHA"}, {"GoDateForJump", day(-1)}, {"BackDateForJump", day(-3)}},
         "出发日期不能小于当前日期"},
        {{{"FromCityForJump", "PEK"}, {"ToCityForJump", "SHA"}, {"GoDateForJump", day(2)}, {"BackDateForJump", day(1)}},
         "返程日期不能早于起飞日期"},
        // A return on the departure day passes.
        {{{"FromCityForJump", "PEK"}, {"ToCityForJump", "SHA"}, {"GoDateForJump", day(2)}, {"BackDateForJump", day(2)}},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link.dump());
        openQuery(true, c.link);
        EXPECT_EQ(query->ticketType(), c.link.contains("BackDateForJump") ? 1 : 0);
        const auto depth = app->nav->viewControllers().size();
        ASSERT_TRUE(app->driver.tap(query->searchButton())) << app->driver.lastError();
        if (c.alert.empty()) {
            auto results = waitForResults(depth + 1);
            ASSERT_TRUE(results);
            EXPECT_EQ(results->curFlightFilterArg()->secondDate, day(2));
        } else {
            EXPECT_EQ(takeAlert(), c.alert);
            EXPECT_EQ(app->nav->viewControllers().size(), depth) << "nothing is searched";
        }
        app->nav->popToRoot(false);
        app->driver.settle();
    }
}

TEST_F(FlightQueryScreenTest, LinkModeTakesPudongAsShanghaiAndKeepsTheLinkDates) {
    openQuery(true, {{"FromCityForJump", "pvg"}, {"ToCityForJump", "PEK"}, {"GoDateForJump", day(5)}});
    EXPECT_EQ(query->fromCity()->threeCode, "SHA");
    EXPECT_EQ(query->toCity()->threeCode, "PEK");
    EXPECT_EQ(query->fromDateLabel()->text(), day(5)) << "the default dates do not replace the link's";
    EXPECT_TRUE(query->isJumpLoad());
    EXPECT_FALSE(query->isJumpMode());
}

TEST_F(FlightQueryScreenTest, DefaultDatesFollowTheRoutesFares) {
    struct Case {
        const char* name;
        json go, back;
        std::string wantGo, wantBack;
    };
    const std::vector<Case> cases = {
        {"no priced day", json::array({fare(day(0), -1), fare(day(1), -1)}), json::array({fare(day(2), -1)}), day(1), day(2)},
        {"yesterday skipped, -1 skipped, 0 taken",
         json::array({fare(day(-1), 300), fare(day(0), -1), fare(day(1), json()), fare(day(3), 0)}),
         // The return is strictly after the departure.
         json::array({fare(day(3), 200), fare(day(4), "-1"), fare(day(6), 450)}), day(3), day(6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openQuery();
        selectCity("CAN", 1);
        waitFor([&] { return query->isCalendarLoaded(); });
        const std::string to = otherArrival();
        holdCalendar("CAN", to, c.go, c.back);
        json posted;
        foundation::NotificationCenter::defaultCenter().addObserver(
            this, "FlightCalendarDidGetNotification", [&](const foundation::Notification& n) { posted = n.userInfo; });
        selectCity(to, 2);
        foundation::NotificationCenter::defaultCenter().removeObserver(this);
        EXPECT_EQ(query->fromDateLabel()->text(), c.wantGo);
        EXPECT_EQ(query->toDateLabel()->text(), c.wantBack);
        EXPECT_TRUE(posted.contains("GoDateData") && posted.contains("BackDateData")) << posted.dump();
        app->nav->popToRoot(false);
        lanyu::testing::dropShared<FlightSearchDataCenter>();
    }
}

TEST_F(FlightQueryScreenTest, RoundTripKeepsALaterReturnAndReplacesAnEarlierOne) {
    openQuery();
    selectCity("CAN", 1);
    waitFor([&] { return query->isCalendarLoaded(); });
    const std::string to = otherArrival();
    holdCalendar("CAN", to, json::array({fare(day(2), 500), fare(day(7), 520)}), json::array({fare(day(5), 400)}));
    selectCity(to, 2);
    ASSERT_EQ(query->fromDateLabel()->text(), day(2));
    ASSERT_EQ(query->toDateLabel()->text(), day(5));
    ASSERT_TRUE(app->driver.tap("往返")) << app->driver.lastError();
    EXPECT_EQ(query->ticketType(), 1);
    EXPECT_FALSE(query->toDateView()->isHidden());
    EXPECT_EQ(query->toDateLabel()->text(), day(5)) << "a later return stays";
    EXPECT_EQ(query->fromDateView()->frame(), (ui::Rect{54, 0, 133, 70}));
    ASSERT_TRUE(app->driver.tap("单程")) << app->driver.lastError();
    pickGoDay(day(7)); // a new departure alone leaves the return alone
    EXPECT_EQ(query->toDateLabel()->text(), day(5));
    ASSERT_TRUE(app->driver.tap("往返")) << app->driver.lastError();
    EXPECT_EQ(query->toDateLabel()->text(), day(8)) << "an earlier return is chosen again";
}

// The swap exchanges the cities and the two fare lists and chooses both dates anew.
TEST_F(FlightQueryScreenTest, SwapExchangesCitiesAndFares) {
    openQuery();
    selectCity("CAN", 1);
    waitFor([&] { return query->isCalendarLoaded(); });
    const std::string to = otherArrival();
    holdCalendar("CAN", to, json::array({fare(day(2), 500)}), json::array({fare(day(4), 400)}));
    selectCity(to, 2);
    ASSERT_TRUE(app->driver.tap(query->citySwitchButton())) << app->driver.lastError();
    EXPECT_EQ(query->fromCity()->threeCode, to);
    EXPECT_EQ(query->toCity()->threeCode, "CAN");
    EXPECT_EQ(query->fromDateLabel()->text(), day(4));
    EXPECT_EQ(query->toDateLabel()->text(), day(5));
}

// A departure city equal to the arrival city takes the default arrival for it.
TEST_F(FlightQueryScreenTest, DepartureEqualToArrivalReplacesTheArrival) {
    openQuery();
    const std::string arrival = query->toCity()->threeCode;
    selectCity(arrival, 1);
    EXPECT_EQ(query->fromCity()->threeCode, arrival);
    EXPECT_NE(query->toCity()->threeCode, arrival);
    EXPECT_EQ(query->toCityLabel()->text(), query->toCity()->name);
}

TEST_F(FlightQueryScreenTest, CityHistoryKeepsTheFiveNewestWithoutDuplicates) {
    openQuery();
    fs->failAlways(hostsim::FlightSearchHost::kFlightsPath,
                   hostsim::Reply::json({{"statusCode", "N"}, {"statusDescription", "无航班"}}));
    auto search = [&](const std::string& from) {
        selectCity(from, 1);
        selectCity("SHA" == from ? "PEK" : "SHA", 2);
        ASSERT_TRUE(app->driver.tap(query->searchButton())) << app->driver.lastError();
        waitFor([&] { return !loadingShown(); });
        EXPECT_EQ(takeAlert(), "无航班");
    };
    for (const char* code : {"CAN", "CTU", "CKG", "KMG", "XIY", "HGH", "CTU"}) search(code);
    std::vector<std::string> codes;
    for (const auto& c : CityHistory::read("GN", CityHistory::Side::From)) codes.push_back(c->threeCode);
    EXPECT_EQ(codes, (std::vector<std::string>{"CTU", "HGH", "XIY", "KMG", "CKG"}));
    EXPECT_FALSE(CityHistory::read("GN", CityHistory::Side::To).empty()) << "arrivals are written too";
}

// The date control opens the date picker with the form's fares; a day tapped comes back.
TEST_F(FlightQueryScreenTest, DatePickerChoosesTheDeparture) {
    openQuery();
    ASSERT_TRUE(app->driver.tap(query->fromDateButton())) << app->driver.lastError();
    waitFor([&] { return std::dynamic_pointer_cast<ZQCalendarViewController>(top()) != nullptr && !loadingShown(); });
    app->driver.settle();
    // A day the route has a fare on: only those can be chosen.
    std::string want;
    for (const auto& d : query->canSelQueryGoDates())
        if (d.value("date", "") > day(1) && d.contains("priceDisplay")) {
            want = d["date"];
            break;
        }
    ASSERT_FALSE(want.empty());
    auto cell = calendarDay(want);
    ASSERT_TRUE(cell);
    ASSERT_TRUE(app->driver.tap(cell)) << app->driver.lastError();
    app->driver.advance(1);

    app->driver.settle();
    EXPECT_EQ(top(), query);
    EXPECT_EQ(query->fromDateLabel()->text(), want);
}

// A late answer is not pushed over a screen the traveller has moved to.
TEST_F(FlightQueryScreenTest, ALateSearchAnswerIsDropped) {
    openQuery();
    expectDroppedAfterMovingOn(hostsim::FlightSearchHost::kFlightsPath, query->searchButton());
}

// A promotion banner's list is not pushed over a screen the traveller has moved to.
TEST_F(FlightQueryScreenTest, ALatePromotionListIsDropped) {
    const json promotion = {{"oriCityCode", "PEK"},    {"destCityCode", "SHA"}, {"flightDateBegin", day(2)},
                            {"flightDateEnd", day(2)}, {"flightDateGo", ""},    {"custType", "1"},
                            {"companyId", "0"},        {"termId", "T1"},        {"channelId", "9"},
                            {"searchFlag", "1"},       {"moneyClassId", "21"}};
    const std::string link =
        "http://m.example/p?gotoActivityFlights=0&activeName=promo&value=" + fs->promotionValue(promotion);
    host.route(kAdPath, [=](const hostsim::Request&) {
        json item = {{"adImg", "http://m.example/a.png"}, {"adName", "promo"}, {"adUrl", link}};
        return hostsim::Reply::json({{"statusCode", "Y"}, {"advertisementDtos", json::array({item})}});
    });
    openQuery();
    waitFor([&] { return query->banner() != nullptr; });
    expectDroppedAfterMovingOn(hostsim::FlightSearchHost::kActivityFlightsPath, query->banner());
}

// A banner's results search that fails says nothing over a screen the traveller has moved to.
TEST_F(FlightQueryScreenTest, ALateBannerResultsSearchFailureIsNotSaid) {
    const std::string link =
        "http://m.example/p?gotoAppFlightRes=true&fromCityThreeCode=PEK&toCityThreeCode=SHA&goDate=" + day(2);
    host.route(kAdPath, [=](const hostsim::Request&) {
        json item = {{"adImg", "http://m.example/a.png"}, {"adName", "ad"}, {"adUrl", link}};
        return hostsim::Reply::json({{"statusCode", "Y"}, {"advertisementDtos", json::array({item})}});
    });
    openQuery();
    waitFor([&] { return query->banner() != nullptr; });
    fs->failNext(hostsim::FlightSearchHost::kFlightsPath,
                 hostsim::Reply::json({{"statusCode", "N"}, {"statusDescription", "航线暂停销售"}}));
    expectDroppedAfterMovingOn(hostsim::FlightSearchHost::kFlightsPath, query->banner());
}

// A banner link fills the form with CAN to CTU and loads that route's calendar; the answers
// for CTU and for KMG each wait until their gate opens.
struct HeldLinkCalendar {
    std::shared_ptr<std::promise<void>> ctu = std::make_shared<std::promise<void>>();
    std::shared_ptr<std::promise<void>> kmg = std::make_shared<std::promise<void>>();
    std::size_t before = 0;
};

class DroppedCalendarTest : public FlightQueryScreenTest {
protected:
    std::size_t asked() { return host.requestsTo(hostsim::FlightSearchHost::kCalendarPath).size(); }
    HeldLinkCalendar fillFromLinkHeld() {
        HeldLinkCalendar held;
        const std::string fill =
            "http://m.example/p?gotoApp=true&fromCityThreeCode=CAN&toCityThreeCode=CTU&goDate=" + day(4);
        host.route(kAdPath, [=](const hostsim::Request&) {
            json list = json::array({{{"adImg", "http://m.example/a.png"}, {"adName", "ad"}, {"adUrl", fill}}});
            return hostsim::Reply::json({{"statusCode", "Y"}, {"advertisementDtos", list}});
        });
        openQuery();
        waitFor([&] { return query->banner() != nullptr; });
        auto search = fs;
        host.route(hostsim::FlightSearchHost::kCalendarPath,
                   [search, ctuOpen = held.ctu->get_future().share(),
                    kmgOpen = held.kmg->get_future().share()](const hostsim::Request& r) {
                       const bool kunming = r.field("oriCityCode") == "KMG" || r.field("destCityCode") == "KMG";
                       (kunming ? kmgOpen : ctuOpen).wait_for(std::chrono::seconds(10));
                       return search->calendar(r);
                   });
        held.before = asked();
        tapBannerPage(0);
        waitFor([&] { return asked() > held.before; });
        return held;
    }
};

// A dropped answer for a route the form left marks the fares loaded only when no newer load is
// on its way: the date picker must still wait for the newer one.
TEST_F(DroppedCalendarTest, ADroppedCalendarAnswerWaitsForTheNewerLoad) {
    auto held = fillFromLinkHeld();
    selectCity("KMG", 2);
    waitFor([&] { return asked() > held.before + 1; });
    ASSERT_FALSE(query->isCalendarLoaded());
    held.ctu->set_value(); // the link's answer, for a route the form has left
    ASSERT_TRUE(app->driver.waitUntil([&] { return query->isJumpEnd(); })) << "the link's load has ended";
    EXPECT_FALSE(query->isCalendarLoaded()) << "the newer load is still on its way";
    held.kmg->set_value();
    waitFor([&] { return query->isCalendarLoaded(); });
}

// With no newer load to wait for (a swap asks for none), the dropped answer ends the wait: the
// date picker opens without the left route's fares instead of waiting for ever.
TEST_F(DroppedCalendarTest, ADroppedCalendarAnswerWithNoNewerLoadEndsTheWait) {
    auto held = fillFromLinkHeld();
    held.kmg->set_value();
    ASSERT_TRUE(app->driver.tap(query->citySwitchButton())) << app->driver.lastError();
    ASSERT_EQ(query->fromCity()->threeCode, "CTU");
    ASSERT_FALSE(query->isCalendarLoaded());
    held.ctu->set_value(); // the link's answer, for CAN to CTU, which the form no longer shows
    ASSERT_TRUE(app->driver.waitUntil([&] { return query->isJumpEnd(); })) << "the link's load has ended";
    EXPECT_TRUE(query->isCalendarLoaded());
    EXPECT_TRUE(query->canSelQueryGoDates().empty()) << "the left route's fares are not taken";
}

TEST_F(FlightQueryScreenTest, BannerLinksFillTheFormOrOpenResults) {
    const std::string fill = "http://m.example/p?gotoApp=true&fromCityThreeCode=CAN&toCityThreeCode=CTU&goDate=" +
                             day(4) + "&backDate=" + day(6);
    const std::string results = "http://m.example/p?gotoAppFlightRes=true&fromCityThreeCode=PEK&toCityThreeCode=SHA&goDate=" +
                                day(2) + "&fromCityName=北京&toCityName=上海";
    const std::string partial = "http://m.example/p?gotoApp=true&fromCityThreeCode=CAN&goDate=" + day(4);
    host.route(kAdPath, [=](const hostsim::Request&) {
        json list = json::array();
        for (const auto& url : {fill, results, partial})
            list.push_back({{"adImg", "http://m.example/a.png"}, {"adName", "ad"}, {"adUrl", url}});
        list.push_back({{"adName", "no image"}, {"adUrl", fill}});
        return hostsim::Reply::json({{"statusCode", "Y"}, {"advertisementDtos", list}});
    });
    openQuery();
    waitFor([&] { return query->banner() != nullptr; });
    EXPECT_EQ(query->adsArray().size(), 3u) << "items without an image are dropped";

    tapBannerPage(2); // a link without the arrival does nothing
    EXPECT_EQ(query->ticketType(), 0);

    tapBannerPage(0);
    waitFor([&] { return query->isJumpEnd(); });
    EXPECT_EQ(query->ticketType(), 1);
    EXPECT_EQ(query->fromCity()->threeCode, "CAN");
    EXPECT_EQ(query->toCity()->threeCode, "CTU");
    EXPECT_EQ(query->fromDateLabel()->text(), day(4));
    EXPECT_EQ(query->toDateLabel()->text(), day(6));
    EXPECT_EQ(top(), query) << "no search starts";

    const auto depth = app->nav->viewControllers().size();
    tapBannerPage(1);
    auto shown = waitForResults(depth + 1);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->title(), "北京 → 上海");
    EXPECT_FALSE(shown->curFlightsArray().empty());
}

} // namespace

// A long fare calendar reaches the form without copies of its own: the bytes the choice of an
// arrival asks stay within a few times what reading the two replies alone asks, however much of
// the network's calendar is held already (copied whole for each question, and each route's days
// copied once per hand-over on the way to the form, before).
TEST_F(FlightQueryScreenTest, ALongFareCalendarReachesTheFormWithoutCopies) {
    auto days = [&](const std::string& from, const std::string& to, int n) {
        json list = json::array();
        for (int i = 0; i < n; ++i)
            list.push_back({{"date", day(i % 300)}, {"price", 500 + i}, {"discount", "8.5"}, {"flightNo", from + to}});
        return list;
    };
    auto reply = [&](const std::string& from, const std::string& to) {
        json route = {{"flightAirLines", FlightCalendarResult::routeKey(from, to)}, {"version", "1"},
                      {"dateList", days(from, to, 6000)}};
        return json{{"statusCode", "Y"}, {"version", "1"}, {"flightCalendarMap", {{"route0", std::move(route)}}}};
    };
    openQuery();
    selectCity("CAN", 1);
    waitFor([&] { return query->isCalendarLoaded(); });
    const std::string to = otherArrival();
    // The network held: routes other than the one asked, as long as its two replies together.
    FlightCalendarResult network;
    for (const char* other : {"PEK", "SHA"}) {
        FlightCalendarDto dto;
        dto.flightAirlines = FlightCalendarResult::routeKey(other, "XIY");
        dto.dateArray = days(other, "XIY", 6000);
        network.flightCalendarMap[dto.flightAirlines] = std::move(dto);
    }
    FlightSearchDataCenter::sharedInstance()->setFlightCalendarResult(std::move(network));
    std::size_t parsing = 0;
    for (const auto& [a, b] : {std::pair{std::string("CAN"), to}, std::pair{to, std::string("CAN")}}) {
        const std::string body = reply(a, b).dump();
        parsing += lanyu::testing::heapAskedBy([&] { const json parsed = json::parse(body); });
    }
    host.route(hostsim::FlightSearchHost::kCalendarPath, [&](const hostsim::Request& r) {
        return hostsim::Reply::json(reply(r.field("oriCityCode"), r.field("destCityCode")));
    });
    const std::size_t asked = lanyu::testing::heapAskedBy([&] {
        selectCity(to, 2);
        waitFor([&] { return query->isCalendarLoaded(); });
    });
    ASSERT_EQ(query->canSelQueryGoDates().size(), 6000u);
    ASSERT_EQ(query->canSelQueryBackDates().size(), 6000u);
    EXPECT_LT(static_cast<double>(asked), 3.0 * static_cast<double>(parsing)) << asked << " bytes asked, " << parsing
                                                                              << " to read the replies";
}
