/*
 * Drives the order list, detail, refund, change, payment and product screens as a user would,
 * against the simulated host. A test prepares the store, pushes the list, selects an order and
 * taps an action, then compares the labels, the alerts, the requests recorded and the store
 * afterwards. Replies arrive later than the tap, so each step waits for a visible result and
 * settles before reading. The store is changed before a screen opens, since a screen shows what it
 * read at that time. Time comes from a clock the tests move by hand.
 */
#include <atomic>
#include <functional>

#include <gtest/gtest.h>

#include "app/HostPageModel.h"
#include "classes/common/RequestResult.h"
#include "classes/common/controls/WaitHUD.h"
#include "classes/flights/change/FlightChangeInfoController.h"
#include "classes/flights/change/FlightChangeUtil.h"
#include "classes/flights/orders/AirOrderDetailViewController.h"
#include "classes/flights/orders/AirOrderListViewController.h"
#include "classes/flights/orders/ConfirmRefundViewController.h"
#include "classes/flights/orders/PayWebViewController.h"
#include "classes/flights/orders/PaymentViewController.h"
#include "classes/flights/products/IncrementServiceSelectViewController.h"
#include "classes/flights/orders/RefundAirOrderViewController.h"
#include "classes/web/CommonWebViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/StartInstant.h"
#include "platform/net/Settings.h"
#include "platform/net/kit/OperationQueue.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PageModel.h"
#include "platform/ui/WebView.h"
#include "hostsim/protocol/PaymentRoutes.h"
#include "hostsim/protocol/SubOrderRoutes.h"
#include "hostsim/sample/SampleTimetable.h"
#include "tests/classes/flights/orders/OrdersFixture.h"
#include "tests/support/ScreenHost.h"

namespace {
using nlohmann::json;
using hostsim::OrderHost;
using hostsim::Reply;
using Edge = ui::testing::Driver::Edge;

// Comparing the numbers as a list checks the sequence of the orders as well as which ones are
// shown.
std::vector<std::string> numbers(const std::vector<AirOrder>& orders) {
    std::vector<std::string> out;
    for (const auto& o : orders) out.push_back(o.orderNo);
    return out;
}

// Adds a running app and a hand-moved clock to the orders fixture. The helpers build on each
// other: openList waits for the rows, openDetail and openOrder start from that list, and
// quoteRefund goes on from a detail. They wait for their own outcome, so a test can read the
// screen right after them.
class OrderScreensTest : public orderstest::OrdersFixture {
protected:
    void SetUp() override {
        // The base comes first, so the host and store are ready before the app starts. TearDown
        // goes the other way round.
        OrdersFixture::SetUp();
        app = std::make_unique<lanyu::testing::ScreenHost>();
        app->driver.settle();
    }
    void TearDown() override {
        // The app goes first, while the page model and the host it may still use exist. Clearing
        // the shared page model keeps the one that two tests install from reaching the next test.
        app.reset();
        ui::PageModel::setShared(nullptr);
        OrdersFixture::TearDown();
    }
    ui::testing::Driver& d() { return app->driver; }
    // The host's clock at a Beijing day and time ("2031-06-16", "08:00").
    void at(const std::string& day, const std::string& time) {
        // The offset makes the given time Beijing time, so "08:00" is midnight UTC. The parse
        // result is dereferenced unchecked, so day and time must be well formed.
        clock.setWallNow(*foundation::parseInstant(day + "T" + time + "+08:00"));
    }
    std::vector<std::string> actionTitles(const std::shared_ptr<AirOrderDetailViewController>& detail) {
        std::vector<std::string> titles;
        for (const auto& [title, action] : detail->btnArray()) titles.push_back(title);
        return titles;
    }
    // No alert reads as an empty text, which lets a test wait for one particular message without
    // handling a null alert.
    std::string alertMessage() {
        auto alert = ui::Application::shared().visibleAlert();
        return alert ? alert->message() : std::string();
    }
    // Waits until the list's loads are answered and the current tab holds `rows` orders. A list
    // shown again reloads behind its wait dial while still holding the rows it had: those rows
    // count only once nothing is asked any more.
    void waitRows(const std::shared_ptr<AirOrderListViewController>& list, std::size_t rows) {
        // The row count alone is not enough, since a reloading list still holds its old rows. The
        // request queue must be empty, the dial gone and no alert shown, so a failed load times
        // out here with a dump of the screen. A failed ASSERT leaves only this helper, and the
        // calling test goes on.
        ASSERT_TRUE(d().waitUntil([&] {
            d().settle();
            return net::kit::OperationQueue::shared()->operationCount() == 0 && !WaitHUD::shared()->backgroudView() &&
                   list->currentOrderArray().size() == rows && !ui::Application::shared().visibleAlert();
        })) << d().dump();
        d().settle();
    }
    // The list opens on the finished tab, so rows counts that tab's first page, five at most.
    std::shared_ptr<AirOrderListViewController> openList(std::size_t rows) {
        auto list = std::make_shared<AirOrderListViewController>("AirOrderListViewController");
        app->nav->push(list, false);
        waitRows(list, rows);
        // Both tabs asked, the unfinished one first.
        return list;
    }
    std::shared_ptr<AirOrderDetailViewController> openDetail(const std::shared_ptr<AirOrderListViewController>& list,
                                                             int row) {
        // These are EXPECTs because ASSERT needs a function returning void. A wrong screen gives
        // null instead, which callers test with ASSERT_TRUE. The screen is there before its data:
        // airOrder stays unset until the host has answered.
        EXPECT_TRUE(d().selectRow(list->myTableView(), 0, row)) << d().lastError();
        auto detail = std::dynamic_pointer_cast<AirOrderDetailViewController>(app->nav->topViewController());
        EXPECT_TRUE(detail);
        if (!detail) return nullptr;
        EXPECT_TRUE(d().waitUntil([&] { return detail->airOrder().has_value(); })) << d().dump();
        d().settle();
        return detail;
    }
    // The detail of the order of that number on the list's current tab; the unpaid samples lapse
    // onto the finished tab as the clock moves on, so rows shift.
    std::shared_ptr<AirOrderDetailViewController> openOrder(const std::shared_ptr<AirOrderListViewController>& list,
                                                            const std::string& orderNo) {
        // The position in currentOrderArray is also the table row in section 0, so the index found
        // can be selected directly.
        const auto& shown = list->currentOrderArray();
        for (std::size_t row = 0; row < shown.size(); ++row)
            if (shown[row].orderNo == orderNo) return openDetail(list, static_cast<int>(row));
        ADD_FAILURE() << orderNo << " not listed";
        return nullptr;
    }
    // Scrolls the detail to its action buttons and taps one.
    bool tapAction(const std::shared_ptr<AirOrderDetailViewController>& detail, const std::string& title) {
        // A finger in the open middle of the table: the pay bar and the bubble cover its edges.
        d().scroll(detail->myTableView(), 3000);
        // A button may be found while something covers it, so only a tap that succeeds ends the
        // loop. Otherwise the finger moves up by 290, from 350 to 60, and the tap is tried again,
        // ten times at most.
        for (int i = 0; i < 10; ++i) {
            if (d().find(title) && d().tap(title)) return true;
            d().drag(detail->myTableView(), {{100, 350}, {100, 60}});
            d().settle();
        }
        auto t = detail->myTableView();
        ADD_FAILURE() << d().lastError() << " offset " << t->contentOffset().y << " of " << t->maxContentOffset().y
                      << " frame " << t->frame().height() << "\n" << d().dump();
        return false;
    }
    // From the detail: the refund of the passenger's tickets (every one of that name), up to its
    // confirmation with the host's amounts.
    std::shared_ptr<ConfirmRefundViewController> quoteRefund(const std::shared_ptr<AirOrderDetailViewController>& detail,
                                                             const std::string& passenger, std::size_t ticket) {
        if (!tapAction(detail, "申请退票")) return nullptr;
        d().settle();
        // A ticket's button is known by two marks together: the passenger's name as its label and
        // the ticket's index as its tag. The name alone would not do, as a passenger with a return
        // flight has two tickets.
        for (const auto& v : d().findAllByClass("Button"))
            if (v->accessibilityLabel() == passenger && v->tag() == static_cast<int>(ticket)) {
                EXPECT_TRUE(d().tap(v)) << d().lastError();
            }
        EXPECT_TRUE(d().tap("确 认"));
        // The confirmation opens once the host has quoted the fee, so the wait is for the screen
        // on top and not just for the tap.
        EXPECT_TRUE(d().waitUntil([&] {
            return std::dynamic_pointer_cast<ConfirmRefundViewController>(app->nav->topViewController()) != nullptr;
        })) << d().dump();
        d().settle();
        return std::dynamic_pointer_cast<ConfirmRefundViewController>(app->nav->topViewController());
    }
    // Page and tab both have to match, because opening the list already sends one request for each
    // tab. payFlag "1" is the finished tab and "0" the unfinished one.
    std::size_t listRequests(const std::string& pageNo, const std::string& tab) {
        std::size_t n = 0;
        for (const auto& r : host.requestsTo(OrderHost::kListPath))
            if (r.field("pageNo") == pageNo && r.field("payFlag") == tab) ++n;
        return n;
    }

