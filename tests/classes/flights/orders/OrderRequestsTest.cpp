/*
 * Runs the order service's calls against the simulated host and checks both what was sent and what
 * the caller hears. A test starts a call with two handlers that write into a Heard, and settle
 * runs the main loop until one of them has been called. Tests replace a route to choose the reply,
 * then read the requests the host recorded or the store it works on. The handlers hold the Heard
 * by reference, so it has to outlive the call. The last test measures heap use instead of content.
 */
#include <gtest/gtest.h>

#include "classes/common/DESEncrytion.h"
#include "classes/common/RequestResult.h"
#include "tests/classes/flights/orders/OrdersFixture.h"
#include "tests/support/HeapAsked.h"

namespace {
using nlohmann::json;
using hostsim::OrderHost;
using hostsim::Reply;

// What one call's handlers heard.
template <class T>
struct Heard {
    // Counted apart from value and text, so that a second call shows even when it brings the same
    // content as the first.
    int calls = 0;
    std::optional<T> value;
    std::string text;
};

// page and cancel start a call and wait in settle, so a test can read the result on the next line
// although the reply arrives later. success and failure build the handler pair for one Heard.
class OrderRequestsTest : public orderstest::OrdersFixture {
protected:
    template <class T>
    auto success(Heard<T>& h) {
        // The handler runs after the call that took it has returned. It keeps a reference to h,
        // which must therefore stay alive until settle is done.
        return [&h](T v) { ++h.calls, h.value = std::move(v); };
    }
    template <class T>
    auto failure(Heard<T>& h) {
        return [&h](const std::string& t) { ++h.calls, h.text = t; };
    }
    template <class T>
    void settle(const Heard<T>& h) {
        // Waiting stops at the first handler; running the loop until idle afterwards gives a
        // second one already queued the chance to run and be counted.
        waitFor([&] { return h.calls > 0; });
        foundation::RunLoop::main().runUntilIdle();
        EXPECT_EQ(h.calls, 1) << "exactly one handler, once";
    }
    Heard<std::vector<AirOrder>> page(int pageNo, int tab) {
        Heard<std::vector<AirOrder>> h;
        // The tab goes out as payFlag and the 5 as pageRange, as the first test below checks.
        AirOrderServiceDataCenter::sharedInstance()->queryAirOrderList(pageNo, tab, 5, success(h), failure(h));
        settle(h);
        return h;
    }
    Heard<std::string> cancel(const std::string& orderNo) {
        Heard<std::string> h;
        AirOrderServiceDataCenter::sharedInstance()->cancelAirOrder(orderNo, success(h), failure(h));
        settle(h);
        return h;
    }
};

// The names, phone and card numbers read here are sealed on the way, so getting them right shows
// that the key pair fetched after the list was the one used to open them.
TEST_F(OrderRequestsTest, AListPageOpensItsSealedFieldsUnderTheKeyPairFetchedAfterIt) {
    auto h = page(1, 1);
    ASSERT_TRUE(h.value) << h.text;
    ASSERT_EQ(h.value->size(), 5u);
    const AirOrder& first = h.value->front();
    EXPECT_EQ(first.orderNo, "A60000007");
    EXPECT_EQ(first.linkmanName, "张晓岚");
    EXPECT_EQ(first.workTel, "13800138000");
    EXPECT_EQ(first.ticketOrderSum, 7);
    ASSERT_TRUE(first.tickets);
    EXPECT_EQ(first.tickets->size(), 4u);
    EXPECT_EQ((*first.tickets)[1].displayFamilyName, "李明");
    EXPECT_EQ((*first.tickets)[1].cardNo, "E12345678");
    EXPECT_TRUE(first.canRefund && first.orderCanBuyXprod && !first.needPay);

    const auto sent = host.requestsTo(OrderHost::kListPath).back();
    EXPECT_EQ(sent.field("pageNo"), "1");
    EXPECT_EQ(sent.field("pageRange"), "5");
    EXPECT_EQ(sent.field("payFlag"), "1");
    EXPECT_EQ(sent.field("userId"), orderstest::kUser);
    // One key pair serves the whole page, though five orders and their tickets hold sealed fields.
    EXPECT_EQ(host.requestsTo(orderstest::kKeyPath).size(), 1u);
}

TEST_F(OrderRequestsTest, AListWithoutOrdersStillFetchesAKeyPairAndGivesNone) {
    // The reply is a success without an orders key. That is an empty result for the success
    // handler and not an error.
    host.route("POST", OrderHost::kListPath, Reply::json({{"statusCode", "Y"}}));
    auto h = page(1, 0);
    ASSERT_TRUE(h.value) << h.text;
    EXPECT_TRUE(h.value->empty());
    EXPECT_EQ(host.requestsTo(orderstest::kKeyPath).size(), 1u);
}

TEST_F(OrderRequestsTest, EveryUnusableReplyEndsInTheErrorHandlerWithItsText) {
    const std::string network = RequestResult::networkMessage();
    const std::string format = AirOrderServiceDataCenter::formatText();
    // Every row sets both replies, because a replaced route stays in place for the next turn of
    // the loop. Six rows spoil the list reply; the last two give a good list and spoil the key
    // pair, which must end in the error handler just the same.
    const struct {
        const char* name;
        Reply list;
        Reply key;
        std::string text;
    } cases[] = {
        {"refusal", Reply::json({{"statusCode", "N"}, {"statusDescription", "会话已过期"}}), Reply::json(json::array({orderstest::kPair.first, orderstest::kPair.second})), "会话已过期"},
        {"zero-byte body", Reply::empty(), Reply::json(json::array({orderstest::kPair.first, orderstest::kPair.second})), format},
        {"not a dictionary", Reply::json(json::array({1, 2})), Reply::json(json::array({orderstest::kPair.first, orderstest::kPair.second})), format},
        {"not JSON", Reply::nonJson(), Reply::json(json::array({orderstest::kPair.first, orderstest::kPair.second})), format},
        {"HTTP 500", Reply::status(500), Reply::json(json::array({orderstest::kPair.first, orderstest::kPair.second})), network},
        {"error page", Reply::errorPage(), Reply::json(json::array({orderstest::kPair.first, orderstest::kPair.second})), network},
        {"key pair unusable", Reply::json({{"statusCode", "Y"}, {"orders", json::array()}}), Reply::json(json::array({"ab", "cd"})), RequestResult::parseFailedText()},
        {"key pair empty", Reply::json({{"statusCode", "Y"}}), Reply::empty(), RequestResult::emptyReplyText()},
    };
    // A failed HTTP status gives the network text, while a body that came through but is not a
    // usable dictionary gives the format text. A refusal passes on the host's own words.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.route("POST", OrderHost::kListPath, c.list);
        host.route("POST", orderstest::kKeyPath, c.key);
        auto h = page(1, 0);
        EXPECT_FALSE(h.value);
        EXPECT_EQ(h.text, c.text);
    }
}

