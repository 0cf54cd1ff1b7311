/*
 * Drives the list of fare watches against simulated hosts for the watches and for the flight
 * search. Watches are placed with the host, the list screen loads them page by page, and a tapped
 * card leads either to the editor or, once tickets are found, through a fare query and a flight
 * search to the results screen. The tests compare what the screen holds with the requests the
 * hosts recorded. A prepared reply answers the next request to its path, so it must be set just
 * before the step it is meant for.
 */
#include <gtest/gtest.h>

#include "classes/flights/search/Flight.h"
#include "classes/flights/search/FlightDisplayViewController.h"
#include "classes/flights/watch/Bespeak.h"
#include "hostsim/Request.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "tests/classes/flights/watch/WatchFixture.h"

namespace {
using nlohmann::json;
using hostsim::FareWatchHost;
using hostsim::FlightSearchHost;
using hostsim::Reply;
using Edge = ui::testing::Driver::Edge;

class FareWatchListTest : public watchtest::WatchFixture {
protected:
    // Pulls at the foot of the list and waits for the load to end. The result tells only whether
    // the gesture could be made, not whether a page came.
    bool pullUp() {
        const bool ok = d().pull(list->uiTableView(), Edge::Bottom, 80);
        EXPECT_TRUE(ok) << d().lastError();
        d().settle();
        waitList();
        return ok;
    }
    // Taps the card of the watch at that place of the list.
    void tapCard(int index) {
        ASSERT_TRUE(d().tap(d().findById("bespeakCard" + std::to_string(index)))) << d().lastError() << d().dump();
        d().settle();
    }
    // Waits for the results screen and gives null if it never comes to the top, so callers check
    // the pointer before using it.
    std::shared_ptr<FlightDisplayViewController> results() {
        EXPECT_TRUE(d().waitUntil([&] { return std::dynamic_pointer_cast<FlightDisplayViewController>(top()) != nullptr; }, 10))
            << d().dump();
        idle();
        return std::dynamic_pointer_cast<FlightDisplayViewController>(top());
    }
    // Reads the departure day from the last flight search the host received. It travels encrypted,
    // in the form or in the address, and is decrypted with a key shortened from the first half of
    // the host's pair. An empty string means no search was sent and "?" that decryption failed;
    // neither can equal a day.
    std::string searchedDay() {
        auto sent = host.requestsTo(FlightSearchHost::kFlightsPath);
        if (sent.empty()) return "";
        auto field = sent.back().form.count("fd") ? sent.back().form.at("fd") : sent.back().query["fd"];
        return flights->cipher().decryptField(field, hostsim::HostCipher::shorten(flights->pair().first)).value_or("?");
    }
};

TEST_F(FareWatchListTest, CardsShowTheirStatusAndOpenTheEditor) {
    // Status 3 is left out on purpose: its card starts a purchase instead of opening the editor.
    for (int status : {4, 2, 0}) watches->addWatch(watchtest::kUser, watchtest::watch("SHA", "PEK", day(10), day(20), 800, status));
    openList();
    EXPECT_FALSE(list->btn()->isHidden()) << "shown once the list has answered";
    EXPECT_TRUE(list->noDatalable()->isHidden());
    ASSERT_EQ(list->orderArray().size(), 3u);
    EXPECT_EQ(list->total(), 3);
    for (const char* strip : {"暂无符合条件的机票", "预约时间已过期", "恭喜！机票已预订成功"})
        EXPECT_TRUE(d().find(strip)) << strip << "\n" << d().dump();
    EXPECT_EQ(d().findAll("详情").size(), 3u);
    EXPECT_TRUE(d().find("SHA城 - PEK城"));
    // Built from the record's own display dates, because the window moves with the day the test
    // runs.
    const auto line = list->orderArray()[0]->earliestTimeShow.value_or("") + "至" +
                      list->orderArray()[0]->latstTimeShow.value_or("") + "低于800元的机票";
    EXPECT_TRUE(d().find(line)) << line;

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        tapCard(i);
        auto edit = editor();
        ASSERT_TRUE(edit);
        // The editor must receive the list's own record, not an equal one; this compares pointers.
        EXPECT_EQ(edit->oldBespeak(), list->orderArray()[static_cast<std::size_t>(i)]);
        EXPECT_EQ(edit->title(), "SHA城 - PEK城");
        ASSERT_TRUE(d().back());
        waitList();
    }
    // One request for the first load and one for each of the three returns from the editor.
    EXPECT_EQ(host.requestsTo(FareWatchHost::kListPath).size(), 4u) << "each return reloads";
}