    // As a member the clock is in place before SetUp builds the app, and it goes away after
    // TearDown has released the app.
    foundation::ScopedManualClock clock;
    std::unique_ptr<lanyu::testing::ScreenHost> app;
};

// Seven finished orders fill one page of five and one of two. The test pulls once more after that
// to see when the list stops asking by itself.
TEST_F(OrderScreensTest, TheListOpensOnFinishedOrdersAndLoadsFiveThenTwoThenAsksNoMore) {
    auto list = openList(5);
    EXPECT_EQ(list->title(), "订单列表");
    EXPECT_EQ(list->currentSegmentIndex(), 1);
    EXPECT_EQ(numbers(list->currentOrderArray()),
              (std::vector<std::string>{"A60000007", "A60000006", "A60000005", "A60000004", "A60000003"}));
    EXPECT_EQ(listRequests("1", "0"), 1u);
    EXPECT_EQ(listRequests("1", "1"), 1u);
    EXPECT_TRUE(d().find("金额有变更，前往支付")) << "the order with unpaid products says so";

    ASSERT_TRUE(d().pull(list->myTableView(), Edge::Bottom, 80)) << d().lastError();
    waitRows(list, 7);
    EXPECT_EQ(list->currentOrderArray().back().orderNo, "A60000001");
    ASSERT_TRUE(d().pull(list->myTableView(), Edge::Bottom, 80)) << d().lastError();
    // The row count stays at 7 whether or not the third page has been answered, so the wait looks
    // at the request and the loading state instead.
    ASSERT_TRUE(d().waitUntil([&] { return listRequests("3", "1") == 1 && !list->isLoading(); }));
    d().settle();
    EXPECT_EQ(listRequests("3", "1"), 1u) << "2 x 5 is not below 7: the empty page is not asked again";
    EXPECT_EQ(list->currentOrderArray().size(), 7u);

    // This tab was loaded when the list opened, so its orders are there right after the tap.
    ASSERT_TRUE(d().tap("未完成订单")) << d().lastError();
    EXPECT_EQ(numbers(list->currentOrderArray()), (std::vector<std::string>{"A60000009", "A60000008"}));
}

TEST_F(OrderScreensTest, EmptyTabsSayWhichOrdersAreMissingAndAnEmptyPageEndsTheLoad) {
    store.clear();
    auto list = std::make_shared<AirOrderListViewController>("AirOrderListViewController");
    app->nav->push(list, false);
    // With no rows before or after the load, a row count would hold at once and prove nothing. The
    // notice for missing orders appears when the answer is in.
    ASSERT_TRUE(d().waitUntil([&] { return listRequests("1", "1") == 1 && !list->noDatalable()->isHidden(); }));
    d().settle();
    EXPECT_TRUE(d().find("您目前没有已完成机票订单")) << d().dump();
    ASSERT_TRUE(d().pull(list->myTableView(), Edge::Bottom, 80)) << d().lastError();
    // A pull still asks for the next page when the list is empty. What must not follow is a
    // repeat: one page of 5 already covers a total of 0.
    ASSERT_TRUE(d().waitUntil([&] { return listRequests("2", "1") == 1 && !list->isLoading(); }));
    d().settle();
    EXPECT_EQ(listRequests("2", "1"), 1u) << "1 x 5 is not below a total of 0";
    ASSERT_TRUE(d().tap("未完成订单")) << d().lastError();
    EXPECT_TRUE(d().find("您目前没有未完成机票订单")) << d().dump();
}

TEST_F(OrderScreensTest, AnEmptyPageShortOfTheTotalIsAskedOnceMoreNotInALoop) {
    auto list = openList(5);
    // The handler keeps its own copy of the pointer to the order host and passes everything but
    // page 2 on to it. Page 2 succeeds with no orders although the total of 7 promises two more.
    auto served = orders;
    host.route("POST", OrderHost::kListPath, [served](const hostsim::Request& r) {
        if (r.field("pageNo") == "2") return Reply::json({{"statusCode", "Y"}, {"orders", json::array()}});
        return served->list(r);
    });
    ASSERT_TRUE(d().pull(list->myTableView(), Edge::Bottom, 80)) << d().lastError();
    ASSERT_TRUE(d().waitUntil([&] {
        return listRequests("2", "1") == 2 && !ui::Application::shared().isNetworkActivityIndicatorVisible();
    }));
    d().settle();
    // The count is read again after settling, so a third request started in the meantime would
    // fail the test.
    EXPECT_EQ(listRequests("2", "1"), 2u) << "1 x 5 is below 7, but the page is asked again only once";
    EXPECT_FALSE(list->isLoading());
    EXPECT_EQ(list->currentOrderArray().size(), 5u);
}

TEST_F(OrderScreensTest, AFailedReloadShowsItsTextAndStillEndsThePullToRefresh) {
    auto list = openList(5);
    // The failure is set after the first load, so the five rows on screen come from a good answer
    // and must survive the bad one.
    host.route("POST", OrderHost::kListPath, Reply::status(500));
    ASSERT_TRUE(d().pull(list->myTableView(), Edge::Top, 80)) << d().lastError();
    ASSERT_TRUE(d().waitUntil([&] { return ui::Application::shared().visibleAlert() != nullptr; }));
    d().settle();
    EXPECT_EQ(alertMessage(), RequestResult::networkMessage());
    // A load that ends in an error still has to clear the loading state.
    EXPECT_FALSE(list->isLoading());
    EXPECT_EQ(list->currentOrderArray().size(), 5u) << "the finished tab is left as it was";
    EXPECT_TRUE(d().tapAlertButton("确定"));
}

// A page that failed to load is asked again by the next pull, so that no order is skipped.
TEST_F(OrderScreensTest, AFailedLoadMoreIsAskedAgainByTheNextPull) {
    auto list = openList(5);
    auto served = orders;
    auto failing = std::make_shared<std::atomic<bool>>(true); // read on the host's thread
    host.route("POST", OrderHost::kListPath, [served, failing](const hostsim::Request& r) {
        if (*failing && r.field("pageNo") == "2") return Reply::status(500);
        return served->list(r);
    });
    // The first pull runs into the failing page 2. The five rows stay and the alert has to be
    // closed before the list can be pulled again.
    ASSERT_TRUE(d().pull(list->myTableView(), Edge::Bottom, 80)) << d().lastError();
    ASSERT_TRUE(d().waitUntil([&] { return ui::Application::shared().visibleAlert() != nullptr; }));
    d().settle();
    EXPECT_EQ(alertMessage(), RequestResult::networkMessage());
    EXPECT_TRUE(d().tapAlertButton("确定"));
    EXPECT_EQ(list->currentOrderArray().size(), 5u);

    *failing = false;
    ASSERT_TRUE(d().pull(list->myTableView(), Edge::Bottom, 80)) << d().lastError();
    waitRows(list, 7);
    // Two requests for page 2 are the failed one and its repeat. None for page 3 shows that the
    // failure did not move the page number on.
    EXPECT_EQ(listRequests("2", "1"), 2u);
    EXPECT_EQ(listRequests("3", "1"), 0u);
    EXPECT_EQ(list->currentOrderArray().back().orderNo, "A60000001");
}

TEST_F(OrderScreensTest, SearchFiltersLoadedOrdersInCapitalsAndATabSwitchClearsIt) {
    auto list = openList(5);
    const std::string field = "请输入订单号或起抵城市搜索订单";
    // The order number is typed with a small letter and still matches, because the input is
    // compared in capitals.
    ASSERT_TRUE(d().type(field, "a60000006")) << d().lastError();
    EXPECT_EQ(numbers(list->currentOrderArray()), (std::vector<std::string>{"A60000006"}));
    ASSERT_TRUE(d().clearText(field));
    EXPECT_EQ(list->currentOrderArray().size(), 5u);
    // The city and its airport code are typed as one text with the code in small letters, and
    // still match all five orders.
    ASSERT_TRUE(d().type(field, "北京pek"));
    EXPECT_EQ(list->currentOrderArray().size(), 5u) << "every order leaves or lands at PEK";
    ASSERT_TRUE(d().clearText(field));
    ASSERT_TRUE(d().type(field, "xyz"));
    EXPECT_TRUE(list->currentOrderArray().empty());
    // The search text would match nothing on the other tab either, so seeing both unfinished
    // orders proves that the filter went with the text.
    ASSERT_TRUE(d().tap("未完成订单")) << d().lastError();
    EXPECT_EQ(list->seachTextField()->text(), "");
    EXPECT_EQ(list->currentOrderArray().size(), 2u);
}

TEST_F(OrderScreensTest, TheOrdersFlagsBecomeItsActionRowsInTheTablesOrder) {
    auto list = openList(5);
    auto detail = openDetail(list, 2); // A60000005: an unpaid flight change, refundable
    ASSERT_TRUE(detail);
    std::vector<std::string> titles;
    for (const auto& [title, action] : detail->btnArray()) titles.push_back(title);
    EXPECT_EQ(titles, (std::vector<std::string>{"取消航班变更", "支付航班变更", "申请退票"}));
    // Each action takes a section of its own on top of three fixed ones: 3 + 3 is 6 here, and the
    // cancelled order below, without actions, has 3.
    EXPECT_EQ(detail->myTableView()->numberOfSections(), 6);
    EXPECT_TRUE(detail->floatView()->isHidden()) << "paid and owing nothing";
    EXPECT_FALSE(detail->timerRuns());
    ASSERT_TRUE(tapAction(detail, "支付航班变更")) << d().lastError();
    auto change = app->nav->topViewController();
    EXPECT_EQ(change->className(), "FlightChangeInfoController");
    // The change screen loads its application first.
    ASSERT_TRUE(lanyu::testing::waitUntilIdle(d())) << d().dump();

    // Two steps back, first from the change screen to the detail and then to the list.
    ASSERT_TRUE(d().back());
    ASSERT_TRUE(d().back());
    d().settle();
    ASSERT_EQ(app->nav->topViewController(), list) << "back from the detail returns to the list";
    EXPECT_FALSE(list->ifRefresh()) << "without reloading it";
    auto none = openDetail(list, 3); // A60000004: cancelled, nothing allowed
    ASSERT_TRUE(none);
    EXPECT_EQ(none->myTableView()->numberOfSections(), 3);
}

// Goes through the question twice, once declining and once agreeing, to show that the request
// leaves on agreement alone. Both alerts use the same button titles, so each tap waits for the
// message it answers.
TEST_F(OrderScreensTest, CancellingAsksFirstThenReturnsToTheReloadedFinishedTab) {
    auto list = openList(5);
    ASSERT_TRUE(d().tap("未完成订单"));
    auto detail = openDetail(list, 0); // A60000009, unpaid
    ASSERT_TRUE(detail);
    ASSERT_TRUE(tapAction(detail, "取消订单")) << d().lastError() << d().dump();
    ASSERT_TRUE(d().waitUntil([&] { return alertMessage() == "确认要取消订单？"; }));
    ASSERT_TRUE(d().tapAlertButton("取消"));
    d().runUntilIdle();
    EXPECT_TRUE(host.requestsTo(OrderHost::kCancelPath).empty()) << "取消 sends nothing";

    // The button is still in view after the first alert, so it can be tapped without scrolling to
    // it again.
    ASSERT_TRUE(d().tap("取消订单")) << d().lastError();
    ASSERT_TRUE(d().waitUntil([&] { return alertMessage() == "确认要取消订单？"; }));
    ASSERT_TRUE(d().tapAlertButton("确定"));
    // Success brings a second alert, and closing it is what leads back to the list.
    ASSERT_TRUE(d().waitUntil([&] { return alertMessage() == "订单取消成功！"; })) << d().dump();
    ASSERT_TRUE(d().tapAlertButton("确定"));
    d().settle();
    ASSERT_EQ(app->nav->topViewController(), list);
    // Still five rows, because the first page is full either way: the cancelled order enters at
    // the front and an older one moves to the second page.
    waitRows(list, 5);
    EXPECT_EQ(list->currentSegmentIndex(), 1);
    EXPECT_EQ(list->currentOrderArray().front().orderNo, "A60000009");
    EXPECT_EQ(list->currentOrderArray().front().orderStatusDescript, "已取消");
    EXPECT_EQ(store.list(orderstest::kUser, 0).size(), 1u);
}

TEST_F(OrderScreensTest, TheCountdownFollowsTheClockAndItsBubbleFadesAndComesBack) {
    // The stored deadline is removed so that the remaining time is the fixed 1800 seconds set
    // here, which the label must show as 30:00.
    store.update(orderstest::kUser, "A60000009", [](json& o) {
        o.erase("_payDeadline");
        o["remainTimeSec"] = "1800";
    });
    auto list = openList(5);
    ASSERT_TRUE(d().tap("未完成订单"));
    auto detail = openDetail(list, 0);
    ASSERT_TRUE(detail);
    EXPECT_FALSE(detail->floatView()->isHidden());
    EXPECT_TRUE(d().find("订单金额"));
    ASSERT_TRUE(detail->timerLabel());
    EXPECT_EQ(detail->timerLabel()->text(), "30:00") << "the time left shows before the first tick";
    auto bubble = detail->bubbleview();
    ASSERT_TRUE(bubble && bubble->superview());
    EXPECT_EQ(bubble->alpha(), 1);
    EXPECT_TRUE(d().find("请在30分钟内完成支付，超时将自动释放已选座位"));

    d().advance(1);
    EXPECT_EQ(detail->timerLabel()->text(), "29:59");
    d().advance(5);
    // Six seconds have passed in all, so 1800 - 6 = 1794 seconds are left, shown as 29:54.
    // Settling lets the fading animation reach its end before alpha is read.
    d().settle();
    EXPECT_EQ(bubble->alpha(), 0) << "faded about five seconds in";
    EXPECT_EQ(detail->timerLabel()->text(), "29:54");
    ASSERT_TRUE(d().tap(d().findById("orderCountdown"))) << d().lastError();
    EXPECT_EQ(bubble->alpha(), 1) << "the clock brings it back";

    ASSERT_TRUE(d().back());
    d().settle();
    // The bubble is watched through the pointer taken earlier, so the test can see it taken off
    // its parent view after the screen has gone.
    EXPECT_FALSE(bubble->superview()) << "leaving removes the bubble";
    EXPECT_FALSE(detail->timerRuns());
}

TEST_F(OrderScreensTest, ACountdownWithNoTimeLeftStopsAtOnce) {
    // With 0 seconds left the first tick must end the timer and hide the bubble, and the label
    // must stay at 00:00 instead of counting below zero.
    store.update(orderstest::kUser, "A60000009", [](json& o) {
        o.erase("_payDeadline");
        o["remainTimeSec"] = "0";
    });
    auto list = openList(5);
    ASSERT_TRUE(d().tap("未完成订单"));
    auto detail = openDetail(list, 0);
    ASSERT_TRUE(detail);
    d().advance(1);
    EXPECT_EQ(detail->timerLabel()->text(), "00:00");
    EXPECT_FALSE(detail->timerRuns());
    EXPECT_EQ(detail->bubbleview()->alpha(), 0);
}

TEST_F(OrderScreensTest, PayingReadsTheOrderAgainAndTwoTapsOpenOnePaymentScreen) {
    auto list = openList(5);
    ASSERT_TRUE(d().tap("未完成订单"));
    auto detail = openDetail(list, 0);
    ASSERT_TRUE(detail);
    // Opening the detail has already asked for it once, so requests are counted from here. Two
    // taps may send two more requests but must lead to one payment screen.
    const auto detailsBefore = host.requestsTo(OrderHost::kDetailPath).size();
    // Two touches on the button delivered in one frame, before the loading indicator can show.
    detail->goToPay();
    detail->goToPay();
    ASSERT_TRUE(d().waitUntil([&] { return host.requestsTo(OrderHost::kDetailPath).size() == detailsBefore + 2; }));
    ASSERT_TRUE(d().waitUntil([&] {
        return std::dynamic_pointer_cast<PaymentViewController>(app->nav->topViewController()) != nullptr;
    }));
    // The wait above ends with the first payment screen. Running everything that is left gives the
    // second answer time to push another one before the screens are counted.
    d().runUntilIdle();
    d().settle();
    int payments = 0;
    for (const auto& s : app->nav->viewControllers()) payments += s->className() == "PaymentViewController";
    EXPECT_EQ(payments, 1);
    auto payment = std::dynamic_pointer_cast<PaymentViewController>(app->nav->topViewController());
    ASSERT_TRUE(payment && payment->order());
    // These are the fields a freshly read order leaves unset. The detail fills them in before
    // handing the order to payment: the order's own number as orderSig, flag "0" and type "1".
    EXPECT_EQ(payment->order()->orderSig, "A60000009");
    EXPECT_EQ(payment->order()->orderSigFlag, "0");
    EXPECT_EQ(payment->order()->type, "1");
    EXPECT_EQ(payment->whichPay(), 1);
    EXPECT_EQ(host.requestsTo(OrderHost::kDetailPath).back().field("payFlag"), "0");
}

// The refund list opens with a hairline header from version 7 on, with none before.
TEST_F(OrderScreensTest, TheRefundListTakesItsHairlineHeaderFromVersionSeven) {
    // The version is a static setting of Device, so the value found here is kept and put back at
    // the end for the tests that follow.
    const std::string was = ui::Device::systemVersion();
    const struct {
        const char* version;
        bool header;
    } cases[] = {{"6.1", false}, {"7.0", true}, {"8.0", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        ui::Device::setSystemVersion(c.version);
        auto refund = std::make_shared<RefundAirOrderViewController>();
        std::shared_ptr<ui::TableView> table;
        // The table has no accessor used here, so it is picked out of the view's direct children
        // by type.
        for (const auto& v : refund->view()->subviews())
            if (auto t = std::dynamic_pointer_cast<ui::TableView>(v)) table = t;
        ASSERT_TRUE(table);
        EXPECT_EQ(table->backgroundColor(), (ui::Color{0.94, 0.94, 0.96, 1}));
        ASSERT_EQ(table->tableHeaderView() != nullptr, c.header);
        if (c.header) {
            EXPECT_EQ(table->tableHeaderView()->frame().height(), 0.01);
        }
    }
    ui::Device::setSystemVersion(was);
}

TEST_F(OrderScreensTest, ARefundOfChosenTicketsGoesBackToTheReloadedList) {
    // Ticket 1 is closed before any screen reads the order. The copy taken next already has this
    // change and supplies the names and ids compared below.
    store.update(orderstest::kUser, "A60000007", [](json& o) { o["tickets"][1]["ticketCanRefund"] = "false"; });
    const auto order = *store.find(orderstest::kUser, "A60000007");
    auto list = openList(5);
    auto detail = openDetail(list, 0);
    ASSERT_TRUE(detail);
    ASSERT_TRUE(tapAction(detail, "申请退票")) << d().lastError();
    d().settle();
    auto refund = std::dynamic_pointer_cast<RefundAirOrderViewController>(app->nav->topViewController());
    ASSERT_TRUE(refund);
    EXPECT_TRUE(d().find("不可退票"));

    ASSERT_TRUE(d().tap("确 认"));
    ASSERT_TRUE(d().waitUntil([&] { return alertMessage() == "请至少选择一张机票！"; }));
    ASSERT_TRUE(d().tapAlertButton("确定"));
    // Confirming with nothing ticked is stopped on the phone: the user gets the alert and the host
    // is not asked for a fee.
    EXPECT_TRUE(host.requestsTo(OrderHost::kRefundFeePath).empty());

    // Looks the button up afresh on each call and gives null when there is none, which is what the
    // closed ticket must produce.
    auto ticketButton = [&](int index) -> std::shared_ptr<ui::View> {
        for (const auto& v : d().findAllByClass("Button"))
            if (v->tag() == index && v->accessibilityLabel() == order["tickets"][index]["displayFamilyName"]) return v;
        return nullptr;
    };
    EXPECT_FALSE(ticketButton(1)) << "an unrefundable ticket has nothing to tick";
    for (int index : {2, 0, 3}) ASSERT_TRUE(d().tap(ticketButton(index))) << index << d().lastError() << d().dump();
    ASSERT_TRUE(d().tap(ticketButton(3))) << "unticked again";
    // Ticking 2, 0, 3 and then 3 again leaves 2 and 0. The sequence of ticking is kept and not
    // sorted, and the ids sent to the host follow it.
    EXPECT_EQ(refund->refundTicketArray(), (std::vector<int>{2, 0}));

    ASSERT_TRUE(d().tap("确 认"));
    ASSERT_TRUE(d().waitUntil([&] {
        return std::dynamic_pointer_cast<ConfirmRefundViewController>(app->nav->topViewController()) != nullptr;
    })) << d().dump();
    d().settle();
    const std::string ids = "/" + order["tickets"][2]["orderHeadId"].get<std::string>() + "/" +
                            order["tickets"][0]["orderHeadId"].get<std::string>() + "/";
    EXPECT_EQ(opened(host.requestsTo(OrderHost::kRefundFeePath).back().field("orderheadId")), ids);
    auto confirm = std::dynamic_pointer_cast<ConfirmRefundViewController>(app->nav->topViewController());
    // Two tickets at 1130 fare and 50 airport fee each come to 2360. The charges are taken on the
    // fares of 2260: 5% is 113 and 0.6% is 13.56.
    EXPECT_EQ(confirm->label(2)->text(), "￥2360");
    EXPECT_EQ(confirm->label(16)->text(), "￥126.56") << "113 + 13.56, added in decimal";
    EXPECT_EQ(confirm->label(12)->text(), "￥100 / ￥0");

    ASSERT_TRUE(d().tap("确认退票"));
    ASSERT_TRUE(d().waitUntil([&] { return alertMessage() == "您提交的退票申请成功!"; })) << d().dump();
    EXPECT_EQ(host.requestsTo(OrderHost::kRefundPath).back().field("orderheadId"), ids);
    ASSERT_TRUE(d().tapAlertButton("确定"));
    d().settle();
    ASSERT_EQ(app->nav->topViewController(), list);
    // A finished refund marks the list for reloading, unlike a plain step back from the detail,
    // which leaves this flag off.
    EXPECT_TRUE(list->ifRefresh());
    waitRows(list, 5);
    EXPECT_EQ(list->currentOrderArray().front().orderStatusDescript, "已出票");
    // Read from the store, not the screen: a chosen ticket is being refunded, while the one ticked
    // and unticked again can still be refunded.
    const auto after = *store.find(orderstest::kUser, "A60000007");
    EXPECT_EQ(after["tickets"][0]["ticketStatusDescript"], "退票中");
    EXPECT_EQ(after["tickets"][3]["ticketCanRefund"], "true");
}

TEST_F(OrderScreensTest, APaidChangeShowsTheNewFlightAndItsFeeOnTheDetail) {
    // What paying the order's change does on the host.
    ASSERT_TRUE(store.applyPaidChange(orderstest::kUser, "FC60000005"));
    // Fetched after the change was applied, so the date expected on the screen is that of the new
    // flight.
    const auto order = *store.find(orderstest::kUser, "A60000005");
    auto list = openList(5);
    auto detail = openDetail(list, 2);
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->airOrder()->firstFlightNo, "LY1307");
    EXPECT_TRUE(d().find("LY1307")) << d().dump();
    EXPECT_FALSE(d().find("LY1305")) << "the old flight is gone";
    EXPECT_TRUE(d().find(order["firstFlightDateDisplay"].get<std::string>()));
    // Rows further down may not exist until they are scrolled into view, so the amounts are looked
    // for after scrolling.
    d().scroll(detail->myTableView(), 300); // to the passenger's amounts
    d().settle();
    EXPECT_TRUE(d().find("航班变更手续费")) << d().dump();
    EXPECT_TRUE(d().find("￥27"));
    EXPECT_EQ(detail->airOrder()->orderMoneyDisplay, "￥1207") << "1130 fare, 50 airport fee, 27 for the change";
    std::vector<std::string> titles;
    for (const auto& [title, action] : detail->btnArray()) titles.push_back(title);
    EXPECT_EQ(titles, (std::vector<std::string>{"申请退票"})) << "nothing left to pay or change";

    // The refund counts the fee among the other fees and keeps it.
    auto confirm = quoteRefund(detail, "张晓岚", 0);
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->label(2)->text(), "￥1207") << "what the ticket cost, the fee included";
    EXPECT_EQ(confirm->label(14)->text(), "￥27");
    // The percentages are taken on the fare alone: 5% of 1130 is 56.50 and 0.6% is 6.78. With the
    // whole change fee of 27 that makes 90.28.
    EXPECT_EQ(confirm->label(16)->text(), "￥90.28") << "56.50 charge, the 27 fee, 6.78 gateway";
    // 1207 paid less 90.28 kept leaves 1116.72.
    EXPECT_EQ(confirm->label(18)->text(), "￥1116.72");
    // The total stands in the system's orange; the button is green under its picture.
    const ui::Color orange{1, 0.5, 0, 1};
    EXPECT_EQ(confirm->label(1)->textColor(), orange);
    EXPECT_EQ(confirm->label(2)->textColor(), orange);
    auto title = d().find("确认退票");
    ASSERT_TRUE(title) << d().dump();
    // The search may return the button itself or the label inside it, so the parent view is tried
    // when the first cast fails.
    auto button = std::dynamic_pointer_cast<ui::Button>(title);
    if (!button) button = std::dynamic_pointer_cast<ui::Button>(title->superview());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->backgroundColor(), (ui::Color{0, 1, 0, 1}));
    EXPECT_EQ(button->layer().cornerRadius(), 3);
    EXPECT_EQ(button->titleLabel()->font(), ui::Font::named("Arial-BoldMT", 18));
}

