#include <gtest/gtest.h>

#include "classes/flights/booking/OrderInfo.h"
#include "classes/flights/orders/OrderDisplayViewController.h"
#include "classes/flights/orders/PaymentViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "tests/classes/flights/payment/PaymentFixture.h"
#include "tests/support/ScreenHost.h"
#include "tests/support/SharedState.h"

namespace {
using nlohmann::json;
using hostsim::OrderHost;

// Stands for the fill-in screen the confirmation returns to.
class FillInStandIn : public MyNavigationViewController {
public:
    std::string className() const override { return "OrderInfoViewController"; }
};

class OrderDisplayTest : public paymenttest::PaymentFixture {
protected:
    void SetUp() override {
        PaymentFixture::SetUp();
        OrderInfo::init();
        app = std::make_unique<lanyu::testing::ScreenHost>();
        fillIn = std::make_shared<FillInStandIn>();
        app->nav->push(fillIn, false);
        app->driver.settle();
    }
    // Undoes SetUp in reverse: the screens go first, then the shared booking object, then the host
    // and payment state of the base.
    void TearDown() override {
        app.reset();
        lanyu::testing::dropShared<OrderInfo>();
        PaymentFixture::TearDown();
    }
    ui::testing::Driver& d() { return app->driver; }
    std::shared_ptr<ui::ViewController> top() { return app->nav->topViewController(); }
    void changeOrder(const std::string& number, const std::function<void(json&)>& change) {
        // ASSERT_TRUE returns from this helper alone. When the number is not in the store the test
        // is marked failed but the caller carries on.
        ASSERT_TRUE(store.update(orderstest::kUser, number, change));
    }
    // Pushes the confirmation of an order, as the fill-in screen does, and waits for it to fill.
    std::shared_ptr<OrderDisplayViewController> open(const std::string& number, int source = 0) {
        auto screen = std::make_shared<OrderDisplayViewController>();
        screen->setOrderNo(number);
        screen->setTicketSource(source);
        app->nav->push(screen, true);
        d().advance(0.1); // the detail is asked a moment after the screen loads
        // An alert ends the wait as well as an order does, so a refused detail does not run into
        // the time limit. Callers that need the order must therefore assert it themselves. EXPECT
        // is used because ASSERT cannot return from a function that has a result.
        EXPECT_TRUE(d().waitUntil([&] {
            return screen->order().has_value() || ui::Application::shared().visibleAlert() != nullptr;
        })) << d().dump();
        d().settle();
        return screen;
    }