TEST_F(FareWatchListTest, TwelveWatchesComeAsFiveFiveAndTwoThenNoMore) {
    addWatches(12);
    openList();
    EXPECT_EQ(list->orderArray().size(), 5u);
    EXPECT_TRUE(list->myfooters()->hasMore());
    ASSERT_TRUE(pullUp());
    EXPECT_EQ(list->orderArray().size(), 10u);
    ASSERT_TRUE(pullUp());
    EXPECT_EQ(list->orderArray().size(), 12u);
    EXPECT_FALSE(list->myfooters()->hasMore());
    EXPECT_EQ(host.requestsTo(FareWatchHost::kListPath).back().field("pageNo"), "3");
    const auto asked = host.requestsTo(FareWatchHost::kListPath).size();
    // Pulled directly and not through pullUp(), which would demand that the gesture succeed; here
    // it matters only that no request follows.
    d().pull(list->uiTableView(), Edge::Bottom, 80);
    d().settle();
    EXPECT_EQ(host.requestsTo(FareWatchHost::kListPath).size(), asked) << "no more pages: nothing is asked";
}

// Page 2 is answered with a single watch, giving 5 + 1 = 6. The next request must ask for page 3,
// whose two watches make 8, and the footer then reports the end although the total says 12. The
// page number thus moves on with each reply, whatever the count of entries.
TEST_F(FareWatchListTest, AShortPageMovesOnToTheNextPage) {
    addWatches(12);
    openList();
    json shortPage = {{"ifSuccess", "Y"}, {"numSum", 12},
                      {"tktAppointInfoList", json::array({watchtest::watch("SHA", "PEK", day(10), day(20), 800, 0)})}};
    // This entry does not pass through addWatch(), so it is given an id here.
    shortPage["tktAppointInfoList"][0]["bookId"] = 999;
    watches->failNext(FareWatchHost::kListPath, Reply::json(shortPage));
    ASSERT_TRUE(pullUp());
    EXPECT_EQ(list->orderArray().size(), 6u);
    EXPECT_TRUE(list->myfooters()->hasMore());
    ASSERT_TRUE(pullUp());
    EXPECT_EQ(host.requestsTo(FareWatchHost::kListPath).back().field("pageNo"), "3") << "not page 2 again";
    EXPECT_EQ(list->orderArray().size(), 8u);
    EXPECT_FALSE(list->myfooters()->hasMore());
}

TEST_F(FareWatchListTest, InEnglishTheWindowLineLeadsWithTheCap) {
    InternationalUtil::setUserlanguage("en");
    // Fixed dates, unlike the other tests, because the expected line is written out in full.
    watches->addWatch(watchtest::kUser, watchtest::watch("SHA", "PEK", "2027-12-25", "2027-12-31", 800, 0));
    openList();
    auto line = std::dynamic_pointer_cast<ui::Label>(d().find("below 800 CNY tickets 12-25 to 12-31"));
    ASSERT_TRUE(line) << d().dump();
    EXPECT_EQ(line->font().size, 11);
    // The language is set for the whole application and not for this fixture, so it is put back to
    // Chinese at the end.
    InternationalUtil::setUserlanguage("zh-Hans");
}