TEST_F(OrderScreensTest, ProductsPaidAfterBookingCountInTheTicketTheOrderAndTheRefund) {
    // The routes for seats, meals and insurance are not part of the fixture, so this test installs
    // them. The handle returned lets it book and pay on the host directly, without going through
    // the product screens.
    auto subOrders = hostsim::installSubOrderRoutes(host, store, httptest::testKeys());
    const auto before = *store.find(orderstest::kUser, "A60000007");
    const json& ticket = before["tickets"][0];
    // A seat (￥30) and an insurance (￥20) for the first ticket, booked and paid on the host.
    hostsim::Request booking;
    // bookList is one form field holding JSON as text, hence the dump of the array. The request
    // names its ticket by orderHeadId.
    booking.form = {{"userId", orderstest::kUser},
                    {"bookList", json::array({{{"orderHeadId", ticket["orderHeadId"]},
                                               {"xprodList", json::array({{{"xprodId", "301"}, {"addInfo", "3021"}}})},
                                               {"insurList", json::array({{{"insurProdId", "INS01"}}})}}})
                                     .dump()}};
    ASSERT_EQ(json::parse(subOrders->book(booking).body).value("statusCode", ""), "Y");
    // Booking leaves a sub-order that is unpaid. Its number is looked up here, because products
    // count in the order's amounts once they are paid.
    ASSERT_TRUE(subOrders->pay(orderstest::kUser, subOrders->unpaid(orderstest::kUser, "A60000007").at(0)["otherOrderNo"].get<std::string>()));

    auto list = openList(5);
    auto detail = openDetail(list, 0);
    ASSERT_TRUE(detail);
    ASSERT_EQ(detail->airOrder()->orderNo, "A60000007");
    d().scroll(detail->myTableView(), 300); // to the first passenger's amounts
    d().settle();
    EXPECT_TRUE(d().find("座位 12A") && d().find("航空意外险")) << d().dump();
    EXPECT_TRUE(d().find("￥1230")) << "the ticket's 1180 and its 50 of products\n" << d().dump();
    // The total comes from the copy taken before the booking, plus 30 and 20. The order keeps its
    // money as text, so it is converted first.
    const long long total = std::stoll(before["orderMoney"].get<std::string>()) + 50;
    EXPECT_EQ(detail->airOrder()->orderMoneyDisplay, "￥" + std::to_string(total));

    auto confirm = quoteRefund(detail, "张晓岚", 0);
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->label(2)->text(), "￥1230") << "the products come back with the ticket";
    EXPECT_EQ(confirm->label(6)->text(), "￥30");
    EXPECT_EQ(confirm->label(8)->text(), "￥20");
    // Both products come back in full and the charges still follow the fare: 1230 - 56.50 - 6.78 =
    // 1166.72.
    EXPECT_EQ(confirm->label(18)->text(), "￥1166.72") << "less 56.50 and 6.78";
}