    foundation::ScopedManualClock clock;
    std::unique_ptr<lanyu::testing::ScreenHost> app;
    std::shared_ptr<FillInStandIn> fillIn;
};

// Each case edits the same sample order and opens it anew. The expected heights follow from the
// number of label lines a ticket shows, and the number of sections from whether some ticket has a
// welcome text.
TEST_F(OrderDisplayTest, SectionsAndRowHeightsFollowTheLegsTicketsAndWelcome) {
    struct Case {
        std::string name, number;
        std::function<void(json&)> change;
        int sections;
        // One height per ticket, in ticket order. An empty list leaves the heights unchecked, as
        // the long welcome case does.
        std::vector<double> ticketHeights;
        int welcomeHeight;
    };
    const std::string longWelcome = "欢迎乘坐岚羽航空，祝您旅途愉快，本航班提供免费餐食与饮品，敬请享用";
    const std::vector<Case> cases = {
        {"one ticket, no welcome, a seat",
         "A60000009",
         [](json& o) {
             // Keeps one ticket with a seat and no products, which leaves six lines: 6 * 27 + 50 =
             // 212. Without a welcome text there are three sections.
             o["tickets"] = json::array({o["tickets"][0]});
             o["tickets"][0]["welcomeWord"] = "";
             o["tickets"][0]["seatNo"] = "32A";
             o["tickets"][0]["xprodBeanOfGetSubProdBooked3s"] = json::array();
         },
         3, {6 * 27 + 50}, 21},
        {"two tickets, a short welcome, two products",
         "A60000009",
         [](json& o) {
             // Both tickets start without products, at five lines: 5 * 27 + 90 = 225. The second
             // then gets two products, one line each: 7 * 27 + 90 = 279. Its welcome text alone is
             // enough to bring the fourth section.
             for (auto& t : o["tickets"]) {
                 t["welcomeWord"] = "";
                 t["xprodBeanOfGetSubProdBooked3s"] = json::array();
             }
             o["tickets"][1]["welcomeWord"] = "欢迎乘坐";
             o["tickets"][1]["xprodBeanOfGetSubProdBooked3s"] =
                 json::array({{{"subProdName", "航空意外险"}, {"bookPriceDisplay", "￥30"}},
                              {{"subProdName", "值机"}, {"bookPriceDisplay", "￥0"}}});
         },
         4, {5 * 27 + 90, 7 * 27 + 90}, 21},
        {"a long welcome takes two lines", "A60000009",
         [&](json& o) { o["tickets"][0]["welcomeWord"] = longWelcome; }, 4, {}, 42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The store is refilled for each case, since the changes edit stored orders in place and
        // would otherwise add up from case to case.
        store.clear();
        hostsim::addSampleOrders(store, orderstest::kUser);
        changeOrder(c.number, c.change);
        auto screen = open(c.number);
        ASSERT_TRUE(screen->order());
        auto table = screen->orderDisplayTableView();
        EXPECT_EQ(table->numberOfSections(), c.sections);
        EXPECT_EQ(table->numberOfRowsInSection(0), 1) << "one leg";
        // The welcome section comes before the tickets, so it moves them from section 1 to section
        // 2.
        const int ticketSection = c.sections == 3 ? 1 : 2;
        if (!c.ticketHeights.empty()) {
            EXPECT_EQ(screen->passengerCellHeightArray(), c.ticketHeights);
        }
        EXPECT_EQ(screen->kWelcomeViewHeight(), c.welcomeHeight);
        EXPECT_EQ(table->numberOfRowsInSection(ticketSection), static_cast<int>(screen->passengerInfoArray().size()));
        EXPECT_FALSE(screen->isShowBackOrGoImage());
        // The case name selects these extra checks. Renaming a case without changing the
        // comparison would drop them without any failure.
        if (c.name == "one ticket, no welcome, a seat") {
            EXPECT_EQ(screen->nameDesArray()[0],
                      (std::vector<std::string>{"证件号码", "舱位", "座位号", "票价", "机场/燃油费", "其它税费"}));
            // Values and labels are not aligned by index: the seat's label is third in
            // nameDesArray, at index 2, while its value is at index 4 here.
            EXPECT_EQ(screen->passengerInfoArray()[0][4], "32A");
            EXPECT_FALSE(d().find("费用小计")) << "a single ticket has no subtotal";
            EXPECT_TRUE(d().find("订单总金额"));
        }
        if (c.name == "two tickets, a short welcome, two products") {
            EXPECT_TRUE(d().find("欢迎乘坐"));
            EXPECT_EQ(screen->nameDesArray()[1].back(), "值机");
        }
        ASSERT_TRUE(d().back());
        d().settle();
    }
}

// An arrival on the next day reads "+1" in the thin face from version 7 on, else in the
// system font of 11.
TEST_F(OrderDisplayTest, NextDayMarkFollowsTheSystemVersion) {
    // Landing at 01:20 after a 23:30 take-off puts the arrival on the following day, which is what
    // brings up the mark.
    changeOrder("A60000009", [](json& o) {
        o["firstTakeOffTime"] = "23:30";
        o["firstDestTime"] = "01:20";
    });
    for (const auto& [version, font] : std::vector<std::pair<std::string, ui::Font>>{
             {"6.1", ui::Font::system(11)}, {"7.0", ui::Font::named("HelveticaNeue-Thin", 12)}}) {
        SCOPED_TRACE(version);
        // Set before the screen is built, so that the labels it creates see this version.
        ui::Device::setSystemVersion(version);
        auto screen = open("A60000009");
        ASSERT_TRUE(screen->order());
        auto mark = std::dynamic_pointer_cast<ui::Label>(d().find("+1"));
        ASSERT_TRUE(mark) << d().dump();
        EXPECT_EQ(mark->font(), font);
        ASSERT_TRUE(d().back());
        d().settle();
    }
}

// With two legs the first section has two rows and the badges are switched on. In the order used
// by the first test, with a single leg, it has one row and no badges.
TEST_F(OrderDisplayTest, AReturnLegAddsARowAndLegBadges) {
    auto screen = open("A60000008");
    ASSERT_TRUE(screen->order());
    EXPECT_EQ(screen->orderDisplayTableView()->numberOfRowsInSection(0), 2);
    EXPECT_TRUE(screen->isShowBackOrGoImage());
    // The entry at index 1 numbers the rows from 1.
    EXPECT_EQ(screen->passengerInfoArray()[0][1], "1");
    EXPECT_EQ(screen->passengerInfoArray()[1][1], "2");
    EXPECT_TRUE(d().find("去程"));
    d().scroll(screen->orderDisplayTableView(), 300);
    EXPECT_TRUE(d().find("返程"));
}

TEST_F(OrderDisplayTest, TheCountdownStartsFromTheHostsSecondsAndItsBubbleFadesOnce) {
    // With the stored deadline removed, the 1800 seconds written here are what the countdown
    // starts from, whatever the sample order held.
    changeOrder("A60000009", [](json& o) {
        o.erase("_payDeadline");
        o["remainTimeSec"] = "1800";
    });
    auto screen = open("A60000009");
    auto countdown = screen->countdown();
    // Whole minutes, then seconds: 1800 / 60 gives 30 and no rest, 6000 / 60 gives 100, which
    // takes three digits rather than turning into hours.
    EXPECT_EQ(PaymentCountdown::changeCountToTimer(1800), "30:00");
    EXPECT_EQ(PaymentCountdown::changeCountToTimer(6000), "100:00") << "minutes are not capped";
    ASSERT_TRUE(countdown->bubbleview());
    EXPECT_EQ(countdown->bubbleview()->alpha(), 1);
    EXPECT_EQ(countdown->timerLabel()->text(), "30:00") << "the time left shows before the first tick";
    d().advance(1);
    EXPECT_EQ(countdown->timerLabel()->text(), "29:59");
    d().advance(4);
    d().advance(1.5);
    // 1 + 4 + 1.5 makes 6.5 seconds since the first reading, but only whole ticks count: 1800 - 6
    // = 1794, which is 29 minutes and 54 seconds.
    EXPECT_EQ(countdown->timerLabel()->text(), "29:54");
    EXPECT_EQ(countdown->bubbleview()->alpha(), 0);
    EXPECT_TRUE(countdown->bubbleViewHidden());
    // The last subview of the timer view takes the tap that brings the faded bubble back.
    ASSERT_TRUE(d().tap(countdown->timerView()->subviews().back())) << d().lastError();
    EXPECT_EQ(countdown->bubbleview()->alpha(), 1);
    d().advance(2);
    EXPECT_EQ(countdown->bubbleview()->alpha(), 1) << "it fades by itself only once";
}

// The pay bar asks the host for the order again and opens the payment screen from that reply. The
// signature, its flag and the type checked here are the ones PaymentFixture::ticketOrder writes by
// hand for the payment tests.
TEST_F(OrderDisplayTest, PayingOpensThePaymentScreenForTheFreshOrder) {
    auto screen = open("A60000009", 1);
    ASSERT_TRUE(screen->payView());
    ASSERT_TRUE(d().tap("orderDisplayPay")) << d().lastError();
    ASSERT_TRUE(d().waitUntil([&] { return std::dynamic_pointer_cast<PaymentViewController>(top()) != nullptr; }));
    auto payment = std::dynamic_pointer_cast<PaymentViewController>(top());
    EXPECT_EQ(payment->order()->orderSig, "A60000009");
    EXPECT_EQ(payment->order()->orderSigFlag, "0");
    EXPECT_EQ(payment->order()->type, "1");
    EXPECT_EQ(payment->whichPay(), 1);
    const auto events = sdk::Analytics::events();
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const auto& e) {
        // The page name begins with a space, and the comparison is exact.
        return e.page == " /Special_pay" && e.properties.at("Special_pay") == "pay";
    }));
    // Fails only if the text is on screen while the confirmation's countdown still holds a bubble.
    // The text by itself is allowed, as the payment screen has a countdown of its own.
    EXPECT_FALSE(d().find("请在30分钟内完成支付，超时将自动释放已选座位") && screen->countdown()->bubbleview())
        << "the confirmation's bubble leaves with it";
}