// A watch saved in Chinese lists its cities in the interface language.
TEST_F(FareWatchListTest, TheCitiesReadInTheInterfaceLanguage) {
    auto saved = watchtest::watch("SHA", "PEK", day(10), day(20), 800, 0);
    saved["fromCityName"] = "上海";
    saved["toCityName"] = "北京";
    watches->addWatch(watchtest::kUser, saved);
    // The Chinese pass comes last, which also leaves the interface in the language that other
    // tests expect.
    for (const auto& [language, route] : {std::pair<const char*, const char*>{"en", "Shanghai - Beijing"},
                                          {"zh-Hans", "上海 - 北京"}}) {
        SCOPED_TRACE(language);
        InternationalUtil::setUserlanguage(language);
        openList();
        EXPECT_TRUE(d().find(route)) << d().dump();
        ASSERT_TRUE(d().back()) << d().lastError();
        d().settle();
    }
}

TEST_F(FareWatchListTest, TheLimitOfTenCountsTheSignedInTravellersOwnWatches) {
    // Exactly ten, the limit itself: the add button answers with an alert and the list stays on
    // top.
    addWatches(10);
    openList();
    ASSERT_TRUE(d().tap(list->btn())) << d().lastError();
    EXPECT_EQ(takeAlert(), "最多生成10个预约,如需再添加，可删除或修改现有预约");
    EXPECT_EQ(top(), list);

    // Another traveller on this device, with nine: the editor opens.
    app->nav->popToRoot(false);
    signIn("U3002");
    // The host now holds nineteen watches, ten of the first traveller and nine of this one. A
    // count over everybody would refuse the editor.
    for (int i = 0; i < 9; ++i) watches->addWatch("U3002", watchtest::watch("SHA", "PEK", day(10), day(20), 800, 0));
    openList();
    ASSERT_TRUE(d().tap(list->btn())) << d().lastError();
    auto edit = editor();
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->title(), "新增预约机票");
    // A form without an old record adds a watch instead of changing one.
    EXPECT_EQ(edit->oldBespeak(), nullptr);

    // And one with none is not held to the earlier count.
    app->nav->popToRoot(false);
    signIn("U3003");
    openList();
    EXPECT_EQ(list->total(), 0);
    EXPECT_FALSE(list->noDatalable()->isHidden());
    ASSERT_TRUE(d().tap(list->btn())) << d().lastError();
    EXPECT_TRUE(editor());
}

TEST_F(FareWatchListTest, AFailedFirstPageAlertsAndAFailedLoadMoreShowsTheEmptyText) {
    watches->failNext(FareWatchHost::kListPath, Reply::json({{"ifSuccess", "N"}, {"errMsg", "系统繁忙"}}));
    openList();
    EXPECT_EQ(takeAlert(), "系统繁忙");
    EXPECT_TRUE(list->btn()->isHidden()) << "no add button before a list has come";
    EXPECT_FALSE(list->myheaders()->isRefreshing());

    // A failure without a text still ends the header.
    watches->failNext(FareWatchHost::kListPath, Reply::json({{"ifSuccess", "N"}}));
    ASSERT_TRUE(d().pull(list->uiTableView(), Edge::Top, 80));
    waitList();
    EXPECT_EQ(ui::Application::shared().visibleAlert(), nullptr);

    // Seven fill one page of five and leave two, so there is a next page whose load can fail.
    addWatches(7);
    ASSERT_TRUE(d().pull(list->uiTableView(), Edge::Top, 80));
    waitList();
    ASSERT_EQ(list->orderArray().size(), 5u);
    EXPECT_FALSE(list->btn()->isHidden());
    // By design: a failed next page says there are no watches and hides the add
    // button, though the five shown stay.
    watches->failNext(FareWatchHost::kListPath, Reply::empty());
    ASSERT_TRUE(pullUp());
    EXPECT_EQ(takeAlert(), "网络连接异常,请稍后再试!");
    EXPECT_FALSE(list->noDatalable()->isHidden());
    EXPECT_TRUE(list->btn()->isHidden());
    EXPECT_EQ(list->orderArray().size(), 5u);
    EXPECT_FALSE(list->myfooters()->isRefreshing());
}

