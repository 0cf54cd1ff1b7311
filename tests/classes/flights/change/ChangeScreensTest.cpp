/*
 * Drives the change screens as a traveller does, with taps, rows, alert buttons and steps back,
 * and checks what is shown, which screen is on top and what was sent to the fake host. The path
 * leads from the passenger list to the choice of flights per leg, then to the calculated scheme
 * and its submission, which ends in the conflict screen, the payment or the order list; an
 * existing application has its own screen. The choices travel as PairLists, with the outbound leg
 * at index 0 and the return at index 1. Tests prepare special cases by editing the store or
 * replacing a route beforehand, and let the device settle before looking.
 */
#include <cstdio>

#include <gtest/gtest.h>

#include "classes/common/DeviceCalendar.h"
#include "classes/common/StringUtil.h"
#include "classes/flights/change/FlightChangeCalshController.h"
#include "classes/flights/change/FlightChangeHomeController.h"
#include "classes/flights/change/FlightChangeInfoController.h"
#include "classes/flights/change/FlightChangeItemCell.h"
#include "classes/flights/change/FlightChangeQueryToController.h"
#include "classes/flights/change/FlightChangeSchemeController.h"
#include "classes/flights/orders/AirOrderListViewController.h"
#include "classes/flights/orders/PaymentViewController.h"
#include "classes/refdata/calendar/ZQCalendarGridView.h"
#include "classes/refdata/calendar/ZQCalendarViewController.h"
#include "classes/web/CommonWebViewController.h"
#include "platform/ui/WebView.h"
#include "hostsim/sample/SampleTimetable.h"
#include "platform/ui/NavigationController.h"
#include "tests/classes/flights/change/ChangeScreensFixture.h"