// An order paid meanwhile (on another device, or before coming back here) is not paid again:
// the pay bar shows it among the orders instead.
TEST_F(OrderDisplayTest, ThePayBarOfAPaidOrderShowsTheOrderList) {
    auto screen = open("A60000009", 1);
    // Changed after open, so the screen still holds the unpaid copy and its pay bar is still there
    // to tap. Only the reply to that tap can tell it the order is paid.
    changeOrder("A60000009", [](json& o) {
        o["needPay"] = "false";
        o["payFlag"] = "1";
        o.erase("_payDeadline");
    });
    ASSERT_TRUE(d().tap("orderDisplayPay")) << d().lastError();
    ASSERT_TRUE(d().waitUntil([&] {
        d().settle();
        return std::dynamic_pointer_cast<AirOrderListViewController>(top()) != nullptr;
    })) << d().dump();
    // Checks the whole stack, not just its top: the confirmation has to be gone too, or Back from
    // the list would return to a pay bar for a paid order.
    for (const auto& s : app->nav->viewControllers()) {
        EXPECT_NE(s->className(), "PaymentViewController");
        EXPECT_NE(s, screen);
    }
}

TEST_F(OrderDisplayTest, APayReplyAfterLeavingPushesNothing) {
    auto screen = open("A60000009");
    // Opening the screen has already asked for the detail, so requests are counted from here. The
    // wait for one more proves that the tap did send its request; without it the test would pass
    // even if nothing had been asked.
    const auto before = host.requestsTo(OrderHost::kDetailPath).size();
    // The fresh order arrives only after the traveller has gone back.
    host.route(OrderHost::kDetailPath, [this](const hostsim::Request& r) {
        return orders->detail(r).withDelay(r.field("sortFlag") == "1" ? 0.3 : 0);
    });
    ASSERT_TRUE(d().tap("orderDisplayPay"));
    ASSERT_TRUE(d().back());
    ASSERT_TRUE(d().waitUntil([&] { return host.requestsTo(OrderHost::kDetailPath).size() == before + 1; }));
    // The held reply handled (or its request cancelled with the screen): nothing runs now.
    ASSERT_TRUE(lanyu::testing::waitUntilIdle(d(), 60)) << d().dump();
    EXPECT_EQ(top(), fillIn);
    for (const auto& s : app->nav->viewControllers()) EXPECT_NE(s->className(), "PaymentViewController");
}

