// The promotion flight list through the UI driver: its orders, the round trip's return leg and
// the booking behind the login gate, against the fake host's promotion search.
#include <cstdio>

#include <gtest/gtest.h>

#include "classes/account/LoginViewController.h"
#include "classes/flights/booking/OrderInfo.h"
#include "classes/flights/booking/OrderInfoViewController.h"
#include "classes/flights/search/Flight.h"
#include "classes/flights/search/FlightSearchDataCenter.h"
#include "classes/flights/special/ActivityFlightDisplayViewController.h"
#include "classes/web/CommonWebViewController.h"
#include "hostsim/sample/SampleTimetable.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "tests/classes/flights/special/SpecialFaresHost.h"
#include "tests/support/HeapAsked.h"

namespace {
using hostsim::FlightSearchHost;
using hostsim::Reply;
using nlohmann::json;

// follow takes its flights from the fake host and shows them through open, which tests with
// hand-made flights use directly; numbers and lastSearch then read back what a list shows and what
// the newest search asked.
class PromotionFlights : public specialtest::SpecialFares {
protected:
    std::string day(int n) const { return hostsim::sampleAddDays(hostsim::sampleToday(), n); }
    // Follows a promotion link of that trip kind, as the openers do, and shows its flights.
    std::shared_ptr<ActivityFlightDisplayViewController> follow(bool roundTrip) {
        const json query = {{"oriCityCode", "SHA"}, {"destCityCode", "CTU"}, {"flightDateBegin", day(3)},
                            {"flightDateEnd", day(3)}, {"moneyClassId", "0"}, {"routeFlag", roundTrip ? "1" : "0"}};
        json answer;
        // Either callback fills answer, a refusal under the key "failed", so the wait below ends
        // both ways and the check after it can print the reason.
        FlightSearchDataCenter::requestActivityFlightsWithURLParam_DataCenter(
            {{"value", fs->promotionValue(query)}, {"activeName", "成都特惠"}}, [&](const json& a) { answer = a; },
            [&](const json& e) { answer = {{"failed", e}}; });
        waitFor([&] { return !answer.is_null(); });
        // A fatal assertion can't be used in a function that returns a value, so the run goes on
        // after a failure here, with the missing keys read as null.
        EXPECT_TRUE(answer.contains("Flights")) << answer.dump();
        return open(answer["Flights"], answer["Param"]);
    }
    std::shared_ptr<ActivityFlightDisplayViewController> open(const json& flights, const json& arg) {
        auto list = std::make_shared<ActivityFlightDisplayViewController>();
        list->setCurFlightsArray(flights);
        list->setCurFlightFilterArg(arg);
        app->nav->push(list, true);
        waitIdle();
        return list;
    }
    std::string numbers(const ActivityFlightDisplayViewController& list) {
        std::string out;
        // Each number is followed by a blank, the last one too, which is why the expected orders
        // end in a space.
        for (const auto& f : list.curFlightsArray()) out += ActivityFlight::text(f.flightNo) + " ";
        return out;
    }
    // Reads the newest promotion search as plain json: its value field is deciphered with the
    // shortened first member of the key pair. Needs at least one such request on record; a value
    // that can't be deciphered gives null.
    json lastSearch() {
        auto r = host.requestsTo(FlightSearchHost::kActivityFlightsPath).back();
        auto plain = fs->cipher().decryptMessage(r.field("value"), hostsim::HostCipher::shorten(fs->pair().first));
        return plain ? json::parse(*plain) : json();
    }
};

TEST_F(PromotionFlights, EmptyListSaysSoAndIgnoresTaps) {
    auto list = open(json::array(), json::object());
    EXPECT_EQ(list->title(), "");
    EXPECT_TRUE(d().find("没有查询到航班信息"));
    // The tap itself must succeed: row 0 is there even with no flights, and choosing it must
    // neither leave the list nor begin an order.
    ASSERT_TRUE(d().selectRow(list->flightTableView(), 0, 0));
    d().settle();
    EXPECT_EQ(top(), list);
    EXPECT_FALSE(list->curOrderInfo());
}

TEST_F(PromotionFlights, SortButtonsTurnTheOrderRound) {
    // Only A, B and D have a take-off time, so C shows where a flight without one goes, while the
    // four prices all differ and leave no ties.
    const json flights = {{{"flightNo", "A"}, {"oriTimeBJ", "2027-03-08 09:00:00"}, {"minSeatPriceWeb", "500"}, {"remainNum", "5"}},
                          {{"flightNo", "B"}, {"oriTimeBJ", "2027-03-08 07:00:00"}, {"minSeatPriceWeb", "800"}},
                          {{"flightNo", "C"}, {"minSeatPriceWeb", "300"}},
                          {{"flightNo", "D"}, {"oriTimeBJ", "2027-03-08 11:00:00"}, {"minSeatPriceWeb", "600"}}};
    auto list = open(flights, json::object());
    EXPECT_EQ(numbers(*list), "B A D C ") << "take-off ascending on opening";
    // Each step starts from the state the one before left. 起飞 goes from 0, ascending, to 1,
    // descending, and back, with C last both times; the first tap on 价格 gives 4, ascending (300,
    // 500, 600, 800), and further taps switch between 5 and 4.
    struct Step {
        const char* button;
        int sortType;
        const char* order;
    } steps[] = {{"起飞", 1, "D A B C "}, {"起飞", 0, "B A D C "}, {"价格", 4, "C A D B "},
                 {"价格", 5, "B D A C "}, {"价格", 4, "C A D B "}};
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.button) + " " + std::to_string(s.sortType));
        ASSERT_TRUE(d().tap(s.button)) << d().lastError();
        EXPECT_EQ(list->sortType(), s.sortType);
        EXPECT_EQ(numbers(*list), s.order);
    }
    EXPECT_EQ(list->sortTag(), ActivityFlightDisplayViewController::kPrice);
}

