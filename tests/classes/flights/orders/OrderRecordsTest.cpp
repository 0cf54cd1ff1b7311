/*
 * Checks how order, ticket, product and refund records are read from JSON, with no host or screen
 * involved. Each test builds a small json value, hands it to one of the record readers and
 * compares the fields that come back. Sealed fields are made with the same key text the order
 * readers are given, so sealing and opening are tested as a pair. One test measures how the cost
 * of reading grows instead of looking at values. The tests share no changing state and can run in
 * any order.
 */
#include <functional>

#include <gtest/gtest.h>

#include "classes/common/DESEncrytion.h"
#include "classes/flights/orders/AirOrder.h"
#include "classes/flights/orders/AirRefundOrder.h"
#include "classes/flights/orders/NewOrder.h"
#include "tests/support/Growth.h"

namespace {
using nlohmann::json;

constexpr const char* kKey = "ReplyKeyText0123";

// The default key is the one the tests pass to the readers, so a text sealed here opens there
// unless a test reads with a different key on purpose.
std::string sealed(const std::string& plain, const std::string& key = kKey) {
    return DESEncrytion::encryptWithText(plain, key).value();
}

TEST(OrderRecordsTest, OnlyTheExactTextCountsForEachKindOfFlag) {
    // One value is written to three flags at once; the two bool columns say which of them it must
    // turn on.
    struct Case {
        json value;
        bool orderFlag;  // "true" flags
        bool ticketOne;  // "1" flags
    };
    // Text is compared exactly, so "TRUE" turns on nothing. JSON true and the number 1 are not
    // texts and count as off. The json() row stands for a key that is left out.
    const Case cases[] = {{"true", true, false}, {"TRUE", false, false}, {"1", false, true},
                          {true, false, false},  {1, false, false},      {json(), false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump());
        // The ticket object is there even when the flags are left out, because an empty array
        // would leave o.tickets unset and there would be no ticket to look at.
        json order = {{"tickets", json::array({json::object()})}};
        if (!c.value.is_null()) {
            order["canRefund"] = c.value;
            order["tickets"][0]["ifCanZhiji"] = c.value;
            order["tickets"][0]["ticketCanRefund"] = c.value;
        }
        const auto o = AirOrder::initAirOrderWithDic(order, kKey);
        EXPECT_EQ(o.canRefund, c.orderFlag);
        ASSERT_TRUE(o.tickets);
        EXPECT_EQ((*o.tickets)[0].ifCanZhiji, c.ticketOne);
        EXPECT_EQ((*o.tickets)[0].ticketCanRefund, c.orderFlag);
    }
}

TEST(OrderRecordsTest, NumbersTextsAndDefaults) {
    // A text gives its leading number after blanks, so " 42s" is 42 and "abc" is 0. A fraction is
    // cut, not rounded: 1800.7 becomes 1800. The null row leaves the key out and expects 0.
    const struct {
        json remain;
        int expected;
    } remains[] = {{"1799", 1799}, {" 42s", 42}, {"abc", 0}, {1800.7, 1800}, {json(), 0}};
    for (const auto& c : remains) {
        json order = json::object();
        if (!c.remain.is_null()) order["remainTimeSec"] = c.remain;
        EXPECT_EQ(AirOrder::initAirOrderWithDic(order, kKey).remainTimeSec, c.expected) << c.remain.dump();
    }
    // Missing, empty, blank and "NULL" values share the default "0.0", while the number 35 is
    // turned into the text "35".
    const struct {
        json other;
        std::string expected;
    } others[] = {{json(), "0.0"}, {"", "0.0"}, {"   ", "0.0"}, {"NULL", "0.0"}, {"35", "35"}, {35, "35"}};
    for (const auto& c : others) {
        json ticket = json::object();
        if (!c.other.is_null()) ticket["otherFy"] = ticket["otherFyDisplay"] = c.other;
        const auto t = AirTicket::initAirTicketWithDic(ticket, kKey);
        EXPECT_EQ(t.otherFy, c.expected) << c.other.dump();
        EXPECT_EQ(t.otherFyDisplay, c.expected) << c.other.dump();
    }
}

TEST(OrderRecordsTest, TicketsAreAListOnlyForANonEmptyArray) {
    // The four shapes are a missing key, an empty array, an object and a plain text. All leave
    // tickets unset rather than set to an empty list, so code using an AirOrder has to test
    // tickets before dereferencing it.
    for (const json& tickets : {json(), json::array(), json::object({{"cardNo", "x"}}), json("a")}) {
        json order = json::object();
        if (!tickets.is_null()) order["tickets"] = tickets;
        EXPECT_FALSE(AirOrder::initAirOrderWithDic(order, kKey).tickets) << tickets.dump();
    }
}

TEST(OrderRecordsTest, SealedFieldsOpenUnderTheOrdersKeyAndStayEmptyUnderAnother) {
    // Sealed and clear fields are mixed on purpose: originDestCity, orderHeadId and the product
    // texts are sent in clear. The first ticket has no product list and the second has one, so
    // both states of that optional are seen.
    const json order = {
        {"orderNo", sealed("A1")},
        {"linkmanName", sealed("张三")},
        {"workTel", sealed("13800000000")},
        {"originDestCity", "北京→上海"},
        {"tickets",
         json::array({{{"cardNo", sealed("110")}, {"displayFamilyName", sealed("张三")}, {"orderHeadId", "101"}},
                      {{"cardNo", sealed("220")},
                       {"familyName", sealed("李")},
                       {"orderNo", sealed("A1")},
                       {"xprodBeanOfGetSubProdBooked3s",
                        json::array({{{"subProdName", "行李"}, {"bookPriceDisplay", "￥30"}}})}}})}};
    const auto o = AirOrder::initAirOrderWithDic(order, kKey);
    EXPECT_EQ(o.orderNo, "A1");
    EXPECT_EQ(o.linkmanName, "张三");
    EXPECT_EQ(o.workTel, "13800000000");
    ASSERT_TRUE(o.tickets);
    ASSERT_EQ(o.tickets->size(), 2u);
    EXPECT_EQ((*o.tickets)[0].cardNo, "110");
    EXPECT_EQ((*o.tickets)[0].displayFamilyName, "张三");
    EXPECT_EQ((*o.tickets)[0].orderHeadId, "101");
    EXPECT_FALSE((*o.tickets)[0].xprodBeanOfGetSubProdBooked3s);
    EXPECT_EQ((*o.tickets)[1].cardNo, "220");
    EXPECT_EQ((*o.tickets)[1].familyName, "李");
    EXPECT_EQ((*o.tickets)[1].orderNo, "A1");
    ASSERT_TRUE((*o.tickets)[1].xprodBeanOfGetSubProdBooked3s);
    EXPECT_EQ((*o.tickets)[1].xprodBeanOfGetSubProdBooked3s->at(0).bookPriceDisplay, "￥30");
    EXPECT_FALSE(o.orderSig || o.orderSigFlag || o.type || o.flightBgAppId) << "hand-off fields wait for a payer";

    // A key that does not fit empties the sealed fields but keeps the record and its tickets, so a
    // reader's caller sees blanks instead of cipher text.
    const auto wrong = AirOrder::initAirOrderWithDic(order, "AnotherKeyText99");
    EXPECT_EQ(wrong.orderNo, "");
    EXPECT_EQ(wrong.linkmanName, "");
    EXPECT_EQ((*wrong.tickets)[0].cardNo, "");
    EXPECT_EQ(wrong.originDestCity, "北京→上海") << "what is not sealed is filled whatever the key";
}

TEST(OrderRecordsTest, NewOrderCountsOutboundTicketsAndAlwaysListsProducts) {
    // The two firstOriginAirportCode values differ so that the test can tell which level was read.
    // The second and third tickets carry values of the wrong type or text for their flags and
    // product list.
    const json reply = {
        {"firstOriginAirportCode", "PEK"},
        {"order",
         {{"firstOriginAirportCode", "SHA"},
          {"orderNo", "A9"},
          {"remainTimeSec", 1200},
          {"canRefund", "true"},
          {"tickets", json::array({{{"ticketOrderType", "1"}, {"ifCanZhiji", "1"}, {"cardNo", sealed("9")}},
                                   {{"ticketOrderType", "2"}, {"ifCanZhiji", "true"}, {"xprodBeanOfGetSubProdBooked3s", "x"}},
                                   {{"ticketOrderType", 1}, {"ticketCanRefund", true}}})}}}};
    auto o = NewOrder::fromReply(reply, kKey);
    EXPECT_EQ(o.firstOriginAirportCode, "PEK") << "only the top-level key";
    EXPECT_EQ(o.orderNo, "A9") << "kept as sent, not deciphered";
    EXPECT_EQ(o.remainTimeSec, "1200");
    EXPECT_TRUE(o.isCanRefund);
    // The types are "1", "2" and the number 1. Text and number both count as outbound, so the
    // first and third tickets give 2.
    EXPECT_EQ(o.oneLineTickertOrderNo, 2);
    ASSERT_EQ(o.tickets().size(), 3u);
    EXPECT_EQ(o.tickets()[0].ifCanZhiji, 1);
    EXPECT_EQ(o.tickets()[1].ifCanZhiji, 0);
    EXPECT_EQ(o.tickets()[0].cardNo, "9");
    // A product value that is not an array gives an empty list here, where AirTicket leaves its
    // optional unset.
    EXPECT_TRUE(o.tickets()[1].xprodBeans.empty());
    EXPECT_FALSE(o.tickets()[2].isTicketCanRefund);
    // The one ticket kept has type "2", so a fresh count gives 0; adding to the old count would
    // leave 2.
    o.setTickets({o.tickets()[1]});
    EXPECT_EQ(o.oneLineTickertOrderNo, 0) << "a new list is counted from 0";
}

// A ticket is a fat record: reading one costs far more than comparing two, and a reply the size
// the host may send holds too few of them for a cost square in their number to show. So the
// readers are measured here on n records against 4n, each told apart from the others only by
// the end of its long texts, so that comparing two costs what reading one does: an order's
// tickets (the order list's and the detail's reader, and the booking's new order), and a
// ticket's products.
TEST(OrderRecordsTest, TheOrderReadersGrowWithTheirTicketsAndProducts) {
    // Gives 32768 fill characters followed by the index padded to eight digits, so 12 ends in
    // 00000012. All texts have one length and differ only at the end. The index must stay within
    // eight digits, or the unsigned padding length would wrap.
    const auto alike = [](char fill, std::size_t i) {
        std::string id = std::to_string(i);
        return std::string(32768, fill) + std::string(8 - id.size(), '0') + id;
    };
    const auto tickets = [&](std::size_t n) {
        json list = json::array();
        for (std::size_t i = 0; i < n; ++i)
            list.push_back({{"orderHeadId", alike('1', i)}, {"tktNo", alike('9', i)}, {"ticketOrderType", i % 2 + 1}});
        return list;
    };
    struct Case {
        const char* what;
        std::function<json(std::size_t)> reply;
        // The records read from the reply: one for each ticket or product sent.
        std::function<std::size_t(const json&)> read;
    };
    // Each case pairs a maker of replies with a reader that returns how many records it got, so
    // one loop can measure and check all three.
    const Case cases[] = {
        {"an order's tickets", [&](std::size_t n) { return json{{"orderNo", "A1"}, {"tickets", tickets(n)}}; },
         [](const json& order) { return AirOrder::initAirOrderWithDic(order, kKey).tickets->size(); }},
        {"a ticket's products",
         [&](std::size_t n) {
             json products = json::array();
             for (std::size_t i = 0; i < n; ++i)
                 products.push_back({{"subProdName", alike('s', i)}, {"bookPriceDisplay", alike('3', i)}});
             return json{{"tickets", json::array({{{"orderHeadId", "1"}, {"xprodBeanOfGetSubProdBooked3s", products}}})}};
         },
         [](const json& order) {
             return AirOrder::initAirOrderWithDic(order, kKey).tickets->front().xprodBeanOfGetSubProdBooked3s->size();
         }},
        {"a new order's tickets", [&](std::size_t n) { return json{{"order", {{"orderNo", "A1"}, {"tickets", tickets(n)}}}}; },
         [](const json& reply) { return NewOrder::fromReply(reply, kKey).tickets().size(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The reply is built in the outer lambda and captured, so the returned closure does
        // nothing but read. The sizes compared are 150 and 600 records, and the count check shows
        // that no record was dropped to gain time.
        const double growth = lanyu::testing::growthFromNTo4N(150, [&](std::size_t n) {
            return [n, reply = c.reply(n), read = c.read] { ASSERT_EQ(read(reply), n); };
        });
        EXPECT_LT(growth, lanyu::testing::kLinearGrowth);
    }
}

TEST(OrderRecordsTest, TheRefundDeductionIsAddedInDecimal) {
    // Both amounts are summed and shown with two decimals: 56.5 and 6.78 give 63.28. Binary
    // floating point would make 0.1 + 0.2 slightly more than 0.3. "5abc" counts as 5, "x" and
    // missing keys as 0.
    const struct {
        json returnFy, payGateFy;
        std::string shown;
    } cases[] = {{"30", "1.5", "31.50"},   {json(), json(), "0.00"}, {"12.36", "0", "12.36"},
                 {"0.1", "0.2", "0.30"},   {"5abc", "x", "5.00"},    {56.5, "6.78", "63.28"}};
    for (const auto& c : cases) {
        json dto = {{"moneyClassId", "141"}};
        if (!c.returnFy.is_null()) dto["returnFy"] = c.returnFy;
        if (!c.payGateFy.is_null()) dto["payGateFy"] = c.payGateFy;
        const auto r = AirRefundOrder::initAirRefundOrderWithDic(dto);
        EXPECT_EQ(r.deductionText(), c.shown) << dto.dump();
        EXPECT_EQ(r.moneyClassId, 141);
    }
}
} // namespace
