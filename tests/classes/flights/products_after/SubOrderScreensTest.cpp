/*
 * Drives the list of an order's unpaid sub-orders through the real screens against the fake host,
 * from opening to cancelling or paying. Each test opens the list for a sample order, lets the app
 * go idle, then taps by visible text and answers the alerts in the order they appear. Results are
 * checked on both sides: what the screen shows or sends, and what the host's order store holds
 * afterwards. One order starts with unpaid products; the other gets its products from a booking
 * made first.
 */
#include <gtest/gtest.h>

#include "classes/flights/orders/PaymentViewController.h"
#include "classes/flights/products/IncrementServiceEngine.h"
#include "classes/flights/products/InrementServiceListViewController.h"
#include "tests/classes/flights/products_after/ProductsAfterFixture.h"

namespace {
using nlohmann::json;
using hostsim::Reply;
using hostsim::SubOrderHost;
using productsafter::kRoundTrip;
using productsafter::kUnpaidProducts;
using productsafter::kUser;

// Keeps the last opened list in a member, so a test can compare it with the top controller to tell
// whether the screen stayed or left.
class SubOrderScreens : public productsafter::ProductScreensFixture {
protected:
    // Replaces the member on each call, so after a second call comparisons with the top controller
    // concern the new screen. It returns once the app is idle, whether or not the load succeeded.
    std::shared_ptr<InrementServiceListViewController> openList(const std::string& orderNo) {
        list = std::make_shared<InrementServiceListViewController>("InrementServiceListViewController");
        list->setOrderId(orderNo);
        list->setConvertMoneyClassId(141);
        app->nav->push(list, false);
        idle();
        return list;
    }
    // Books through the host as the product screen does: an insurance and a seat of the first
    // passenger's outbound ticket, a meal of the second's.
    void bookThree() {
        // Only the seat passes an info value; for the insurance and the meal it stays empty.
        auto offer = [](int type, const std::string& head, const std::string& id, const std::string& info = {}) {
            auto s = std::make_shared<IncrementService>();
            s->xTypeId = type;
            s->headOrderId = head;
            s->subProdId = id;
            s->addInfo = info;
            return s;
        };
        // Both callbacks set this flag, so a refused booking ends the wait at once and is reported
        // with the host's text instead of as a timeout.
        bool done = false;
        IncrementServiceDataCenter::proIncrement_DataCenter(
            IncrementServiceEngine::bookFields({offer(1, headOf("张晓岚", 1), "INS01"), offer(3, headOf("张晓岚", 1), "301", "3021"),
                                                offer(5, headOf("李明", 2), "88")}),
            [&](const json&) { done = true; }, [&](const std::string& t) { ADD_FAILURE() << t; done = true; });
        ASSERT_TRUE(d().waitUntil([&] { return done; })) << "booked";
    }
    std::shared_ptr<InrementServiceListViewController> list;
};

TEST_F(SubOrderScreens, GroupsGoOutboundFirstAndTheCancelSendsEveryLinesHeadId) {
    bookThree();
    openList(kRoundTrip);
    // Three products make two groups, because the insurance and the seat share one ticket and the
    // meal hangs on another. The check must stop the test on failure, since the lines below index
    // both groups.
    ASSERT_EQ(list->keys().size(), 2u) << host.requestsTo(SubOrderHost::kBookPath).back().field("bookList") << "\n"
                                         << subOrders->unpaid(kUser, kRoundTrip)[0].dump();
    EXPECT_EQ(list->keys()[0].second.front().userFamName, "张晓岚") << "outbound before return";
    EXPECT_EQ(list->keys()[1].second.front().flightType, "2");
    // The first group holds two products, so the row is 25 * 2 + 36 = 86 high.
    EXPECT_EQ(list->heightForRow(*list->listTableView(), {0, 0}), 25 * 2 + 36);
    EXPECT_TRUE(d().find("航空意外险") && d().find("座位 12A") && d().find("牛肉饭")) << d().dump();
    EXPECT_TRUE(d().find("总金额 ￥75")) << d().dump();
    EXPECT_TRUE(d().findAll("张晓岚").size() >= 1);

    ASSERT_TRUE(d().tap("取消订单")) << d().lastError();
    EXPECT_EQ(takeAlert("取消"), "确认要取消订单？");
    EXPECT_EQ(requestsOn(SubOrderHost::kCancelPath), 0u) << "its cancel button sends nothing";
    EXPECT_EQ(top(), list);

    // The ids are copied into strings while the list is still loaded, to be compared with the
    // request sent later.
    const auto& lines = list->keys();
    const std::string a = lines[0].second[0].otherOrderHeadId, b = lines[1].second[0].otherOrderHeadId;
    // One id is written per product, not per ticket: insurance and seat give a twice, the meal
    // gives b, hence "a,a,b,".
    EXPECT_EQ(list->getOtherOrderHeadIds(), a + "," + a + "," + b + ",") << "repeats and the last comma stay";
    ASSERT_TRUE(d().tap("取消订单")) << d().lastError();
    EXPECT_EQ(takeAlert("确定"), "确认要取消订单？");
    idle();
    EXPECT_EQ(host.requestsTo(SubOrderHost::kCancelPath).back().field("otherOrderHeadIds"), a + "," + a + "," + b + ",");
    // The first alert asked for confirmation; this second one comes after the host's answer, and
    // closing it is what pops the screen.
    EXPECT_EQ(takeAlert(), "增值服务订单取消成功");
    idle();
    EXPECT_NE(top(), list) << "its closing leaves the screen";
    EXPECT_TRUE(subOrders->unpaid(kUser, kRoundTrip).empty());
    EXPECT_EQ(store.find(kUser, kRoundTrip)->value("existNotPayXprod", ""), "false");
}

TEST_F(SubOrderScreens, PayingOpensThePaymentOfTheSubOrderWhichTheGatewayThenPays) {
    openList(kUnpaidProducts);
    EXPECT_TRUE(d().find("座位 15C")) << d().dump();
    EXPECT_NE(d().dump().find("go_tkt.png"), std::string::npos) << "the outbound mark";
    ASSERT_TRUE(d().tap("前往支付")) << d().lastError();
    d().settle();
    auto pay = std::dynamic_pointer_cast<PaymentViewController>(top());
    ASSERT_TRUE(pay) << d().dump();
    ASSERT_TRUE(pay->order());
    // For this order the number is "XA60000006000": the prefix X, the order number, then 000.
    const std::string number = "X" + std::string(kUnpaidProducts) + "000";
    EXPECT_EQ(pay->order()->orderSig, number);
    EXPECT_EQ(pay->order()->orderSigFlag, "1");
    EXPECT_EQ(pay->order()->type, "4");
    EXPECT_EQ(pay->order()->orderNo, kUnpaidProducts);
    EXPECT_EQ(pay->order()->moneyClassCode, "CNY");
    EXPECT_EQ(pay->order()->convertMoneyClassId, 141);
    EXPECT_EQ(pay->whichPay(), 2);
    idle();

    // The payment is made directly on the host, not through the payment screen, so the checks that
    // follow read the store.
    ASSERT_TRUE(subOrders->pay(kUser, number)) << "the sample gateway's payment";
    const auto order = store.find(kUser, kUnpaidProducts);
    EXPECT_EQ(order->value("existNotPayXprod", ""), "false");
    // Once paid, the seat is found among the booked products of the order's first ticket.
    EXPECT_EQ(order->at("tickets")[0]["xprodBeanOfGetSubProdBooked3s"][0]["subProdName"], "座位 15C");
    EXPECT_FALSE(subOrders->pay(kUser, number)) << "paid once";
}

TEST_F(SubOrderScreens, RefusalsShowTheHostsTextAndAListFailureLeaves) {
    openList(kUnpaidProducts);
    // Set after the list has loaded and before the tap, so the refusal meets the cancel request.
    subOrders->failNext(SubOrderHost::kCancelPath,
                        Reply::json({{"statusCode", "N"}, {"statusDescription", "订单已支付，不能取消"}}));
    ASSERT_TRUE(d().tap("取消订单")) << d().lastError();
    EXPECT_EQ(takeAlert("确定"), "确认要取消订单？");
    idle();
    EXPECT_EQ(takeAlert(), "订单已支付，不能取消");
    EXPECT_EQ(top(), list) << "a refused cancel keeps the list";
    ASSERT_TRUE(d().back()) << d().lastError();
    idle();

    // A body that is not JSON carries no host text, so the alert shows the app's own message, and
    // closing it leaves the screen.
    subOrders->failNext(SubOrderHost::kListPath, Reply::nonJson());
    openList(kUnpaidProducts);
    EXPECT_EQ(takeAlert(), "返回数据格式错误");
    idle();
    EXPECT_NE(top(), list);

    // With an empty description there is no alert to close, so the screen stays, unlike the
    // failure above.
    subOrders->failNext(SubOrderHost::kListPath, Reply::json({{"statusCode", "N"}, {"statusDescription", ""}}));
    openList(kUnpaidProducts);
    EXPECT_EQ(ui::Application::shared().visibleAlert(), nullptr) << "an empty text shows nothing";
    EXPECT_EQ(top(), list);
}

TEST_F(SubOrderScreens, InEnglishTheRowsCarryNoLegMark) {
    // Set before the screen opens so that it is built in English; SetUp puts zh-Hans back for the
    // next test.
    InternationalUtil::setUserlanguage("en");
    openList(kUnpaidProducts);
    EXPECT_TRUE(d().find("Total ￥30")) << d().dump();
    // The same order does show this image under zh-Hans, so its absence here comes from the
    // language and not from the data.
    EXPECT_EQ(d().dump().find("go_tkt.png"), std::string::npos);
}

} // namespace