TEST_F(PromotionFlights, RoundTripBooksBothLegs) {
    auto outbound = follow(true);
    ASSERT_FALSE(outbound->curFlightsArray().empty());
    EXPECT_EQ(outbound->title(), "上海 → 成都");
    // Read before the tap, since the return search must begin on the day of the flight chosen
    // here.
    const auto chosenDay = ActivityFlight::text(outbound->curFlightsArray().front().flightDateBJ);
    ASSERT_TRUE(d().selectRow(outbound->flightTableView(), 0, 0)) << d().lastError();
    waitIdle();
    const json asked = lastSearch();
    EXPECT_EQ(asked["oriCityCode"], "CTU") << "the return leg asks the other direction";
    EXPECT_EQ(asked["destCityCode"], "SHA");
    EXPECT_EQ(asked["flightDateBegin"], chosenDay);
    auto back = topAs<ActivityFlightDisplayViewController>();
    ASSERT_TRUE(back && back != outbound) << d().dump();
    EXPECT_EQ(back->curFlightFilterArg(), outbound->curFlightFilterArg()) << "one argument for both legs";
    // The first tap began the order and the return list carries it on, so the second tap can add
    // its flight to it.
    EXPECT_EQ(back->curOrderInfo(), outbound->curOrderInfo());

    ASSERT_TRUE(d().selectRow(back->flightTableView(), 0, 0)) << d().lastError();
    d().settle();
    // Nobody is signed in, so the second choice leads to the login screen; once signed in, the
    // flow goes on to the order without another tap on the row.
    ASSERT_TRUE(topAs<LoginViewController>()) << d().dump();
    login();
    waitIdle();
    auto fillIn = topAs<OrderInfoViewController>();
    ASSERT_TRUE(fillIn) << d().dump();
    auto info = fillIn->orderInfo();
    ASSERT_TRUE(info && info->fromFlight && info->toFlight);
    EXPECT_EQ(info->flightType, 1);
    EXPECT_TRUE(info->isActiveCabin);
    EXPECT_EQ(info->fromFlight->toCityThreeCode, "CTU");
    EXPECT_EQ(info->toFlight->toCityThreeCode, "SHA");
    EXPECT_EQ(info->toFlight->flightType, 1);
    // createFlight leaves chooseCabin unset; by the time the order form shows, the cabin named by
    // minCabinName has been chosen for the flight.
    ASSERT_TRUE(info->toFlight->chooseCabin);
    EXPECT_EQ(info->toFlight->chooseCabin->cabinName, info->toFlight->minCabinName);
}