TEST_F(OrderScreensTest, TheInsuranceBoughtWithTheTicketIsListedAndRefunded) {
    // The order is made here instead of using a sample, because the insurance has to be bought
    // together with the ticket. The flight is nine days ahead, so it is still refundable.
    hostsim::BookedLeg leg{"LY1301", hostsim::sampleAddDays(hostsim::sampleToday(), 9), "北京", "上海", "PEK", "SHA", "PEK",
                           "SHA", "08:00", "10:15", "Y", 1350, "1"};
    hostsim::BookedPassenger adult{"张晓岚", "110101198805201234", 1, 1};
    // The insurance is set for each leg of the passenger, and index 0 is the single leg booked
    // here.
    adult.insurance[0] = 30;
    const std::string no = store.addBooked(orderstest::kUser, {leg}, {adult}, "张晓岚", "13800138000");
    ASSERT_TRUE(store.markPaid(orderstest::kUser, no));
    auto list = openList(5);
    // The new order, once paid, stands at the top of the finished tab; the first page stays at
    // five rows.
    auto detail = openDetail(list, 0);
    ASSERT_TRUE(detail);
    ASSERT_EQ(detail->airOrder()->orderNo, no);
    d().scroll(detail->myTableView(), 300); // to the passenger's amounts
    d().settle();
    EXPECT_TRUE(d().find("航空意外险")) << d().dump();
    EXPECT_TRUE(d().find("￥30"));
    EXPECT_TRUE(d().find("￥0")) << "no tax without its currency";
    EXPECT_FALSE(d().find("0.0"));
    // 1350 fare, 50 airport fee and 30 insurance.
    EXPECT_TRUE(d().find("￥1430"));

    auto confirm = quoteRefund(detail, "张晓岚", 0);
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->label(2)->text(), "￥1430") << "everything paid comes back";
    EXPECT_EQ(confirm->label(8)->text(), "￥30") << "the insurance among it";
    // 5% of 1350 is 67.50 and 0.6% is 8.10, so 1430 - 75.60 = 1354.40.
    EXPECT_EQ(confirm->label(18)->text(), "￥1354.40") << "less 5% of the fare and the gateway's 0.6%";
}
TEST_F(OrderScreensTest, TheRefundRulesLinkOpensTheHostsTermsWithTheFeesItsQuoteCharges) {
    // The terms open in a web screen, whose pages come from the shared page model. It has to be
    // set before the link is tapped, and TearDown takes it away.
    ui::PageModel::setShared(std::make_shared<HostPageModel>());
    auto list = openList(5);
    auto detail = openDetail(list, 0); // A60000007
    ASSERT_TRUE(detail);
    ASSERT_TRUE(tapAction(detail, "申请退票")) << d().lastError();
    d().settle();
    // Kept so that the last check can compare the very same screen, not just one of its kind.
    auto refund = app->nav->topViewController();
    ASSERT_TRUE(d().tap("了解退票规则")) << d().lastError() << d().dump();
    ASSERT_TRUE(lanyu::testing::waitUntilIdle(d())) << d().dump();
    d().settle();
    auto terms = std::dynamic_pointer_cast<CommonWebViewController>(app->nav->topViewController());
    ASSERT_TRUE(terms) << d().dump();
    // The failure view may exist and be hidden or not be on the screen at all; both mean the page
    // has loaded.
    EXPECT_TRUE(terms->loadFailView()->isHidden() || !terms->loadFailView()->superview()) << d().dump();
    const std::string text = terms->myWebView()->visibleText();
    // The rates in these sentences are the ones the refund amounts in the other tests follow: a
    // fare of 1130 gives 56.50 and 6.78.
    for (const char* rule : {"航班起飞后，该机票不予退票", "退票手续费为票面价的5%", "支付手续费为票面价的0.6%",
                             "已支付的航班变更手续费不予退还"}) {
        SCOPED_TRACE(rule);
        EXPECT_NE(text.find(rule), std::string::npos) << text;
    }
    ASSERT_TRUE(d().back());
    d().settle();
    EXPECT_EQ(app->nav->topViewController(), refund) << "one step back to the refund";
}

