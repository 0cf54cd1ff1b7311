/*
 * Drives the flight-change screens against a simulated host, from a seat conflict to its
 * settlement, payment and refund. The first two tests earn the conflict by submitting a scheme for
 * a ticket whose seat is already bought, while the next two build the conflict screen from JSON to
 * control each line or reply. Seats are settled on a page pushed over the conflict screen, and the
 * tests then read the rewritten line, the application behind it and what the host recorded.
 * Network steps are followed by a wait, since the next screen or alert exists only once the reply
 * is handled. The last test checks how a page's HTML becomes the answer to the seat script.
 */
#include <string>

#include <gtest/gtest.h>

#include "app/HostPageModel.h"
#include "classes/flights/change/FlightChangeCalshController.h"
#include "classes/flights/change/FlightChangeReXuanZuoController.h"
#include "classes/flights/change/FlightChangeSchemeController.h"
#include "classes/flights/orders/AirOrderDetailViewController.h"
#include "classes/flights/orders/AirOrderListViewController.h"
#include "classes/flights/orders/ConfirmRefundViewController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "tests/classes/flights/change/ChangeScreensFixture.h"

namespace {
using nlohmann::json;
using hostsim::FlightChangeHost;
using hostsim::Reply;
using PairLists = FlightChangeQueryToController::PairLists;

class ChangeConflictTest : public changetest::ChangeScreensFixture {
protected:
    // The first passenger's outbound flight moves to the next day's first with seats; she holds
    // seat 12A on the flight she leaves.
    void SetUp() override {
        // The base goes first because the steps after it read the sample orders from the store it
        // sets up.
        ChangeScreensFixture::SetUp();
        headId = headIds(changetest::kRoundTrip, "1")[0];
        to = newFlight(changetest::kRoundTrip, "1", 1);
        // The seat has to be in the store before any submission, since it is what the host's first
        // answer conflicts over.
        holdSeat(headId);
    }
    // Through the scheme screen to the host's first answer: the seat conflict.
    std::shared_ptr<FlightChangeCalshController> submitToConflict() {
        auto scheme = std::make_shared<FlightChangeSchemeController>("FlightChangeSchemeController");
        // A pair is the ticket's order-head id, the flight with its date, and the leg. Ticket 1
        // moving outbound to LY1307 on 20270110 would be "1,LY1307-20270110,1".
        scheme->setFlightBgPairList(std::make_shared<PairLists>(PairLists{{{pairOf(headId, to, "1")}, {}}}));
        push(scheme);
        EXPECT_TRUE(d().tap(scheme->checkButton()));
        EXPECT_TRUE(d().tap(scheme->nextButton()));
        idle();
        auto calsh = topAs<FlightChangeCalshController>();
        // EXPECT is used because ASSERT cannot return from a function with a result. On failure
        // the pointer is null, so callers assert it before using it.
        EXPECT_TRUE(calsh) << d().dump();
        return calsh;
    }
    // A conflict screen over a given application, its terms ticked.
    std::shared_ptr<FlightChangeCalshController> openConflicts(json services) {
        auto calsh = std::make_shared<FlightChangeCalshController>("FlightChangeCalshController");
        // The scheme is put straight into the screen, so no submission reaches the host until the
        // test taps the next button.
        calsh->setFcsDto(FlightChangeSchemeDTO::fromJson(FlightChangeHost::sampleScheme("FC9", std::move(services)), true));
        calsh->setChangeType(1);
        calsh->setFcsca({{"1,LY1307-20270110,1"}, "", "", "", "1"});
        calsh->initShowData();
        push(calsh);
        EXPECT_TRUE(d().tap(calsh->checkButton()));
        return calsh;
    }
    // Finds a line by its zero-based entry number. The tag alone is not enough, as other views may
    // carry the same small number, so the view must also hold a text label. Null when no such line
    // is on show.
    std::shared_ptr<ui::View> lineOf(int entry) {
        for (auto& v : d().findAllByClass("View"))
            if (v->tag() == entry && v->viewWithTag(FlightChangeCalshController::kTextTag)) return v;
        return nullptr;
    }
    std::string lineText(int entry) {
        auto line = lineOf(entry);
        auto label = line ? std::dynamic_pointer_cast<ui::Label>(line->viewWithTag(FlightChangeCalshController::kTextTag)) : nullptr;
        return label ? label->text() : "<none>";
    }
    std::string headId;
    hostsim::SampleFlight to;
    // Must be called with the conflict screen on top. Returns null, with a recorded failure, if
    // the seat page did not open.
    std::shared_ptr<FlightChangeReXuanZuoController> openSeatPage() {
        EXPECT_TRUE(d().tap("reXuanZuo")) << d().lastError();
        idle();
        auto page = topAs<FlightChangeReXuanZuoController>();
        EXPECT_TRUE(page) << d().dump();
        return page;
    }
};

TEST_F(ChangeConflictTest, ASeatLeftToChanceSettlesTheConflictAndStaysPaidOnTheOrderAndInItsRefund) {
    // What the order cost, the seat bought included.
    const long long paid = std::stoll(store.find(orderstest::kUser, changetest::kRoundTrip)->value("orderMoney", ""));
    auto calsh = submitToConflict();
    ASSERT_TRUE(calsh);
    EXPECT_EQ(lineText(0), "座位 " + to.no + " (12A)");
    // The entries page within a row and move along one axis a drag.
    auto entries = std::dynamic_pointer_cast<ui::ScrollView>(lineOf(0)->superview());
    ASSERT_TRUE(entries);
    EXPECT_TRUE(entries->isPagingEnabled());
    EXPECT_TRUE(entries->isDirectionalLockEnabled());
    EXPECT_EQ(calsh->nextButton()->currentTitle(), "提交变更 | ￥27.0");
    // Both obstacles exist here, unticked terms and an open conflict. The alert names the terms,
    // so they are checked first.
    ASSERT_TRUE(d().tap(calsh->nextButton()));
    EXPECT_EQ(settleAlert(), "请选择同意条款后继续！");
    ASSERT_TRUE(d().tapAlertButton(0));
    // This tick lasts until the final submission below, which does not tap the check button again.
    ASSERT_TRUE(d().tap(calsh->checkButton()));
    ASSERT_TRUE(d().tap(calsh->nextButton()));
    EXPECT_EQ(settleAlert(), "还有冲突未解决,请解决冲突再提交!");
    ASSERT_TRUE(d().tapAlertButton(0));
    // The one request counted is the scheme screen's own submission, which brought up the
    // conflict.
    EXPECT_EQ(sent(FlightChangeHost::kSubmitPath), 1u) << "nothing sent while a conflict is left";

    auto page = openSeatPage();
    ASSERT_TRUE(page);
    const auto asked = host.requestsTo(FlightChangeHost::kSeatPagePath);
    ASSERT_EQ(asked.size(), 1u);
    // This id comes from the application the host returned, not from the ticket's order head. The
    // seat page request and the host's seat record are both keyed by it.
    const std::string id = calsh->fcsDto()->flightChangeSchemeItems[0].firstFlightBgAppHeadId;
    EXPECT_EQ(asked[0].query.at("flightBgAppHeadId"), id);
    EXPECT_EQ(asked[0].query.at("addInfo"), to.no + "|张晓岚");
    EXPECT_EQ(asked[0].query.at("userId"), orderstest::kUser) << "the base parameters go along";
    ASSERT_TRUE(d().tap("不选座继续"));
    idle();
    ASSERT_EQ(top(), calsh);
    EXPECT_EQ(change->seatOf(id), "") << "the host allocates at random";
    EXPECT_EQ(lineText(0), "座位" + to.no + "(随机调配)") << "spaces go with the rewrite";
    auto status = std::dynamic_pointer_cast<ui::ImageView>(lineOf(0)->viewWithTag(FlightChangeCalshController::kStatusTag));
    EXPECT_EQ(status->image()->name(), "flightChange_OK.png");
    EXPECT_TRUE(lineOf(0)->viewWithTag(FlightChangeCalshController::kHelpTag)->isHidden());
    EXPECT_FALSE(calsh->haveShowFlagFault());

    // With no line left at fault and the terms still ticked, this tap sends the second submission,
    // which the host accepts with a fee to pay.
    ASSERT_TRUE(d().tap(calsh->nextButton()));
    EXPECT_EQ(settleAlert(), "变更航班的申请已初步审核通过,航班变更所产生的费用共计￥27.0元,当支付成功后申请才正式生效.");
    ASSERT_TRUE(d().tapAlertButton("稍后支付"));
    idle();
    auto list = topAs<AirOrderListViewController>();
    ASSERT_TRUE(list) << d().dump();
    EXPECT_EQ(store.find(orderstest::kUser, changetest::kRoundTrip)->value("existNotPayFlightChange", ""), "true");

    // Paid with the sample gateway, the order's detail lists the seat bought, now allotted at
    // random on the new flight, with its money; the refund returns it.
    hostsim::Request pay;
    // The payment is made directly on the fake host, outside the app, and names the change
    // application rather than the order.
    pay.form = {{"userId", orderstest::kUser}, {"orderSig", *calsh->fcsDto()->flightBgAppId}};
    ASSERT_NE(payment->samplePaid(pay).body.find("支付成功"), std::string::npos);
    ASSERT_TRUE(d().waitUntil([&] { return !list->currentOrderArray().empty(); })) << d().dump();
    // If the order is not listed, row ends equal to the list's size and the selection below fails
    // the test.
    std::size_t row = 0;
    while (row < list->currentOrderArray().size() && list->currentOrderArray()[row].orderNo != changetest::kRoundTrip) ++row;
    ASSERT_TRUE(d().selectRow(list->myTableView(), 0, static_cast<int>(row))) << d().lastError() << d().dump();
    auto detail = topAs<AirOrderDetailViewController>();
    ASSERT_TRUE(detail);
    ASSERT_TRUE(d().waitUntil([&] { return detail->airOrder().has_value(); })) << d().dump();
    d().settle();
    // The starting sum already holds the seat's 30, so only the fee is added. Giving up seat 12A
    // for a random one neither refunds nor charges anything.
    EXPECT_EQ(detail->airOrder()->orderMoneyDisplay, "￥" + std::to_string(paid + 27)) << "the seat's 30 kept, the fee's 27 added";
    d().scroll(detail->myTableView(), 300); // to the passenger's amounts
    d().settle();
    EXPECT_TRUE(d().find("座位 随机调配") && d().find("航班变更手续费")) << d().dump();

    d().scroll(detail->myTableView(), 3000);
    d().settle();
    ASSERT_TRUE(d().tap("申请退票")) << d().lastError() << d().dump();
    d().settle();
    // Only the passenger who held the seat is chosen, so the sums on the confirm screen leave out
    // the other traveller.
    for (const auto& v : d().findAllByClass("Button"))
        if (v->accessibilityLabel() == "张晓岚" && v->tag() == 0) {
            EXPECT_TRUE(d().tap(v)) << d().lastError();
        }
    ASSERT_TRUE(d().tap("确 认"));
    ASSERT_TRUE(d().waitUntil([&] { return topAs<ConfirmRefundViewController>() != nullptr; })) << d().dump();
    d().settle();
    auto confirm = topAs<ConfirmRefundViewController>();
    // 1130 + 50 + 30 + 27 = 1237, so the total covers the later purchases as well as the ticket.
    EXPECT_EQ(confirm->label(2)->text(), "￥1237") << "1130 fare, 50 airport fee, the seat's 30, the fee's 27";
    EXPECT_EQ(confirm->label(6)->text(), "￥30") << "the seat comes back";
    EXPECT_EQ(confirm->label(14)->text(), "￥27");
    // 1237 - 56.50 - 27 - 6.78 = 1146.72. The seat's 30 is not among the deductions, while the
    // change fee is.
    EXPECT_EQ(confirm->label(18)->text(), "￥1146.72") << "less 56.50 charge, the 27 fee and 6.78 gateway";
}

TEST_F(ChangeConflictTest, TheSeatPickedOnThePageEndsTheLineAndNoPickChangesNothing) {
    auto calsh = submitToConflict();
    ASSERT_TRUE(calsh);
    auto page = openSeatPage();
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->pickedSeat()) << "nothing picked yet";
    // Confirming without a pick still closes the page, but the line keeps its old text and goes on
    // blocking.
    ASSERT_TRUE(d().tap("确认选座"));
    idle();
    ASSERT_EQ(top(), calsh);
    EXPECT_EQ(lineText(0), "座位 " + to.no + " (12A)") << "no seat, no change";
    EXPECT_TRUE(calsh->haveShowFlagFault());

