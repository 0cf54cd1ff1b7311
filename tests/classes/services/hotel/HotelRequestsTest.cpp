/*
 * Checks the hotel requests below the screens: list pages, order detail, cancellation and the
 * coupon claim. The helpers start a request, let its callbacks store a result or an error in local
 * variables and wait until one is there, so tests can treat it as a plain call. Replies come from
 * the host's own orders unless failNext has queued another for the path. What was sent is read
 * back with lastRequest, which has to be called before a later request to the same path.
 */
#include <gtest/gtest.h>

#include <optional>
#include <variant>

#include "classes/common/RequestResult.h"
#include "classes/services/hotel/HotelOrderDataCenter.h"
#include "classes/services/hotel/HotleYhqDataCenter.h"
#include "hostsim/Request.h"
#include "tests/classes/services/hotel/HotelFixture.h"

namespace {
using hostsim::Reply;
using nlohmann::json;

class HotelRequestsTest : public hoteltest::HotelFixture {
protected:
    // The callback that runs fills one of the two members. Tests assert the one they expect before
    // they dereference it.
    struct ListAnswer {
        std::shared_ptr<HotelListResult> result;
        // Holds either a text, for a network failure or an unreadable reply, or a dictionary, for
        // a refusal by the host.
        std::optional<HotelOrderEngine::ListError> error;
    };
    // The callbacks capture locals by reference, so the wait must see an answer before the
    // function returns. A separate flag ends the wait, so even a null result would count as an
    // answer.
    ListAnswer listPage(int page) {
        HotelOrderListAgument arg;
        arg.pageNo = std::to_string(page);
        arg.pageSize = "5";
        ListAnswer a;
        bool done = false;
        HotelOrderDataCenter::getHotelListData(
            arg, [&](const std::shared_ptr<HotelListResult>& r) { a.result = r, done = true; },
            [&](const HotelOrderEngine::ListError& e) { a.error = e, done = true; });
        waitFor([&] { return done; });
        return a;
    }
    // The detail's order, or the error text.
    std::variant<HotelOrder, std::string> detail(const std::string& reservationId, const std::string& channel = "APP") {
        HotelOrderListAgument arg;
        arg.reservationId = reservationId;
        arg.marketingChannel = channel;
        // The outer optional means "no answer yet", while the variant inside tells an order from
        // an error text. The wait must have seen a value before it is dereferenced, as reading an
        // empty optional is undefined.
        std::optional<std::variant<HotelOrder, std::string>> out;
        HotelOrderDataCenter::getHotelOrderDetail(arg, [&](const HotelOrder& o) { out = o; },
                                                  [&](const std::string& t) { out = t; });
        waitFor([&] { return out.has_value(); });
        return *out;
    }
    // The coupon reply's "ResponeseData", or the error text.
    std::variant<json, std::string> claim() {
        std::optional<std::variant<json, std::string>> out;
        // at() throws when the key is absent, so this relies on the success callback always
        // getting the reply wrapped under kDataKey.
        HotleYhqDataCenter::sharedInstance()->getYHQ("1", "", [&](const json& j) { out = j.at(RequestResult::kDataKey); },
                                                     [&](const std::string& t) { out = t; });
        waitFor([&] { return out.has_value(); });
        return *out;
    }
};

TEST_F(HotelRequestsTest, PagesOfFiveNumberTheirRowsFromOneAndCarryTheTotal) {
    auto first = listPage(1);
    ASSERT_TRUE(first.result);
    EXPECT_EQ(first.result->totalRecord, "6");
    ASSERT_EQ(first.result->dataList.size(), 5u);
    EXPECT_EQ(first.result->dataList[0].orderId, "H1006");
    // Row numbers are texts counted from one, so index 2 carries "3".
    EXPECT_EQ(first.result->dataList[2].showNo, "3");
    EXPECT_EQ(first.result->dataList[0].hotelNmae, "机场假日酒店");
    EXPECT_EQ(first.result->dataList[0].orderamout, "¥458");
    EXPECT_EQ(first.result->dataList[0].marketingChannel, "APP");
    // Read before page two is requested, which would become the last request to this path.
    const auto sent = lastRequest(HotelOrderEngine::kListPath);
    // The argument's pageSize travels under the name "pageRange".
    EXPECT_EQ(sent.field("pageRange"), "5");
    EXPECT_EQ(sent.field("pageNo"), "1");
    EXPECT_EQ(sent.field("userId"), hoteltest::kUser) << "the full base fields";
    EXPECT_EQ(sent.field("deviceSN").empty(), false);

    auto second = listPage(2);
    ASSERT_TRUE(second.result);
    // Six orders in pages of five leave 6 - 5 = 1 for the second page.
    ASSERT_EQ(second.result->dataList.size(), 1u);
    EXPECT_EQ(second.result->dataList[0].showNo, "1") << "each page counts from one";
}

TEST_F(HotelRequestsTest, ListRepliesThatAreNoPageEndInTheirError) {
    // A case sets text or refused, or neither when a page is expected; rows counts only in that
    // last case.
    struct Case {
        const char* name;
        Reply reply;
        std::optional<std::string> text;    // a text error
        std::optional<std::string> refused; // a refusal's "ResponeseMessage"
        std::size_t rows = 0;
    };
    const std::string network = "网络连接异常,请稍后再试!";
    // Refusals keep the host's text, or an empty one if it sent none. A "Y" whose order query is
    // absent or of the wrong kind counts as a network error, whereas a "Y" with an empty list is a
    // valid page.
    const Case cases[] = {
        {"empty body", Reply::empty(), network, {}},
        {"not JSON", Reply::nonJson(), network, {}},
        {"an array", Reply::json(json::array()), network, {}},
        {"server error", Reply::status(500), network, {}},
        {"refused", Reply::json({{"statusCode", "N"}, {"errorDescription", "请重新登录"}}), {}, "请重新登录"},
        {"refused without text", Reply::json({{"statusCode", "E"}}), {}, ""},
        {"Y without the order query", Reply::json({{"statusCode", "Y"}}), network, {}},
        {"Y with a text query", Reply::json({{"statusCode", "Y"}, {"hotelOrderQuery", "x"}}), network, {}},
        {"Y with no rows", Reply::json({{"statusCode", "Y"}, {"hotelOrderQuery", {{"total", "0"}, {"hotelOrderList", json::array()}}}}), {}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hotel->failNext(HotelOrderEngine::kListPath, c.reply);
        auto a = listPage(1);
        if (!c.text && !c.refused) {
            ASSERT_TRUE(a.result);
            EXPECT_EQ(a.result->dataList.size(), c.rows);
            // A fixed value, since the only case that yields a page sends a total of "0". A
            // further page case with another total would need its own column.
            EXPECT_EQ(a.result->totalRecord, "0");
            continue;
        }
        ASSERT_TRUE(a.error);
        if (c.text) {
            ASSERT_TRUE(std::holds_alternative<std::string>(*a.error));
            EXPECT_EQ(std::get<std::string>(*a.error), *c.text);
        } else {
            ASSERT_TRUE(std::holds_alternative<json>(*a.error)) << "a refusal is a dictionary";
            // The default "?" tells a missing key from an empty message: the refusal without text
            // expects "", so leaving the key out would fail here.
            EXPECT_EQ(std::get<json>(*a.error).value("ResponeseMessage", "?"), *c.refused);
        }
    }
}

TEST_F(HotelRequestsTest, ADetailIsReadAsTheReplyHasItAndRefusalsAreTexts) {
    auto got = detail("R1005");
    // The streamed message is evaluated only when the assertion fails, which is when the variant
    // does hold the text; otherwise std::get would throw.
    ASSERT_TRUE(std::holds_alternative<HotelOrder>(got)) << std::get<std::string>(got);
    const auto& o = std::get<HotelOrder>(got);
    EXPECT_EQ(o.roomCount, 2) << "from the text \"2\"";
    // Compared with float tolerance because 3.7 has no exact binary form.
    EXPECT_FLOAT_EQ(o.hotelStar, 3.7f);
    EXPECT_EQ(o.hotelName, "蓝屿国际酒店");
    EXPECT_EQ(o.qusetArr, (std::vector<std::string>{"张晓岚", "李云飞"}));
    EXPECT_EQ(o.telephoneList.size(), 3u);
    // These flags are kept as the texts "true" and "false", not as booleans, so callers compare
    // strings.
    EXPECT_EQ(o.canPay, "true");
    EXPECT_EQ(o.canComment, "false");
    EXPECT_EQ(o.canCancle, "true");
    EXPECT_EQ(o.payUrl, "tour3g/hotel-paylist.html?reservationId=R1005");
    EXPECT_TRUE(o.reservationId.empty()) << "not in the reply";
    EXPECT_EQ(lastRequest(HotelOrderEngine::kDetailPath).field("marketingChannel"), "APP");

    struct Case {
        const char* name;
        Reply reply;
        std::string text;
    };
    // Unlike the list, the detail reports a refusal as a plain text, through the same callback as
    // a network failure.
    const Case refusals[] = {
        {"refused", Reply::json({{"statusCode", "N"}, {"errorDescription", "订单不存在"}}), "订单不存在"},
        {"empty", Reply::empty(), "网络连接异常,请稍后再试!"},
        {"closed", Reply::closeWithoutReply(), "网络连接异常,请稍后再试!"},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.name);
        hotel->failNext(HotelOrderEngine::kDetailPath, c.reply);
        auto r = detail("R1005");
        ASSERT_TRUE(std::holds_alternative<std::string>(r));
        EXPECT_EQ(std::get<std::string>(r), c.text);
    }
    // Wrong kinds inside a "Y" reply leave the fields empty instead of failing.
    hotel->failNext(HotelOrderEngine::kDetailPath,
                    Reply::json({{"statusCode", "Y"}, {"hotelOrderItem", {{"roomCount", "x"}, {"guestList", "none"}, {"hotelStar", 3.5}}},
                                 {"hotelAddressInfomations", json::array()}}));
    // Each field is read on its own: "x" gives a room count of 0 and a text in place of the guest
    // list gives no guests, yet the star rating of 3.5 still comes through.
    auto odd = detail("R1005");
    ASSERT_TRUE(std::holds_alternative<HotelOrder>(odd));
    EXPECT_EQ(std::get<HotelOrder>(odd).roomCount, 0);
    EXPECT_FLOAT_EQ(std::get<HotelOrder>(odd).hotelStar, 3.5f);
    EXPECT_TRUE(std::get<HotelOrder>(odd).qusetArr.empty());
}

TEST_F(HotelRequestsTest, CancelSendsTheReservationAsOrderIdAndFillsTheSharedResult) {
    HotelOrderListAgument arg;
    arg.reservationId = "R1006";
    arg.marketingChannel = "APP";
    std::shared_ptr<HotelListResult> result;
    std::optional<std::string> error;
    // Both callbacks write to locals that the second cancellation uses again.
    HotelOrderDataCenter::cancelHotelOrder(arg, [&](const std::shared_ptr<HotelListResult>& r) { result = r; },
                                           [&](const std::string& t) { error = t; });
    waitFor([&] { return result || error; });
    ASSERT_TRUE(result) << error.value_or("");
    EXPECT_EQ(result->statusCode, "Y");
    // Compares pointers, not contents: the caller is handed the one shared object and not a copy.
    EXPECT_EQ(result, HotelListResult::getInstance());
    const auto sent = lastRequest(HotelOrderEngine::kCancelPath);
    EXPECT_EQ(sent.field("orderId"), "R1006");
    // The channel was set in the argument but is not sent; the reservation number goes out only as
    // "orderId".
    EXPECT_FALSE(sent.form.contains("marketingChannel"));
    EXPECT_FALSE(sent.form.contains("reservationId"));

    // Cancelling it again is refused with the host's text.
    result.reset();
    // The local pointer was cleared just before, or the wait below would end at once on the first
    // cancellation's answer. Clearing it does not touch the shared object.
    HotelOrderDataCenter::cancelHotelOrder(arg, [&](const std::shared_ptr<HotelListResult>& r) { result = r; },
                                           [&](const std::string& t) { error = t; });
    waitFor([&] { return result || error; });
    EXPECT_EQ(error.value_or(""), "订单不可取消");
}

TEST_F(HotelRequestsTest, CouponRepliesReachTheCallerWholeExceptEmptyOnes) {
    auto first = claim();
    ASSERT_TRUE(std::holds_alternative<json>(first));
    EXPECT_EQ(std::get<json>(first).value("num", ""), "3");
    const auto sent = lastRequest(HotleYhqEngine::kClaimPath);
    EXPECT_EQ(sent.field("actType"), "1");
    // Checked apart from the value, to show that an empty order number is sent and not left out.
    EXPECT_TRUE(sent.form.contains("orderNo"));
    EXPECT_EQ(sent.field("orderNo"), "");
    // The answer is ignored, as only the host's count matters: it has to stay at 3 and not grow to
    // 6.
    claim();
    EXPECT_EQ(hotel->coupons(hoteltest::kUser), 3) << "a repeated claim adds nothing";

    struct Case {
        const char* name;
        Reply reply;
        std::optional<std::string> text; // an error text, else the reply passes
    };
    // Coupon claims have their own network text, worded differently from the one for the list and
    // the detail, so the constants are not interchangeable.
    const std::string network = "网络连接失败，请重新尝试连接！";
    // A refusal reaches the success callback here, so a caller has to look at statusCode itself.
    // Null, an empty object and an empty array are valid JSON but still end as the network error.
    const Case cases[] = {
        {"refused still passes", Reply::json({{"statusCode", "N"}, {"errorDescription", "活动已结束"}}), {}},
        {"empty body", Reply::empty(), network},
        {"null", Reply::text(200, "null"), network},
        {"empty object", Reply::json(json::object()), network},
        {"empty array", Reply::json(json::array()), network},
        {"not JSON", Reply::nonJson(), network},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hotel->failNext(HotleYhqEngine::kClaimPath, c.reply);
        auto r = claim();
        if (c.text) {
            ASSERT_TRUE(std::holds_alternative<std::string>(r));
            EXPECT_EQ(std::get<std::string>(r), *c.text);
        } else {
            ASSERT_TRUE(std::holds_alternative<json>(r));
            EXPECT_EQ(std::get<json>(r).value("statusCode", ""), "N");
        }
    }
}

} // namespace