TEST_F(OrderRequestsTest, CancelFollowsItsOwnVerdictConvention) {
    // Cancelling is judged by ifSuccess and explained by message. A reply with only statusCode "Y"
    // is therefore a failure, and having no message it falls back to the network text.
    const struct {
        const char* name;
        json reply;
        bool accepted;
        std::string text;
    } cases[] = {
        {"accepted", {{"ifSuccess", "Y"}}, true, ""},
        {"refused", {{"ifSuccess", "N"}, {"message", "该订单不可取消"}}, false, "该订单不可取消"},
        {"main-service success is no verdict", {{"statusCode", "Y"}}, false, RequestResult::networkMessage()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.route("POST", OrderHost::kCancelPath, Reply::json(c.reply));
        auto h = cancel("A60000009");
        EXPECT_EQ(h.value.has_value(), c.accepted);
        EXPECT_EQ(h.text, c.text);
    }
    EXPECT_EQ(host.requestsTo(OrderHost::kCancelPath).back().field("orderNo"), "A60000009") << "sent in clear";
}

TEST_F(OrderRequestsTest, CancelOnTheHostMovesTheOrderToTheFinishedTab) {
    // The second cancel of the same order is refused, which shows that the first one changed the
    // host's store and not just the reply. The unfinished tab is then left with one order.
    auto h = cancel("A60000009");
    EXPECT_TRUE(h.value) << h.text;
    auto again = cancel("A60000009");
    EXPECT_EQ(again.text, OrderHost::kNotCancellableText);
    auto unfinished = page(1, 0);
    ASSERT_TRUE(unfinished.value);
    EXPECT_EQ(unfinished.value->size(), 1u);
}

// Follows one order through detail, refund fee, refund and change cancellation, with the ticket
// ids for the later calls taken from the detail just read. For each call the host's last recorded
// request shows which fields were sealed and which went in clear.
TEST_F(OrderRequestsTest, DetailAndRefundRequestsSendTheirFieldsAsTheHostExpects) {
    Heard<AirOrder> detail;
    AirOrderServiceDataCenter::sharedInstance()->queryAirOrderDetail(
        DESEncrytion::encryptWithText("A60000007").value(), 1, success(detail), failure(detail));
    settle(detail);
    ASSERT_TRUE(detail.value) << detail.text;
    EXPECT_EQ(detail.value->orderNo, "A60000007");
    const auto d = host.requestsTo(OrderHost::kDetailPath).back();
    EXPECT_EQ(opened(d.field("queryInfo")), "A60000007");
    EXPECT_EQ(d.field("queryType"), "0");
    EXPECT_EQ(d.field("sortFlag"), "1");
    EXPECT_EQ(d.field("payFlag"), "1");

    const auto& tickets = *detail.value->tickets;
    // Ids are joined with a slash before, between and after them. Ticket 2 stands ahead of ticket
    // 0 so that any sorting on the way would show.
    const std::string ids = "/" + tickets[2].orderHeadId + "/" + tickets[0].orderHeadId + "/";
    Heard<AirRefundOrder> fee;
    AirOrderServiceDataCenter::sharedInstance()->calcRetTktFee(ids, "A60000007", success(fee), failure(fee));
    settle(fee);
    ASSERT_TRUE(fee.value) << fee.text;
    EXPECT_EQ(fee.value->retTktMoney, "2260");
    EXPECT_EQ(fee.value->moneyCodeDisplay, "￥");
    const auto f = host.requestsTo(OrderHost::kRefundFeePath).back();
    EXPECT_NE(f.field("orderNo"), "A60000007") << "never in clear";
    EXPECT_EQ(opened(f.field("orderNo")), "A60000007");
    EXPECT_EQ(opened(f.field("orderheadId")), ids);

    // The refund itself sends the same two fields in clear, unlike the fee query above, which
    // seals both.
    Heard<std::string> refund;
    AirOrderServiceDataCenter::sharedInstance()->ticketOrderDishonour(ids, "A60000007", success(refund),
                                                                      failure(refund));
    settle(refund);
    EXPECT_TRUE(refund.value) << refund.text;
    const auto r = host.requestsTo(OrderHost::kRefundPath).back();
    EXPECT_EQ(r.field("orderNo"), "A60000007");
    EXPECT_EQ(r.field("orderheadId"), ids);

    Heard<std::string> change;
    AirOrderServiceDataCenter::sharedInstance()->cancelFlightChange("FC60000005", success(change), failure(change));
    settle(change);
    EXPECT_TRUE(change.value) << change.text;
    // The host keeps this flag as the text "false", not as a JSON bool.
    EXPECT_EQ(store.find(orderstest::kUser, "A60000005")->value("existNotPayFlightChange", ""), "false");
}

TEST_F(OrderRequestsTest, AnotherTravellersOrderIsRefused) {
    // The order belongs to kUser in the store, so changing the signed-in user before asking is
    // enough to make the host deny it.
    User::sharedInstance()->setUserId("U9999");
    Heard<AirOrder> detail;
    AirOrderServiceDataCenter::sharedInstance()->queryAirOrderDetail(
        DESEncrytion::encryptWithText("A60000007").value(), 1, success(detail), failure(detail));
    settle(detail);
    EXPECT_EQ(detail.text, OrderHost::kNoOrderText);
}
// A large list page or order detail is read from the parsed reply while the key pair is fetched,
// never from a copy of it (handlers holding the reply are copied on the way): the bytes asked
// stay within twice a bare parse of the same reply.
TEST_F(OrderRequestsTest, ALargeReplyIsReadWithoutCopyingIt) {
    // The bulk lies in 20000 small objects under marks. Copying such a tree allocates its nodes
    // again, so one copy of the reply shows clearly in the bytes asked.
    json ticket = {{"flightNo", "LY1"}, {"marks", json::array()}};
    for (int k = 0; k < 20000; ++k) ticket["marks"].push_back({{"at", "M" + std::to_string(k)}, {"x", k * 0.5}});
    const json order = {{"orderType", 1}, {"tickets", {ticket}}};
    struct Case {
        const char* name;
        const char* path;
        json reply;
        std::function<void()> ask;
    };
    const Case cases[] = {
        {"list page", OrderHost::kListPath, {{"statusCode", "Y"}, {"orders", {order}}},
         [&] { EXPECT_EQ(page(1, 0).value.value_or(std::vector<AirOrder>{}).size(), 1u); }},
        {"detail", OrderHost::kDetailPath, {{"statusCode", "Y"}, {"order", order}},
         [&] {
             Heard<AirOrder> h;
             AirOrderServiceDataCenter::sharedInstance()->queryAirOrderDetail("x", 1, success(h), failure(h));
             settle(h);
             EXPECT_EQ(h.value ? h.value->orderType : 0, 1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.route("POST", c.path, Reply::json(c.reply));
        const std::string body = c.reply.dump();
        // The baseline is parsing the same text once, which the call cannot avoid either. A limit
        // of twice that leaves less than one further parse's worth for the request, the key pair
        // and the records together.
        const double parse = static_cast<double>(lanyu::testing::heapAskedBy([&] { EXPECT_TRUE(json::parse(body).is_object()); }));
        const double asked = static_cast<double>(lanyu::testing::heapAskedBy(c.ask));
        EXPECT_LT(asked, 2 * parse) << asked << " bytes asked, a parse asks " << parse;
    }
}
} // namespace