TEST_F(PromotionFlights, ReturnLegFailuresLeaveTheOutboundList) {
    auto outbound = follow(true);
    // The screens change this same argument, so arg shows the current leg throughout: querytype is
    // 1 while the return list is open and 0 once the outbound leg is asked again.
    auto arg = outbound->curFlightFilterArg();
    // Refused with a page: the page opens and the list asks the outbound leg again.
    fs->failNext(FlightSearchHost::kActivityFlightsPath,
                 Reply::json({{"ifSuccess", "N"}, {"description", "x"}, {"expendField", url("activity/over.html")}}));
    ASSERT_TRUE(d().selectRow(outbound->flightTableView(), 0, 0));
    waitIdle();
    auto page = topAs<CommonWebViewController>();
    ASSERT_TRUE(page) << d().dump();
    EXPECT_EQ(page->title(), "成都特惠");
    EXPECT_EQ(arg->querytype, 0);
    ASSERT_TRUE(d().back());
    d().settle();

    // A return list of a sold-out flight books nothing; leaving it asks outbound again.
    fs->failNext(FlightSearchHost::kActivityFlightsPath,
                 Reply::json({{"ifSuccess", "Y"}, {"resultList", {{{"flightNo", "LY9"}, {"remainNum", "0"}}}}}));
    ASSERT_TRUE(d().selectRow(outbound->flightTableView(), 0, 0));
    waitIdle();
    auto back = topAs<ActivityFlightDisplayViewController>();
    ASSERT_TRUE(back && back != outbound);
    EXPECT_EQ(arg->querytype, 1);
    ASSERT_TRUE(d().selectRow(back->flightTableView(), 0, 0));
    EXPECT_EQ(takeAlert(), "该航班已售完");
    EXPECT_EQ(top(), back);
    // The order exists since the outbound choice, but the sold-out flight must not be put into it.
    EXPECT_FALSE(back->curOrderInfo()->toFlight);
    ASSERT_TRUE(d().back());
    d().settle();
    EXPECT_EQ(arg->querytype, 0);
    // oriCityCode() depends on the leg: it would answer CTU if querytype were still 1.
    EXPECT_EQ(arg->oriCityCode(), "SHA");

    // A plain refusal alerts its text.
    fs->failNext(FlightSearchHost::kActivityFlightsPath, Reply::json({{"ifSuccess", "N"}, {"description", "活动已结束"}}));
    ASSERT_TRUE(d().selectRow(outbound->flightTableView(), 0, 0));
    waitIdle();
    EXPECT_EQ(takeAlert(), "活动已结束");
    EXPECT_EQ(top(), outbound);
}

TEST_F(PromotionFlights, OneWaySignedInOpensTheOrderAtOnce) {
    User::sharedInstance()->setIsLoggedIn(true);
    auto list = follow(false);
    ASSERT_TRUE(d().selectRow(list->flightTableView(), 0, 0));
    waitIdle();
    auto fillIn = topAs<OrderInfoViewController>();
    ASSERT_TRUE(fillIn) << d().dump();
    EXPECT_EQ(fillIn->orderInfo()->flightType, 0);
    EXPECT_TRUE(fillIn->orderInfo()->isActiveCabin);
    EXPECT_EQ(host.requestsTo(FlightSearchHost::kActivityFlightsPath).size(), 1u) << "no return leg for one way";
}
} // namespace

namespace {
// Turning a long list round by take-off time reads no time again: the bytes the tap asks are the
// sort's room for the flights, not a reading of two times per comparison (as before).
TEST_F(PromotionFlights, TurningALongListRoundReadsNoTimeAgain) {
    constexpr int kFlights = 1000;
    json flights = json::array();
    for (int i = 0; i < kFlights; ++i) {
        char time[32];
        // The steps 7 and 13 scatter the times: flight 1 leaves at 07:13, flight 2 at 14:26. They
        // repeat after 120 flights, so the sort also meets many equal times.
        std::snprintf(time, sizeof time, "2027-03-08 %02d:%02d:00", (i * 7) % 24, (i * 13) % 60);
        flights.push_back({{"flightNo", "F" + std::to_string(i)}, {"oriTimeBJ", time}, {"minSeatPriceWeb", "500"}});
    }
    auto list = open(flights, json::object());
    const std::size_t asked = lanyu::testing::heapAskedBy([&] { ASSERT_TRUE(d().tap("起飞")) << d().lastError(); });
    EXPECT_EQ(list->sortType(), 1);
    // The allowance is per flight, one record plus 256 bytes, so it grows with the list and not
    // with the comparisons, of which sorting 1000 flights can need about ten per flight.
    EXPECT_LT(asked, kFlights * (sizeof(ActivityFlight) + 256)) << asked << " bytes asked";
}
} // namespace