namespace {
using nlohmann::json;
using hostsim::FlightChangeHost;
using hostsim::Reply;
using PairLists = FlightChangeQueryToController::PairLists;

// The openers set a screen's inputs before pushing it, because the screen loads with them once it
// is pushed; a setter called later would miss that first load.
class ChangeScreensTest : public changetest::ChangeScreensFixture {
protected:
    // Opens the passenger list of the round trip. A wrong number of rows is reported without
    // stopping the test, so callers that index rows should pass the count they rely on.
    std::shared_ptr<FlightChangeHomeController> openEntry(std::size_t rows) {
        auto home = std::make_shared<FlightChangeHomeController>("FlightChangeHomeController");
        home->setOrderNo(changetest::kRoundTrip);
        push(home);
        EXPECT_EQ(home->dataArray().size(), rows) << d().dump();
        return home;
    }
    // Has the form yyyy-MM-dd, which the screens take for dates and sampleAddDays counts from.
    std::string today() { return StringUtil::formatterDateToString(DeviceCalendar::now(), "yyyy-MM-dd"); }
    // The date control opens the calendar; a finger on the day chooses it.
    void pickDay(const std::shared_ptr<FlightChangeQueryToController>& screen, const std::string& ymd) {
        // A failed ASSERT in this helper ends only the helper; the calling test runs on.
        ASSERT_TRUE(d().tap(screen->dateButton())) << d().lastError();
        d().settle();
        ASSERT_TRUE(topAs<ZQCalendarViewController>()) << d().dump();
        std::shared_ptr<ui::View> cell;
        for (auto& v : d().findAllByClass("ZQCalendarGridView")) {
            // The pointer made by the cast lasts only for this line, but v keeps the view alive
            // while its day is read.
            const auto& day = std::static_pointer_cast<ZQCalendarGridView>(v)->calDay();
            char text[16];
            // Some grid cells may carry no day and cannot match.
            if (!day) continue;
            // Pads month and day to two digits, so 2027, 1, 2 becomes "2027-01-02" and compares
            // equal to the wanted text.
            std::snprintf(text, sizeof text, "%04d-%02d-%02d", day->getYear(), day->getMonth(), day->getDay());
            if (ymd == text) cell = v;
        }
        ASSERT_TRUE(cell) << ymd;
        ASSERT_TRUE(d().tap(cell)) << d().lastError();
        // Moves the clock on before checking that the calendar has gone and the query screen is on
        // top again.
        d().advance(1);
        d().settle();
        ASSERT_EQ(top(), screen) << d().dump();
    }
    // Mode 1 is the choice for the outbound leg, mode 2 for the return. Without `pairs` the screen
    // starts with no choices from an earlier leg.
    std::shared_ptr<FlightChangeQueryToController> openQuery(std::vector<FlightChangeEntry> entries, int mode,
                                                             std::shared_ptr<PairLists> pairs = nullptr) {
        auto screen = std::make_shared<FlightChangeQueryToController>("FlightChangeQueryToController");
        screen->setCardNoHeadIdDic(std::move(entries));
        screen->setControllerType(mode);
        screen->setStartSelectableDate(today());
        screen->setFlightBgPairList(std::move(pairs));
        push(screen);
        return screen;
    }
    // The calculation request goes out when the screen is pushed, so it has been logged on return.
    // A refused calculation shows up as an alert, which callers pick up with settleAlert.
    std::shared_ptr<FlightChangeSchemeController> openScheme(PairLists lists) {
        auto scheme = std::make_shared<FlightChangeSchemeController>("FlightChangeSchemeController");
        scheme->setFlightBgPairList(std::make_shared<PairLists>(std::move(lists)));
        push(scheme);
        d().settle();
        return scheme;
    }
    // A one-passenger outbound change of the round trip, to a flight of the next day.
    PairLists goChange() { return goChange(1); }
    // The pair goes into the outbound list and the return list stays empty, which the scheme sends
    // as order type 1. `days` counts from the outbound day booked now.
    PairLists goChange(int days) {
        return {{{pairOf(headIds(changetest::kRoundTrip, "1")[0], newFlight(changetest::kRoundTrip, "1", days), "1")}, {}}};
    }
    // Ticks the terms first, since the submit button only raises a notice without the tick. It
    // does not wait for the reply; callers follow it with idle or settleAlert.
    void tickAndSubmit(const std::shared_ptr<FlightChangeSubmitController>& screen) {
        ASSERT_TRUE(d().tap(screen->checkButton())) << d().lastError();
        ASSERT_TRUE(d().tap(screen->nextButton())) << d().lastError();
    }
};

TEST_F(ChangeScreensTest, TheEntryListsChangeablePassengersAndOpensTheLegTheyChange) {
    // 李明's outbound ticket cannot change; his return ticket can.
    store.update(orderstest::kUser, changetest::kRoundTrip, [](json& o) {
        // Done before the screen opens, because the list is built from the order as the host then
        // returns it. Only the outbound ticket, type 1, is touched.
        for (auto& t : o["tickets"])
            if (t.value("displayFamilyName", "") == "李明" && t.value("ticketOrderType", "") == "1") t["canChangeFlight"] = "false";
    });
    auto home = openEntry(2);
    EXPECT_TRUE(d().find("客户订单号:A60000007"));
    // In this row, column 2 holds the note for the outbound leg, 5 the return flight's number, and
    // 7 the key under which the passenger's head ids are stored.
    const auto& li = home->dataArray()[1];
    EXPECT_EQ(li[0], "李明");
    EXPECT_EQ(li[2], "不能变更");
    EXPECT_EQ(li[3], "-");
    EXPECT_EQ(li[5], "LY1306");
    EXPECT_TRUE(home->cardNoHeadIdDic().at(li[7]).goHeadId.empty()) << "an unchangeable ticket fills no entry";
    EXPECT_EQ(home->heightForRow(*home->tableView(), ui::IndexPath{0, 0}), 115) << "both legs shown";

    ASSERT_TRUE(d().tap(home->nextButton()));
    EXPECT_EQ(settleAlert(), "必须选择至少一个用户进行航班变更!");
    ASSERT_TRUE(d().tapAlertButton("确定"));
    EXPECT_EQ(top(), home) << "nothing opens";

    // Tapping a passenger toggles the tick, so two taps leave the selection empty.
    ASSERT_TRUE(d().tap("张晓岚")) << d().lastError();
    ASSERT_TRUE(d().tap("张晓岚"));
    EXPECT_TRUE(home->selSet().empty()) << "ticked and unticked";
    ASSERT_TRUE(d().tap("李明")) << d().lastError();
    ASSERT_TRUE(d().tap(home->nextButton()));
    d().settle();
    auto query = topAs<FlightChangeQueryToController>();
    ASSERT_TRUE(query) << d().dump();
    // The one ticked passenger has no outbound head id, so the outbound choice is skipped and the
    // return leg opens directly.
    EXPECT_EQ(query->controllerType(), 2) << "only a return leg to change";
    EXPECT_EQ(query->startSelectableDate(), today());

    ASSERT_TRUE(d().back());
    idle();
    EXPECT_EQ(top(), home);
    EXPECT_TRUE(home->selSet().empty()) << "coming back reloads with nothing ticked";
    EXPECT_EQ(home->dataArray().size(), 2u);
    // One request for the first opening and one for coming back.
    EXPECT_EQ(sent(hostsim::OrderHost::kDetailPath), 2u);
    // The order number is not sent in clear here, so the field is opened before it is compared.
    EXPECT_EQ(opened(host.requestsTo(hostsim::OrderHost::kDetailPath).back().field("queryInfo")), changetest::kRoundTrip);
}

TEST_F(ChangeScreensTest, ANewGoFlightMakesOnePairPerPassengerAndTheReturnLegMayStay) {
    const auto go = headIds(changetest::kRoundTrip, "1"), back = headIds(changetest::kRoundTrip, "2");
    // Three passengers, the second with nothing to change on the outbound leg.
    std::vector<FlightChangeEntry> entries = {
        {go[0], back[0], FlightChangeOldFlight{"张晓岚", "LY1301", "2027-01-01"}, FlightChangeOldFlight{"张晓岚", "LY1306", "2027-01-06"}},
        {"", back[1], std::nullopt, FlightChangeOldFlight{"李明", "LY1306", "2027-01-06"}},
        {go[1], "", FlightChangeOldFlight{"李明", "LY1301", "2027-01-01"}, std::nullopt},
    };
    auto screen = openQuery(entries, 1);
    // Three entries, but only the first and the third have an outbound flight.
    EXPECT_EQ(screen->showOldDataArray().size(), 2u);
    EXPECT_EQ(screen->hint(), "(不变更去程航班请点击下一步)");
    EXPECT_EQ(screen->nextButton()->currentTitle(), "下一步");

    // Without a date the query stops at the alert, and no request reaches the host.
    ASSERT_TRUE(d().tap(screen->queryButton()));
    EXPECT_EQ(settleAlert(), "未选择变更日期!");
    ASSERT_TRUE(d().tapAlertButton(0));
    EXPECT_EQ(sent(FlightChangeHost::kFlightListPath), 0u);

    // Tomorrow: none of its flights has left yet.
    const std::string day = hostsim::sampleAddDays(today(), 1);
    pickDay(screen, day);
    EXPECT_EQ(screen->dateText(), day);
    // Accepted but without flights: the screen turns the empty result into an alert that names the
    // chosen day.
    host.route("POST", FlightChangeHost::kFlightListPath, Reply::json({{"statusCode", "Y"}}));
    ASSERT_TRUE(d().tap(screen->queryButton()));
    EXPECT_EQ(settleAlert(), day + "没有可变更的航班!");
    ASSERT_TRUE(d().tapAlertButton(0));

    // Puts the host's own flight list back in place of the empty reply above. The handler keeps
    // its own copy of the pointer to it.
    host.route("POST", FlightChangeHost::kFlightListPath, [c = change](const hostsim::Request& r) { return c->flightList(r); });
    ASSERT_TRUE(d().tap(screen->queryButton()));
    idle();
    // The timetable's flights of the day, as the search sells them.
    const auto flights = offered("PEK", "SHA", day);
    ASSERT_FALSE(flights.empty());
    // Choosing the last row rather than the first would reveal a screen that takes row 0 whatever
    // is tapped.
    const int last = static_cast<int>(flights.size()) - 1;
    ASSERT_EQ(screen->changeDataArray().size(), flights.size()) << d().dump();
    EXPECT_EQ(screen->changeDataArray()[last][0], flights.back().no);
    EXPECT_EQ(screen->changeDataArray()[last][1], "起飞:" + flights.back().takeoff);
    // The entry without an outbound id is left out here, with no empty place between the commas,
    // unlike the pair list below.
    EXPECT_EQ(host.requestsTo(FlightChangeHost::kFlightListPath).back().field("orderHeadId"), go[0] + "," + go[1]);
    pickDay(screen, day);
    EXPECT_EQ(screen->changeDataArray().size(), flights.size()) << "the same day keeps the flights";
    ASSERT_TRUE(d().selectRow(screen->newTable(), 0, last)) << d().lastError();
    EXPECT_EQ(screen->selectedIndexPath(), last);

    ASSERT_TRUE(d().tap(screen->nextButton()));
    d().settle();
    auto returnLeg = topAs<FlightChangeQueryToController>();
    ASSERT_TRUE(returnLeg && returnLeg != screen) << d().dump();
    // Column 3 of a flight row is the segment id that goes into the pairs.
    const std::string seg = screen->changeDataArray()[last][3];
    // One entry per passenger in the order of the entries, with "null" for the second, who has
    // nothing to change on this leg, so that positions still match passengers.
    EXPECT_EQ((*returnLeg->flightBgPairList())[0],
              (std::vector<std::string>{go[0] + "," + seg + ",1", "null", go[1] + "," + seg + ",1"}));
    EXPECT_EQ(returnLeg->controllerType(), 2);
    // The return may not be looked for before the new outbound day.
    EXPECT_EQ(returnLeg->startSelectableDate(), day);
    EXPECT_EQ(returnLeg->hint(), "(不变更返程航班请点击申请变更)");
    EXPECT_EQ(returnLeg->nextButton()->currentTitle(), "申请变更");

    // Pressed without choosing a return flight: the return list stays empty, and the scheme covers
    // the outbound leg alone.
    ASSERT_TRUE(d().tap(returnLeg->nextButton()));
    idle();
    auto scheme = topAs<FlightChangeSchemeController>();
    ASSERT_TRUE(scheme) << d().dump();
    EXPECT_EQ(scheme->changeType(), 1);
    EXPECT_EQ(scheme->fcsca().orderType, "1");
    EXPECT_TRUE((*returnLeg->flightBgPairList())[1].empty());

    // Back on the go leg, a new query forgets the choice and this leg's pairs.
    ASSERT_TRUE(d().back());
    // The first step back leaves the scheme for the return leg, the second leaves that for the
    // outbound leg.
    ASSERT_TRUE(d().back());
    idle();
    ASSERT_EQ(top(), screen);
    ASSERT_TRUE(d().tap(screen->queryButton()));
    idle();
    EXPECT_FALSE(screen->selectedIndexPath());
    EXPECT_TRUE((*screen->flightBgPairList())[0].empty());
}

TEST_F(ChangeScreensTest, TheFlightATicketAlreadyHasIsNotOfferedNorCalculated) {
    // 张晓岚's outbound ticket flies on a timetable flight of tomorrow.
    const auto go = headIds(changetest::kRoundTrip, "1");
    const std::string day = hostsim::sampleAddDays(today(), 1);
    const auto flights = offered("PEK", "SHA", day);
    // Needs a second flight, so that taking out the ticket's own still leaves rows to check.
    ASSERT_GE(flights.size(), 2u);
    const hostsim::SampleFlight& own = flights.front();
    // Moves the ticket onto that flight in the store, so that the host sees it as the flight
    // already held when it answers the query.
    store.update(orderstest::kUser, changetest::kRoundTrip, [&](json& o) {
        for (auto& t : o["tickets"])
            if (t.value("orderHeadId", "") == go[0]) {
                t["flightNo"] = own.no;
                t["oriDate"] = own.date;
                t["oriTime"] = own.takeoff;
                t["destTime"] = own.arrival;
            }
    });
    auto screen = openQuery({{go[0], "", FlightChangeOldFlight{"张晓岚", own.no, own.date}, std::nullopt}}, 1);
    pickDay(screen, day);
    ASSERT_TRUE(d().tap(screen->queryButton()));
    idle();
    // Exactly one flight is missing from the day's offer, the ticket's own.
    ASSERT_EQ(screen->changeDataArray().size(), flights.size() - 1) << d().dump();
    for (const auto& row : screen->changeDataArray()) EXPECT_NE(row[0], own.no) << "a change to it would change nothing";

    // A scheme naming it anyway (a list read before the ticket moved) is refused, nothing charged.
    auto scheme = openScheme({{{pairOf(go[0], own, "1")}, {}}});
    EXPECT_EQ(settleAlert(), "航班信息已变更，请重新查询");
    EXPECT_EQ(alertTag(), FlightChangeSchemeController::kCalcFailedTag);
    ASSERT_TRUE(d().tapAlertButton(0));
    // The refused calculation leaves no unpaid application on the order.
    EXPECT_EQ(store.find(orderstest::kUser, changetest::kRoundTrip)->value("existNotPayFlightChange", ""), "false");
}

TEST_F(ChangeScreensTest, NoNewFlightOnEitherLegOpensNothing) {
    const auto back = headIds(changetest::kRoundTrip, "2");
    // This is the return leg opened on its own, with no outbound pairs behind it. The hint that
    // one may go on without a change is therefore empty, as keeping the return would leave nothing
    // to change.
    auto screen = openQuery({{"", back[0], std::nullopt, FlightChangeOldFlight{"张晓岚", "LY1306", "2027-01-06"}}}, 2);
    EXPECT_EQ(screen->hint(), "");
    ASSERT_TRUE(d().tap(screen->nextButton()));
    EXPECT_EQ(settleAlert(), "没有选择任何航班进行变更!请重新选择!");
    ASSERT_TRUE(d().tapAlertButton(0));
    EXPECT_EQ(top(), screen);
}

// Opens the scheme with each combination of filled and empty legs and reads the request it sent.
TEST_F(ChangeScreensTest, TheSchemeSendsItsLegsAsTheOrderType) {
    struct Case {
        PairLists lists;
        std::string orderType, pairs;
    };
    // The type follows from which lists are filled: both give 0, only the outbound 1, only the
    // return 2, neither -1. The pairs are joined by bars, outbound before return, and a "null"
    // entry is sent along.
    const Case cases[] = {
        {{{{"a,s1,1"}, {"b,s2,2"}}}, "0", "a,s1,1|b,s2,2"},
        {{{{"a,s1,1", "null"}, {}}}, "1", "a,s1,1|null"},
        {{{{}, {"b,s2,2"}}}, "2", "b,s2,2"},
        {{{{}, {}}}, "-1", ""},
    };
    // Refusing each calculation sends the screen back after its alert, so every row starts from
    // the same stack.
    host.route("POST", FlightChangeHost::kCalcPath, Reply::json({{"statusCode", "N"}, {"statusDescription", "无法计算"}}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orderType);
        auto scheme = openScheme(c.lists);
        const auto asked = host.requestsTo(FlightChangeHost::kCalcPath).back();
        EXPECT_EQ(asked.field("orderType"), c.orderType);
        EXPECT_EQ(asked.field("flightBgPairList"), c.pairs);
        EXPECT_EQ(settleAlert(), "无法计算");
        EXPECT_EQ(alertTag(), FlightChangeSchemeController::kCalcFailedTag);
        ASSERT_TRUE(d().tapAlertButton("知道了"));
        d().settle();
        EXPECT_NE(top(), scheme) << "a failed calculation goes back";
    }
}

TEST_F(ChangeScreensTest, TheSchemeAsksForTheTermsThenSubmitsAndOpensTheConflicts) {
    // The passenger holds a seat on the flight she leaves.
    holdSeat(headIds(changetest::kRoundTrip, "1")[0]);
    auto scheme = openScheme(goChange());
    ASSERT_EQ(scheme->showDataArray().size(), 1u);
    // One passenger on one leg, so the total is a single fee of 27.0.
    EXPECT_EQ(scheme->nextButton()->currentTitle(), "提交变更 | ￥27.0");
    EXPECT_TRUE(d().find("LY1301")) << d().dump();
    EXPECT_TRUE(d().find(newFlight(changetest::kRoundTrip, "1", 1).no));
    // Pressed without the tick: the notice appears and no submission is sent.
    ASSERT_TRUE(d().tap(scheme->nextButton()));
    EXPECT_EQ(settleAlert(), "请选择同意条款后继续！");
    ASSERT_TRUE(d().tapAlertButton(0));
    EXPECT_EQ(top(), scheme) << "the Notify alert does nothing more";
    EXPECT_EQ(sent(FlightChangeHost::kSubmitPath), 0u);

    ASSERT_TRUE(d().tap("我已阅读航班变更相关条款"));
    idle();
    auto terms = topAs<CommonWebViewController>();
    ASSERT_TRUE(terms) << d().dump();
    // The terms state the fee the scheme charges and the rules the host refuses by.
    const std::string text = terms->myWebView()->visibleText();
    for (const char* rule : {"航班起飞后不可变更", "每张机票限变更一次", "变更手续费每位旅客每个航段27元"}) {
        SCOPED_TRACE(rule);
        EXPECT_NE(text.find(rule), std::string::npos) << text;
    }
    ASSERT_TRUE(d().back());
    idle();
    // The first calculation came with the opening, the second with the return from the terms page.
    EXPECT_EQ(sent(FlightChangeHost::kCalcPath), 2u) << "coming back calculates again";

    tickAndSubmit(scheme);
    idle();
    auto calsh = topAs<FlightChangeCalshController>();
    ASSERT_TRUE(calsh) << d().dump();
    // The conflict screen takes over the scheme's own argument, so both name the same pairs.
    EXPECT_EQ(calsh->fcsca().joinedPairs(), scheme->fcsca().joinedPairs());
    EXPECT_EQ(calsh->changeType(), 1);
    // The seat held above comes back as a conflict entry the traveller has to see.
    EXPECT_TRUE(calsh->haveShowFlagFault());
    EXPECT_EQ(host.requestsTo(FlightChangeHost::kSubmitPath).back().field("flightBgAppId"), *scheme->fcsDto()->flightBgAppId);
}

TEST_F(ChangeScreensTest, AChangeThatWouldBreakTheRoundTripIsRefusedInTheHostsWords) {
    const std::string refusal = "变更后去程航班将晚于回程航班起飞，请选择其他航班";
    // The outbound moved past the return's day: the calculation is refused, and its button goes
    // back to the choice of flights.
    auto scheme = openScheme(goChange(6));
    EXPECT_EQ(settleAlert(), refusal);
    EXPECT_EQ(alertTag(), FlightChangeSchemeController::kCalcFailedTag);
    ASSERT_TRUE(d().tapAlertButton("知道了"));
    d().settle();
    EXPECT_NE(top(), scheme);

    // Two days later is calculated; a change paid meanwhile moves the return to the day
    // between: the submission is refused and the screen stays.
    scheme = openScheme(goChange(2));
    ASSERT_EQ(scheme->showDataArray().size(), 1u) << d().dump();
    // Takes the return four days forward in time. With the legs five days apart, counting from the
    // old outbound day, the return moves from day 5 to day 1, while the scheme on screen wants the
    // outbound on day 2.
    const std::string back = pairOf(headIds(changetest::kRoundTrip, "2")[0], newFlight(changetest::kRoundTrip, "2", -4), "2");
    // Built by hand and given straight to the host's handlers, so the open screen learns nothing
    // of this second change.
    hostsim::Request moving;
    moving.form = {{"userId", orderstest::kUser}, {"flightBgPairList", back}, {"orderType", "2"}};
    const json moved = json::parse(change->calc(moving).body)["flightChangeScheme"];
    // The submission uses the same form as the calculation, with the id the calculation returned
    // added to it.
    moving.form["flightBgAppId"] = moved["flightBgAppId"];
    ASSERT_EQ(json::parse(change->submit(moving).body).value("payFlag", ""), "1");
    // Stands in for the payment: only now does the return ticket move in the store.
    ASSERT_TRUE(store.applyPaidChange(orderstest::kUser, moved["flightBgAppId"]));
    tickAndSubmit(scheme);
    EXPECT_EQ(settleAlert(), refusal);
    ASSERT_TRUE(d().tapAlertButton(0));
    d().settle();
    EXPECT_EQ(top(), scheme);
    // The paid change is settled and the refused one left nothing behind, so the order has no
    // unpaid application.
    EXPECT_EQ(store.find(orderstest::kUser, changetest::kRoundTrip)->value("existNotPayFlightChange", ""), "false");
}

TEST_F(ChangeScreensTest, EachSubmissionReplyEndsInItsOwnOutcome) {
    struct Case {
        const char* name;
        json reply;
        std::string alert;
        // Tells which alert is showing: 0 is a notice that leaves the screen in place, 1 reports
        // success, and 2 offers the payment.
        int tag;
    };
    // The reply's application carries a different total, so the 27.0 expected in the payment text
    // shows that the amount comes from the calculated scheme.
    json other = FlightChangeHost::sampleScheme("FC9");
    other["totalFee"] = "￥99.0";
    // Covers refusals, a conflict flag without its application, and acceptances. In the last row
    // the status alone, with neither a verdict nor a pay flag, is treated as a success.
    const Case cases[] = {
        {"refused with a code", FlightChangeHost::refusedFixture("该航班已不可变更"), "该航班已不可变更", 0},
        {"refused without one", FlightChangeHost::refusedFixture(""), "航班变更申请未通过,请稍后再试!", 0},
        {"refused, another flag", {{"statusCode", "Y"}, {"ifSuccess", "N"}, {"resubmitFlag", "3"}}, "航班变更申请未通过,请稍后再试!", 0},
        {"conflicts but no application", {{"statusCode", "Y"}, {"ifSuccess", "N"}, {"resubmitFlag", "1"}}, "返回数据格式错误", 0},
        {"to pay", FlightChangeHost::payFixture(other),
         "变更航班的申请已初步审核通过,航班变更所产生的费用共计￥27.0元,当支付成功后申请才正式生效.", 2},
        {"accepted", FlightChangeHost::successFixture(other), "航班变更成功,跳转到订单列表页面", 1},
        {"no verdict", {{"statusCode", "Y"}}, "航班变更成功,跳转到订单列表页面", 1},
    };
    // One scheme screen serves all the rows and is ticked once; the tick has to last through the
    // refusals and the returns.
    auto scheme = openScheme(goChange());
    ASSERT_TRUE(d().tap(scheme->checkButton()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.route("POST", FlightChangeHost::kSubmitPath, Reply::json(c.reply));
        ASSERT_TRUE(d().tap(scheme->nextButton())) << d().lastError();
        EXPECT_EQ(settleAlert(), c.alert);
        EXPECT_EQ(alertTag(), c.tag);
        // For the payment question the first button is 稍后支付, which is why this row also ends in
        // the order list.
        ASSERT_TRUE(d().tapAlertButton(0));
        d().settle();
        if (c.tag == 0) {
            EXPECT_EQ(top(), scheme) << "a refusal leaves the screen as it was";
        } else {
            auto list = topAs<AirOrderListViewController>();
            ASSERT_TRUE(list) << "稍后支付 and 知道了 lead to the order list";
            EXPECT_FALSE(list->ifRefresh()) << "a new list, pushed on top";
            // Takes the screen back to the scheme for the next row, then waits, since coming back
            // to it calculates again.
            app->nav->popTo(scheme, false);
            idle();
        }
    }
}

TEST_F(ChangeScreensTest, PayingNowHandsTheCalculatedApplicationToThePayment) {
    // Put on the stack before the scheme, so that paying later has a list to go back to.
    auto list = std::make_shared<AirOrderListViewController>("AirOrderListViewController");
    push(list);
    auto scheme = openScheme(goChange());
    // The reply names another application, FC9, so the check on the payment order can tell it from
    // the calculated id.
    host.route("POST", FlightChangeHost::kSubmitPath, Reply::json(FlightChangeHost::payFixture(FlightChangeHost::sampleScheme("FC9"))));
    // The submission answered by hand leaves the application waiting on the order, as the
    // host's own does: the payment finds it.
    store.update(orderstest::kUser, changetest::kRoundTrip, [&](nlohmann::json& o) {
        o["_changeAppId"] = scheme->fcsDto()->flightBgAppId.value_or("");
        o["existNotPayFlightChange"] = "true";
    });
    tickAndSubmit(scheme);
    // Called for the waiting only: the alert has to be showing before its button can be tapped.
    settleAlert();
    ASSERT_TRUE(d().tapAlertButton("立即支付"));
    d().settle();
    auto payment = topAs<PaymentViewController>();
    ASSERT_TRUE(payment) << d().dump();
    ASSERT_TRUE(payment->order());
    EXPECT_EQ(payment->order()->orderSig, scheme->fcsDto()->flightBgAppId) << "the calculated application, not the reply's";
    EXPECT_EQ(payment->order()->orderSigFlag, "2");
    EXPECT_EQ(payment->order()->type, "2");
    EXPECT_EQ(payment->whichPay(), 2);

    // Later: an order list below is returned to and reloads.
    app->nav->popTo(scheme, false);
    idle();
    host.route("POST", FlightChangeHost::kSubmitPath, Reply::json(FlightChangeHost::payFixture(FlightChangeHost::sampleScheme("FC9"))));
    // The tick made before the payment still holds, so the button alone submits again.
    ASSERT_TRUE(d().tap(scheme->nextButton()));
    settleAlert();
    ASSERT_TRUE(d().tapAlertButton("稍后支付"));
    d().settle();
    // The list opened at the start is on top again, not a new one, and it is marked to reload.
    EXPECT_EQ(top(), list);
    EXPECT_TRUE(list->ifRefresh());
}

TEST_F(ChangeScreensTest, RowsShowTheLegsTheirPassengerChanges) {
    // Type 0 changes both legs, so old and new numbers are filled for each.
    json both = {{"guestName", "甲"}, {"whichFlight", "0"}, {"firstOldFlightNo", "LY1301"}, {"secondOldFlightNo", "LY1306"},
                 {"firstNewFlightNo", "LY1303"}, {"secondNewFlightNo", "LY1308"}, {"secondNewOriDayBJ", "9"},
                 {"secondGateFee", "13.5"}, {"subtotalFee", "￥40.5"}};
    // Type 2 changes the return only. Its outbound number LY9999 is a decoy that must not be
    // shown.
    json back = {{"guestName", "乙"}, {"whichFlight", "2"}, {"secondOldFlightNo", "LY1306"}, {"secondNewFlightNo", "LY1304"},
                 {"firstNewFlightNo", "LY9999"}, {"secondDiffPrice", "100.0"}, {"subtotalFee", "￥127.0"}};
    host.route("POST", FlightChangeHost::kCalcPath,
               Reply::json({{"statusCode", "Y"},
                            {"flightChangeScheme", {{"flightBgAppId", "FC7"}, {"totalFee", "￥167.5"},
                                                    {"flightChangeSchemeItems", json::array({both, back})}}}}));
    auto scheme = openScheme(goChange());
    ASSERT_EQ(scheme->showDataArray().size(), 2u);
    // The first number of the index path picks the item, so the two cells belong to the first and
    // the second passenger.
    auto two = std::dynamic_pointer_cast<FlightChangeItemCell>(scheme->cellForRow(*scheme->uiTableView(), {0, 0}));
    auto one = std::dynamic_pointer_cast<FlightChangeItemCell>(scheme->cellForRow(*scheme->uiTableView(), {1, 0}));
    ASSERT_TRUE(two && one);
    // Two layouts: an item changing both legs gets the taller cell of 320, one changing a single
    // leg that of 250.
    EXPECT_EQ(two->className(), "FlightChangePlans");
    // With two legs the numbers share one label, outbound before the slash and return after it.
    EXPECT_EQ(two->label("oldFlightNoLabel")->text(), "LY1301/LY1306");
    EXPECT_EQ(two->label("theNewFlightNoLabel")->text(), "LY1303/LY1308");
    EXPECT_EQ(two->label("theNewBackFlightDayLabel")->text(), "9");
    EXPECT_EQ(two->label("backFyMoneyLabel")->text(), "13.5");
    EXPECT_EQ(scheme->heightForRow(*scheme->uiTableView(), {0, 0}), 320);
    EXPECT_EQ(one->className(), "FlightChangePlan");
    EXPECT_EQ(one->label("theNewFlightNoLabel")->text(), "LY1304") << "type 2 shows the return leg";
    // The single-leg layout reuses the outbound labels for the return, so the price difference of
    // the second leg appears here, and the caption next to it names the return.
    EXPECT_EQ(one->label("goCaJiaMoneyLabel")->text(), "100.0");
    EXPECT_EQ(one->label("caJiaLabel")->text(), "返程机票差价:");
    EXPECT_EQ(one->theNewFlagImageView()->image()->name(), "flightChange_back_new.png");
    EXPECT_EQ(one->label("flightChangeMoneyLabel")->text(), "￥127.0");
    EXPECT_EQ(scheme->heightForRow(*scheme->uiTableView(), {1, 0}), 250);
}

TEST_F(ChangeScreensTest, WithoutAnApplicationIdTheSchemeCannotBeSubmitted) {
    host.route("POST", FlightChangeHost::kCalcPath,
               Reply::json({{"statusCode", "Y"}, {"flightChangeScheme", {{"totalFee", "￥27.0"}}}}));
    auto scheme = openScheme(goChange());
    EXPECT_EQ(scheme->nextButton()->currentTitle(), "提交变更 | ￥27.0") << "a scheme without items still shows its total";
    EXPECT_TRUE(scheme->showDataArray().empty());
    ASSERT_TRUE(d().tap(scheme->checkButton()));
    // The result of the tap is not checked, because the button may refuse it; what counts is that
    // no submission is sent.
    d().tap(scheme->nextButton());
    idle();
    EXPECT_EQ(sent(FlightChangeHost::kSubmitPath), 0u);
}

TEST_F(ChangeScreensTest, TheExistingApplicationIsPaidOrCancelled) {
    auto info = std::make_shared<FlightChangeInfoController>("FlightChangeInfoController");
    info->setOrderNo(changetest::kUnpaidChange);
    info->setFromButtonType(FlightChangeInfoController::kPayMode);
    info->setFirstOriginAirportCode("SHA");
    push(info);
    EXPECT_EQ(info->actionButton()->currentTitle(), "立即支付 | ￥27.0");
    // The application holds two items, and the one with order type -1 is dropped from display.
    EXPECT_EQ(info->showDataArray().size(), 1u) << "the item of type -1 is not shown";
    EXPECT_EQ(host.requestsTo(FlightChangeHost::kSchemesPath).back().field("queryFlag"), changetest::kUnpaidChange);
    ASSERT_TRUE(d().tap(info->actionButton()));
    d().settle();
    auto payment = topAs<PaymentViewController>();
    ASSERT_TRUE(payment) << d().dump();
    EXPECT_EQ(payment->order()->orderSig, "FC60000005");
    app->nav->popTo(info, false);
    idle();

    // The mode takes effect on the next load, so the application is loaded again before the title
    // is read.
    info->setFromButtonType(FlightChangeInfoController::kCancelMode);
    // Makes the cancellation fail first, with a text of the host's own that the alert must not
    // repeat.
    host.route("POST", hostsim::OrderHost::kCancelChangePath, Reply::json({{"statusCode", "N"}, {"statusDescription", "x"}}));
    info->loadApplication();
    idle();
    EXPECT_EQ(info->actionButton()->currentTitle(), "取消航班变更");
    ASSERT_TRUE(d().tap(info->actionButton()));
    EXPECT_EQ(settleAlert(), "点击确定取消本次的航班变更申请!");
    ASSERT_TRUE(d().tapAlertButton("取消"));
    idle();
    EXPECT_EQ(sent(hostsim::OrderHost::kCancelChangePath), 0u) << "取消 sends nothing";
    // Declining left the application in place, so the same button asks again.
    ASSERT_TRUE(d().tap(info->actionButton()));
    settleAlert();
    ASSERT_TRUE(d().tapAlertButton("确定"));
    EXPECT_EQ(settleAlert(), "取消航班变更失败!") << "the host's own text is not shown";
    ASSERT_TRUE(d().tapAlertButton(0));
    d().settle();
    // After a failed cancellation the screen stays, so the traveller can try again.
    EXPECT_EQ(top(), info);

    // Puts the host's own cancellation back, which also updates the order in the store.
    host.route("POST", hostsim::OrderHost::kCancelChangePath, [o = orders](const hostsim::Request& r) { return o->cancelChange(r); });
    ASSERT_TRUE(d().tap(info->actionButton()));
    settleAlert();
    ASSERT_TRUE(d().tapAlertButton("确定"));
    EXPECT_EQ(settleAlert(), "取消航班变更成功!");
    ASSERT_TRUE(d().tapAlertButton(0));
    idle();
    EXPECT_TRUE(topAs<AirOrderListViewController>()) << d().dump();
    // The order itself no longer reports an unpaid change, so the cancellation reached the store
    // and not just the screen.
    EXPECT_EQ(store.find(orderstest::kUser, changetest::kUnpaidChange)->value("existNotPayFlightChange", ""), "false");
}

TEST_F(ChangeScreensTest, AnApplicationWithoutAnIdOffersNoAction) {
    auto info = std::make_shared<FlightChangeInfoController>("FlightChangeInfoController");
    info->setOrderNo(changetest::kRoundTrip); // no application
    info->setFromButtonType(FlightChangeInfoController::kCancelMode);
    push(info);
    EXPECT_TRUE(info->showDataArray().empty());
    // The result is not checked: the button is expected to be disabled and to ignore the tap.
    d().tap(info->actionButton());
    d().settle();
    EXPECT_EQ(alertMessage(), "") << "no confirmation for an application that is not there";
    EXPECT_FALSE(info->actionButton()->isEnabled());
}

TEST_F(ChangeScreensTest, AReplyForAScreenAlreadyLeftDoesNothing) {
    auto home = std::make_shared<FlightChangeHomeController>("FlightChangeHomeController");
    home->setOrderNo(changetest::kRoundTrip);
    // Pushed directly rather than through the fixture's push, which would wait until the order had
    // been read; here the screen has to go while its reply may still be on the way.
    app->nav->push(home, false);
    d().settle();
    app->nav->pop(false);
    std::weak_ptr<FlightChangeHomeController> gone = home;
    // Drops the test's own reference, so that after the pop only a handler still holding the
    // screen could keep it alive.
    home.reset();
    idle();
    // Checked after the replies are in: the screen is gone, so no handler kept it, and none raised
    // an alert on its behalf.
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(alertMessage(), "");
}

} // namespace