// The fares cover days 10 to 13. With a cap of 1000, "-" and "-1.0" are no fares and 1200 is too
// dear, so 800 on day 13 is searched, offset 3. With a cap of 500 none fits and the search falls
// back to the first day, offset 0.
TEST_F(FareWatchListTest, BuyingSearchesTheFirstDayWithinTheCap) {
    struct Case {
        int cap;
        int searchedDay; // days after the first day of the window
    };
    for (const auto& c : {Case{1000, 3}, Case{500, 0}}) {
        SCOPED_TRACE(c.cap);
        watches->addWatch(watchtest::kUser, watchtest::watch("SHA", "PEK", day(10), day(20), c.cap, 3));
        openList();
        json fares = json::array();
        const char* prices[] = {"-", "-1.0", "1200", "800"};
        for (int i = 0; i < 4; ++i) fares.push_back({{"date", day(10 + i)}, {"price", prices[i]}});
        // Used here to hand over a chosen fare list, not a failure: the reply simply takes the
        // place of the host's own.
        flights->failNext(FlightSearchHost::kMinPricePath, Reply::json(fares));
        EXPECT_TRUE(d().find("有票啦，赶紧去抢"));
        EXPECT_TRUE(d().find("购买"));
        tapCard(0);
        auto shown = results();
        ASSERT_TRUE(shown);
        // Checked twice: the day that went over the wire, decrypted, and the day the results
        // screen keeps in its filter.
        EXPECT_EQ(searchedDay(), day(10 + c.searchedDay));
        EXPECT_EQ(shown->curFlightFilterArg()->firstDate, day(10 + c.searchedDay));
        EXPECT_EQ(shown->curFlightFilterArg()->cabin, "1");
        EXPECT_EQ(shown->minPriceArray().size(), 4u);
        const auto fareQuery = host.requestsTo(FlightSearchHost::kMinPricePath).back().query;
        EXPECT_EQ(fareQuery.at("fds"), day(10)) << "the fares of the window, sent in the address";
        EXPECT_EQ(fareQuery.at("fde"), day(20));
        app->nav->popToRoot(false);
        // Takes this watch out of the ticket-found state, so that in the next pass the strip and
        // the buy label can come only from the watch added there.
        watches->setStatus(std::stoi(list->orderArray()[0]->bespeakId.value_or("0")), 4);
        d().settle();
    }
}

TEST_F(FareWatchListTest, BuyingTellsWhatFailed) {
    // Cap 9999 keeps the price from deciding anything here. The order of adding matters: the list
    // shows the newest first, so the second watch is card 0 and this one card 1.
    watches->addWatch(watchtest::kUser, watchtest::watch("SHA", "PEK", day(10), day(20), 9999, 3));
    watches->addWatch(watchtest::kUser, watchtest::watch("SHA", "XYZ", day(10), day(20), 9999, 3));
    openList();
    // The newest first: the route without flights.
    tapCard(0);
    EXPECT_EQ(takeAlert(), "未查询到航班");
    EXPECT_EQ(top(), list);

    // A failed fare list is said, and the flights of the first day still open.
    flights->failNext(FlightSearchHost::kMinPricePath, Reply::nonJson());
    tapCard(1);
    EXPECT_EQ(takeAlert(), "最低票价列表未获取到");
    auto shown = results();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->curFlightFilterArg()->firstDate, day(10));
    EXPECT_TRUE(shown->minPriceArray().empty());

    // A buy answered after the traveller left the list opens nothing.
    app->nav->popTo(list, false);
    d().settle();
    waitList();
    flights->hold(FlightSearchHost::kFlightsPath);
    const auto searched = host.requestsTo(FlightSearchHost::kFlightsPath).size();
    tapCard(1);
    // Leaving must wait until the search has reached the host, whose answer is being held;
    // otherwise the test would cover leaving before the search, not during it.
    ASSERT_TRUE(d().waitUntil([&] { return host.requestsTo(FlightSearchHost::kFlightsPath).size() > searched; }));
    app->nav->popToRoot(false);
    flights->release(FlightSearchHost::kFlightsPath);
    idle();
    // One controller is the root alone: the late answer found the list gone and pushed no results
    // screen.
    EXPECT_EQ(app->nav->viewControllers().size(), 1u) << "nothing was pushed";
}

} // namespace