    page = openSeatPage();
    ASSERT_TRUE(d().tapLink("15C")) << d().lastError();
    idle();
    EXPECT_EQ(page->pickedSeat(), "15C");
    ASSERT_TRUE(d().tap("确认选座"));
    idle();
    EXPECT_EQ(lineText(0), "座位" + to.no + "(15C)");
    // The flag is changed in the application itself, not just on the drawn line, and this is what
    // lifts the block on submitting.
    EXPECT_EQ(calsh->fcsDto()->flightChangeSchemeItems[0].servicesList[0].value("showFlag", ""), "Y");
    ASSERT_TRUE(d().tap(calsh->checkButton()));
    ASSERT_TRUE(d().tap(calsh->nextButton()));
    const std::string asked = settleAlert();
    // The pay alert proves acceptance, because a repeated conflict would redraw the lines without
    // an alert.
    EXPECT_EQ(alertTag(), FlightChangeSubmitController::kPayTag) << "the host has the seat the page recorded: " << asked;
}

TEST_F(ChangeConflictTest, AResubmissionIsReadLikeASubmissionBeforeItsFailedChanges) {
    json conflict = FlightChangeHost::sampleScheme("FC9", json::array({{{"description", "座位 LY1307 (3C)"}, {"showFlag", "N"}}}));
    struct Case {
        const char* name;
        json reply;
        std::string alert;
        // True when the lines must be replaced by those of the application in the reply. An empty
        // alert means none may appear.
        bool redrawn;
    };
    // A refusal with text shows that text, otherwise a general message. Status "Y" is not enough
    // for success: with a failed order head but no application to draw, the reply counts as
    // malformed.
    const Case cases[] = {
        {"refused", FlightChangeHost::refusedFixture("座位已售完"), "座位已售完", false},
        {"refused without a code", FlightChangeHost::refusedFixture(""), "航班变更申请未通过,请稍后再试!", false},
        {"failed changes", FlightChangeHost::failedFixture("101", conflict), "", true},
        {"failed changes, no application", {{"statusCode", "Y"}, {"failedOrderHeadId", "101"}}, "返回数据格式错误", false},
        {"conflicts again", FlightChangeHost::conflictFixture(conflict), "", true},
        {"accepted", FlightChangeHost::successFixture(FlightChangeHost::sampleScheme("FC9")), "航班变更成功,跳转到订单列表页面", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with a single settled line, so the tap is not stopped by an open
        // conflict and the reply under test is reached.
        auto calsh = openConflicts(json::array({{{"description", "餐食已保留"}, {"showFlag", "Y"}}}));
        host.route("POST", FlightChangeHost::kSubmitPath, Reply::json(c.reply));
        ASSERT_TRUE(d().tap(calsh->nextButton()));
        EXPECT_EQ(settleAlert(), c.alert);
        // The two texts differ, which shows whether the reply's application took the place of the
        // old one.
        EXPECT_EQ(lineText(0), c.redrawn ? "座位 LY1307 (3C)" : "餐食已保留");
        if (!c.alert.empty()) {
            ASSERT_TRUE(d().tapAlertButton(0));
        }
        d().settle();
        // Cases end on different screens, the accepted one on the order list, so the whole stack
        // is cleared before the next screen is pushed.
        app->nav->popToRoot(false);
        idle();
    }
}

TEST_F(ChangeConflictTest, LinesShowTheirStateHelpAndSeatButtonByTheirKeys) {
    // The first entry has only a description, the second has every key the line reads here, so
    // each part can be seen both absent and present.
    auto calsh = openConflicts(json::array({
        {{"description", "行李额度已调整"}},
        {{"description", "座位 LY1307 (8A)"}, {"showFlag", "N"}, {"flightBgAppHeadId", "FC9-1"}, {"helpDescription", "请重新选座"}},
    }));
    auto info = lineOf(0);
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->viewWithTag(FlightChangeCalshController::kStatusTag)->isHidden());
    EXPECT_EQ(info->viewWithTag(FlightChangeCalshController::kTextTag)->frame().x(), 5) << "over the full width";
    EXPECT_TRUE(info->viewWithTag(FlightChangeCalshController::kSeatTag)->isHidden()) << "no id, no seat button";
    EXPECT_TRUE(info->viewWithTag(FlightChangeCalshController::kHelpTag)->isHidden());
    // A line without a showFlag is mere information and does not block.
    EXPECT_TRUE(calsh->haveShowFlagFault()) << "only the \"N\" line blocks";

    ASSERT_TRUE(d().tap("helpDescription")) << d().lastError();
    EXPECT_EQ(settleAlert(), "请重新选座");
    ASSERT_TRUE(d().tapAlertButton(0));
    EXPECT_EQ(top(), calsh) << "the help alert does nothing more";

    // The host's answer is replaced before the page is used, so the choice is refused with a text
    // of the host's own.
    host.route("POST", FlightChangeHost::kReselectSeatPath, Reply::json({{"statusCode", "N"}, {"statusDescription", "选座已截止"}}));
    auto page = openSeatPage();
    ASSERT_TRUE(page);
    const auto asked = host.requestsTo(FlightChangeHost::kSeatPagePath).back();
    EXPECT_EQ(asked.query.at("flightBgAppHeadId"), "FC9-1");
    EXPECT_EQ(asked.query.at("addInfo"), "") << "with the id alone the page gets no flight and name";
    ASSERT_TRUE(d().tap("不选座继续"));
    EXPECT_EQ(settleAlert(), "选座已截止");
    ASSERT_TRUE(d().tapAlertButton(0));
    EXPECT_EQ(top(), page) << "a refused answer leaves the page";
    // A reply without a body is reported as a connection problem, and the page stays open so the
    // traveller can try again.
    host.route("POST", FlightChangeHost::kReselectSeatPath, Reply::empty());
    ASSERT_TRUE(d().tap("不选座继续"));
    EXPECT_EQ(settleAlert(), "网络连接异常,请稍后再试!") << "a reply of no bytes";
    ASSERT_TRUE(d().tapAlertButton(0));
    EXPECT_EQ(top(), page);
    EXPECT_EQ(lineText(1), "<none>") << "the conflict screen is under the page";
}

// No screen or host takes part in the reading. The HTML is handed over as text, and the result
// maps a script to the answer it would give.
TEST_F(ChangeConflictTest, TheProgramsPageModelReadsThePickedSeat) {
    const auto page = HostPageModel::read(
        "<html><body><p>已选座位: 15C</p><input id=\"newXuanZuo\" type=\"hidden\" value=\"15C\"><input id=\"other\" "
        "value=\"x\"></body></html>",
        "http://127.0.0.1:9/m/flightChange/reXuanZuo.html");
    // The key is the controller's own script constant, so the page model and the controller must
    // agree on it. A missing entry makes at() throw and fails the test.
    EXPECT_EQ(page.scriptAnswers.at(FlightChangeReXuanZuoController::kSeatScript), "15C");
    EXPECT_EQ(page.scriptAnswers.size(), 1u) << "only the seat element answers";
}

} // namespace