// Leaving by Back sets orderDisplayVCBack on the shared booking and ends the timer. The test keeps
// its own pointer to the screen, so the countdown can still be read after the pop.
TEST_F(OrderDisplayTest, BackMarksTheBookingAndStopsTheCountdown) {
    auto screen = open("A60000009");
    ASSERT_TRUE(screen->countdown()->runs());
    ASSERT_TRUE(d().back());
    d().settle();
    EXPECT_EQ(top(), fillIn);
    EXPECT_TRUE(OrderInfo::getInstance()->orderDisplayVCBack);
    EXPECT_FALSE(screen->countdown()->runs());
}

// The counterpart of the Back test: the alert's button returns to the same fill-in screen, but
// orderDisplayVCBack stays false. No pay bar is built without an order.
TEST_F(OrderDisplayTest, AFailedDetailLeavesThroughItsAlertWithoutMarkingTheBooking) {
    auto screen = open("A60009999");
    auto alert = ui::Application::shared().visibleAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), OrderHost::kNoOrderText);
    EXPECT_FALSE(screen->payView());
    ASSERT_TRUE(d().tapAlertButton("确定"));
    d().settle();
    EXPECT_EQ(top(), fillIn);
    EXPECT_FALSE(OrderInfo::getInstance()->orderDisplayVCBack);
}

} // namespace