TEST_F(OrderScreensTest, AnOrderOffersNoRefundOrChangeOfATicketWhoseFlightHasLeft) {
    // A60000007: two passengers out on LY1301 at 08:00, back on LY1306 at 18:30.
    const json order = *store.find(orderstest::kUser, "A60000007");
    // Tickets 0 and 1 are the way out and 2 and 3 the way back, so one ticket of each pair gives
    // the day.
    const std::string outDay = order["tickets"][0]["oriDate"], backDay = order["tickets"][2]["oriDate"];
    const struct {
        const char* name;
        std::string day, time;
        std::vector<std::string> actions;
        std::size_t closedTickets; // on the refund screen
    } cases[] = {
        {"before the outbound leaves", outDay, "07:59", {"选购增值服务产品", "航班变更", "申请退票"}, 0},
        {"the outbound has left", outDay, "08:00", {"选购增值服务产品", "航班变更", "申请退票"}, 2},
        {"both have left", backDay, "18:30", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock moves before the app is built, so the list and detail are read at the new
        // time. A new app also starts from an empty navigation stack in each case.
        at(c.day, c.time);
        app = std::make_unique<lanyu::testing::ScreenHost>();
        app->driver.settle();
        auto detail = openOrder(openList(5), "A60000007");
        ASSERT_TRUE(detail);
        EXPECT_EQ(actionTitles(detail), c.actions);
        // Without actions there is no refund button, so the part about the refund screen does not
        // apply.
        if (c.actions.empty()) continue;
        ASSERT_TRUE(tapAction(detail, "申请退票")) << d().lastError();
        d().settle();
        std::size_t closed = 0;
        for (const auto& v : d().findAllByClass("Label")) closed += std::dynamic_pointer_cast<ui::Label>(v)->text() == "不可退票";
        EXPECT_EQ(closed, c.closedTickets) << d().dump();
    }
}

// A detail read before its ticket's flight left, or before the ticket's refund was asked (from
// the order shown on another phone), still offers the change's payment: the host refuses it.
TEST_F(OrderScreensTest, AChangeClosedSinceTheDetailWasReadIsRefusedAtThePaymentWithItsReason) {
    hostsim::installPaymentRoutes(host, store);
    const json order = *store.find(orderstest::kUser, "A60000005"); // an unpaid change of LY1305, 18:30
    const std::string headId = order["tickets"][0]["orderHeadId"];
    // The first case moves the clock to the departure, so the starting time is kept and set again
    // before each case.
    const auto start = clock.wallNow();
    const struct {
        const char* name;
        std::function<void()> close;
        const char* refusal;
    } cases[] = {
        {"its flight has left", [&] { at(order["tickets"][0]["oriDate"], "18:30"); }, "原航班已起飞，航班变更不能支付"},
        {"its refund is asked",
         [&] {
             // The refund goes straight to the host's handler and not through the screens, as if
             // it had come from another phone. The ticket id stands between slashes, the form the
             // host expects for a list of one.
             hostsim::Request refund;
             refund.form = {{"userId", orderstest::kUser}, {"orderNo", "A60000005"}, {"orderheadId", "/" + headId + "/"}};
             ASSERT_EQ(json::parse(orders->refund(refund).body).value("statusCode", ""), "Y");
         },
         "该机票已申请退票，航班变更不能支付"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the untouched copy of the order back, so that what the case before did to it does
        // not count.
        store.add(orderstest::kUser, order);
        clock.setWallNow(start);
        app = std::make_unique<lanyu::testing::ScreenHost>();
        app->driver.settle();
        auto detail = openOrder(openList(5), "A60000005");
        ASSERT_TRUE(detail);
        ASSERT_EQ(actionTitles(detail), (std::vector<std::string>{"取消航班变更", "支付航班变更", "申请退票"}));
        ASSERT_TRUE(tapAction(detail, "支付航班变更")) << d().lastError();
        ASSERT_TRUE(lanyu::testing::waitUntilIdle(d())) << d().dump();
        d().settle();
        auto info = std::dynamic_pointer_cast<FlightChangeInfoController>(app->nav->topViewController());
        ASSERT_TRUE(info) << d().dump();
        // The order matters here: the change screen has loaded while the ticket was still open,
        // and the ticket is closed before the payment button is tapped. Closing it earlier would
        // already remove the action from the detail.
        c.close();
        ASSERT_TRUE(d().tap(info->actionButton())) << d().lastError();
        ASSERT_TRUE(d().waitUntil([&] { return !alertMessage().empty(); })) << d().dump();
        EXPECT_EQ(alertMessage(), c.refusal);
        // The refused payment must leave the ticket on its old flight in the store.
        EXPECT_EQ(store.find(orderstest::kUser, "A60000005")->at("tickets")[0]["flightNo"], "LY1305") << "nothing moved";

        // Read again, the order offers neither the change nor the refund of the ticket.
        ASSERT_TRUE(d().tapAlertButton(0));
        // A new app reads the order afresh, where the old detail would still hold what it read
        // before the ticket was closed.
        app = std::make_unique<lanyu::testing::ScreenHost>();
        app->driver.settle();
        detail = openOrder(openList(5), "A60000005");
        ASSERT_TRUE(detail);
        EXPECT_EQ(actionTitles(detail), std::vector<std::string>{});
    }
}

TEST_F(OrderScreensTest, ARefundAskedClosesWhatItsTicketsLeftUnpaidAndWhatTheyCouldStillTake) {
    // Products and payments are separate routes on the host; payThrough joins them so that the
    // payment side can settle product orders too.
    auto subOrders = hostsim::installSubOrderRoutes(host, store, httptest::testKeys());
    auto payment = hostsim::installPaymentRoutes(host, store);
    hostsim::payThrough(*payment, subOrders);
    // A60000007: two passengers out on LY1301 at 08:00, back on LY1306 days later; a meal left
    // unpaid for 张晓岚's return.
    const json order = *store.find(orderstest::kUser, "A60000007");
    // The meal is booked but not paid, which adds the fourth action, the cancelling of products,
    // to the detail below.
    hostsim::Request booking;
    booking.form = {{"userId", orderstest::kUser},
                    {"bookList", json::array({{{"orderHeadId", order["tickets"][2]["orderHeadId"]},
                                               {"xprodList", json::array({{{"xprodId", "88"}, {"addInfo", ""}}})}}})
                                     .dump()}};
    ASSERT_EQ(json::parse(subOrders->book(booking).body).value("statusCode", ""), "Y");

    // The outbound has flown; the returns are refunded through the screens.
    at(order["tickets"][0]["oriDate"], "17:30");
    auto list = openList(5);
    auto detail = openOrder(list, "A60000007");
    ASSERT_TRUE(detail);
    EXPECT_EQ(actionTitles(detail), (std::vector<std::string>{"选购增值服务产品", "航班变更", "申请退票", "取消购买增值服务产品"}));
    ASSERT_TRUE(tapAction(detail, "申请退票")) << d().lastError();
    d().settle();
    // Just the two return tickets are ticked, since those of the flight that has left cannot be
    // refunded. Name and index must both match, as each passenger also has an outbound ticket.
    for (int index : {2, 3})
        for (const auto& v : d().findAllByClass("Button"))
            if (v->tag() == index && v->accessibilityLabel() == order["tickets"][index]["displayFamilyName"]) {
                ASSERT_TRUE(d().tap(v)) << index << d().lastError();
            }
    ASSERT_TRUE(d().tap("确 认"));
    ASSERT_TRUE(d().waitUntil([&] {
        return std::dynamic_pointer_cast<ConfirmRefundViewController>(app->nav->topViewController()) != nullptr;
    })) << d().dump();
    d().settle();
    ASSERT_TRUE(d().tap("确认退票"));
    ASSERT_TRUE(d().waitUntil([&] { return alertMessage() == "您提交的退票申请成功!"; })) << d().dump();
    ASSERT_TRUE(d().tapAlertButton("确定"));
    d().settle();
    ASSERT_EQ(app->nav->topViewController(), list);
    // The detail must be opened from the reloaded list, or it could start from the order as it was
    // before the refund.
    waitRows(list, 5);

    // No ticket can take anything more: no products, no change, nothing left to pay.
    detail = openOrder(list, "A60000007");
    ASSERT_TRUE(detail);
    // The outbound tickets have flown and the returns are being refunded, so the unpaid meal must
    // have gone as well: neither its payment nor its cancelling is offered.
    EXPECT_EQ(actionTitles(detail), std::vector<std::string>{});
    EXPECT_FALSE(d().find("前往支付")) << d().dump();
}

// Pays three different things for one ticket and follows the link on each paid page. The point is
// that the products opened belong to the air order, even when the number paid under was that of a
// sub-order or a change.
TEST_F(OrderScreensTest, EachPaidPageOpensTheProductsOfTheAirOrderPaidFor) {
    // This is a process-wide setting, put in place before the host starts TLS and cleared again at
    // the end of the test.
    net::Settings::setExtraCaFile(hostsim::testCaPath());
    host.startTls();
    auto payment = hostsim::installPaymentRoutes(host, store);
    auto subOrders = hostsim::installSubOrderRoutes(host, store, httptest::testKeys());
    hostsim::payThrough(*payment, subOrders);
    ui::PageModel::setShared(std::make_shared<HostPageModel>());
    const hostsim::BookedLeg leg{"LY1301", hostsim::sampleAddDays(hostsim::sampleToday(), 9), "北京", "上海", "PEK", "SHA", "PEK",
                                 "SHA", "08:00", "10:15", "Y", 1350, "1"};
    const std::string no = store.addBooked(orderstest::kUser, {leg}, {{"张晓岚", "110101198805201234", 1, 1}}, "张晓岚", "13800138000");
    // Looks the ticket's id up in the store each time it is called, so every step works with the
    // ticket as it then stands.
    auto head = [&] { return store.find(orderstest::kUser, no)->at("tickets")[0]["orderHeadId"].get<std::string>(); };

    // The air order, then a meal for its ticket, then its change to the next day: each paid on
    // the sample gateway's page as the screens lead there.
    const std::function<std::pair<AirOrder, int>()> payments[] = {
        [&] {
            // The order is filled by hand with what the payment screen needs. For an air order
            // orderSig is the order number itself, with flag "0" and type "1".
            AirOrder o;
            o.orderNo = no;
            o.orderSig = no;
            o.orderSigFlag = "0";
            o.type = "1";
            o.remainTimeSec = 1800;
            return std::pair{o, 1};
        },
        [&] {
            hostsim::Request booking;
            booking.form = {{"userId", orderstest::kUser},
                            {"bookList", json::array({{{"orderHeadId", head()}, {"xprodList", json::array({{{"xprodId", "88"}, {"addInfo", ""}}})}}})
                                             .dump()}};
            AirOrder o;
            o.orderNo = no;
            // Here the number paid under is the sub-order's, while orderNo stays that of the air
            // order. This difference is what the check on the products screen relies on.
            o.orderSig = json::parse(subOrders->book(booking).body)["bookSubProdBatchDto"]["subOrderId"];
            o.orderSigFlag = "1";
            o.type = "4";
            return std::pair{o, 2};
        },
        [&] {
            // The id is read before the update starts, so the callback needs nothing but the order
            // it is handed.
            const std::string ticket = head();
            store.update(orderstest::kUser, no, [&](json& o) {
                // The pending change is written straight into the stored order, as if it had been
                // applied for: same route, one day later, on LY1307.
                o["existNotPayFlightChange"] = "true";
                o["_changeAppId"] = "FC60009001";
                o["_pendingChange"] = json::array({{{"orderHeadId", ticket}, {"flightNo", "LY1307"},
                                                    {"date", hostsim::sampleAddDays(leg.date, 1)}, {"takeOff", "15:30"},
                                                    {"arrive", "17:45"}, {"fee", hostsim::kSampleChangeFee}}});
            });
            FlightChangePayArg arg;
            arg.flightBgAppId = "FC60009001";
            arg.moneyClassId = "0";
            return std::pair{FlightChangeUtil::payOrder(arg), 2};
        },
    };
    // The preparations run one by one inside the loop and not up front, since the meal and the
    // change build on an order that has been paid in the first turn.
    for (const auto& prepare : payments) {
        const auto [order, whichPay] = prepare();
        SCOPED_TRACE(order.orderSig.value_or(""));
        auto screen = std::make_shared<PaymentViewController>();
        screen->setOrder(order);
        screen->setWhichPay(whichPay);
        app->nav->push(screen, false);
        // Work on the background queue has to finish first, because its results are handed to the
        // main loop, which is then run until idle.
        ASSERT_TRUE(d().waitUntil([] { return foundation::Dispatch::globalPending() == 0; }));
        d().runUntilIdle();
        d().settle();
        d().advance(6); // the time-limit bubble fades from the first row
        ASSERT_TRUE(d().tap("第三方")) << d().dump();
        ASSERT_TRUE(d().selectRow(screen->myTableView(), 0, 0)) << d().lastError();
        std::shared_ptr<PayWebViewController> page;
        // Looks at the screen on top each time and keeps it in page, so the steps after the wait
        // use the screen that matched. An empty pointer or a page not yet loaded counts as not
        // matching.
        auto titled = [&](const std::string& title) {
            page = std::dynamic_pointer_cast<PayWebViewController>(app->nav->topViewController());
            return page && page->myWebView() && page->myWebView()->pageTitle() == title;
        };
        // The gateway's page and the paid page are told apart by title, and each link is tapped
        // after its own page has arrived.
        ASSERT_TRUE(d().waitUntil([&] { return titled(hostsim::PaymentHost::kSampleGatewayName); })) << d().dump();
        d().settle();
        ASSERT_TRUE(d().tapLink("确认支付")) << d().lastError();
        ASSERT_TRUE(d().waitUntil([&] { return titled("支付成功"); })) << d().dump();
        d().settle();

        ASSERT_TRUE(d().tapLink("购买增值服务")) << d().lastError() << d().dump();
        std::shared_ptr<IncrementServiceSelectViewController> products;
        // The wait also ends on an alert, so a refusal fails at the check below with its text
        // instead of running into the time limit.
        ASSERT_TRUE(d().waitUntil([&] {
            products = std::dynamic_pointer_cast<IncrementServiceSelectViewController>(app->nav->topViewController());
            return products && (d().find("张晓岚") || !alertMessage().empty());
        })) << d().dump();
        d().settle();
        EXPECT_EQ(products->orderNo(), no);
        EXPECT_EQ(alertMessage(), "") << "the products of the order paid for are offered";
        // Going back to the root drops the payment and product screens, so the next payment starts
        // from the same place as the first.
        app->nav->popToRoot(false);
        d().settle();
    }
    // The store shows that the later payments took effect together: the ticket is on the changed
    // flight and still carries the 25 for its meal.
    const json paid = *store.find(orderstest::kUser, no);
    EXPECT_EQ(paid["tickets"][0]["flightNo"], "LY1307");
    EXPECT_EQ(paid["tickets"][0]["xprodFee"], "25");
    net::Settings::setExtraCaFile("");
}
} // namespace
