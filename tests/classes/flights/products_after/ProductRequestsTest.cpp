/*
 * Checks the requests behind the extra-product screens: reading an offers reply, building and
 * sending a batch booking, reading the baggage rows, and listing or cancelling sub-orders. Readers
 * and builders are given JSON text or offer objects directly, so their rules are tested without a
 * host. Calls through the data centers go to the simulated host instead; their callbacks fill an
 * optional, and the test waits on it before looking at the result. Prepared failures apply to the
 * next request on a path, so they have to be set just before the call they are meant for.
 */
#include <gtest/gtest.h>

#include "classes/common/DESEncrytion.h"
#include "classes/flights/products/IncrementServiceForBaggage.h"
#include "tests/classes/flights/products_after/ProductsAfterFixture.h"
#include "tests/support/Growth.h"

namespace {
using nlohmann::json;
using hostsim::Reply;
using hostsim::SubOrderHost;
using productsafter::kRoundTrip;
using productsafter::kUser;

// Turns the data centers' callback pairs into plain results, so a test can assert on success and
// failure in one place. The host, the stores and the waiting come from the base fixture.
class ProductRequests : public productsafter::ProductsAfterFixture {
protected:
    // The offers of an order, or the failure text.
    Result<IncrementOffers> offersOf(const std::string& orderNo) {
        // Empty means that no callback has run yet, which keeps waiting apart from both outcomes.
        // The callbacks hold this local by reference, so the wait has to end before the function
        // returns, and the value may be read only after it.
        std::optional<Result<IncrementOffers>> out;
        IncrementServiceDataCenter::getIncrementService_DataCenter(
            {{"orderNo", orderNo}, {"channelId", "-2"}, {"saleTypeDetail", "3"}, {"moneyClassId", "0"}, {"flag", "0"}},
            [&](const IncrementOffers& o) { out.emplace(o); }, [&](const std::string& t) { out.emplace(Failure{t, {}}); });
        waitFor([&] { return out.has_value(); });
        return *out;
    }
    // Sends prepared form fields, normally those of bookFields(), and waits in the same way as
    // offersOf(). The reply stays raw JSON because the tests read the new sub-order's number out
    // of it.
    Result<json> booked(const BaseEngine::Params& fields) {
        std::optional<Result<json>> out;
        IncrementServiceDataCenter::proIncrement_DataCenter(fields, [&](const json& r) { out.emplace(r); },
                                                            [&](const std::string& t) { out.emplace(Failure{t, {}}); });
        waitFor([&] { return out.has_value(); });
        return *out;
    }
    // Builds an offer with just the fields the booking body reads. The weight goes to addInfoTemp,
    // apart from addInfo, since a baggage offer keeps its list of weights in addInfo and the
    // chosen weight in the other. Only type 1, the insurance, gets a company id.
    static IncrementServicePtr offer(int type, const std::string& head, const std::string& subProdId,
                                     const std::string& addInfo = {}, const std::string& weight = {}) {
        auto s = std::make_shared<IncrementService>();
        s->xTypeId = type;
        s->headOrderId = head;
        s->subProdId = subProdId;
        s->addInfo = addInfo;
        s->addInfoTemp = weight;
        s->insCompId = type == 1 ? "11" : "";
        return s;
    }
};

// Follows one sample order from the request to the offer objects, then the icons, which arrive
// later than the offers themselves.
TEST_F(ProductRequests, ASampleOrdersOffersComeByPassengerAndSegmentWithTheirIconsFetchedAside) {
    auto offers = offersOf(kRoundTrip);
    ASSERT_TRUE(offers) << "the host sends no \"statusCode\": that is success; " << offers.error();
    ASSERT_EQ(offers->persons.size(), 2u);
    // The number after the semicolon is the passenger's position in the reply, counted from 0, so
    // the second passenger's name ends in ";1".
    EXPECT_EQ(offers->persons[0].personName, "张晓岚;0");
    EXPECT_EQ(offers->persons[1].personName, "李明;1");
    EXPECT_EQ(offers->moneyClassId, "0");
    const auto& segments = offers->persons[1].personTickets;
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].goBackType, 1);
    EXPECT_EQ(segments[0].originCity, "北京");
    const auto& seat = segments[1].incrementServices[1];
    EXPECT_EQ(seat->xTypeId, IncrementService::kSeat);
    EXPECT_EQ(seat->headOrderId, headOf("李明", 2)) << "the segment's ticket id, not the offer's own";
    EXPECT_EQ(seat->segHeadId, std::string(kRoundTrip) + "-2");

    const auto& first = offers->persons[0].personTickets[0].incrementServices;
    // The offers callback runs before the pictures are there. The result copied out in offersOf()
    // holds shared pointers, so an icon set later on the same offer object becomes visible through
    // this reference.
    waitFor([&] { return first[0]->incrementIcon != nullptr; });
    EXPECT_EQ(first[0]->incrementIcon->width(), 24);
    // A missing icon says something only once the picture has been asked for, hence the wait for
    // the request before the check.
    waitFor([&] { return host.requestsTo("xprod/icons/lounge.png").size() >= 1; });
    EXPECT_FALSE(first[4]->incrementIcon) << "a body that is no picture leaves the offer without one";

    // The route now answers with HTML, and the picture is fetched directly: here the failure
    // reaches the caller as a text, whereas an offer with a bad icon just stays without one.
    host.route("GET", "xprod/icons/lounge.png", Reply::bytes("<html>no</html>", "text/html"));
    std::optional<std::string> iconError;
    IncrementServiceDataCenter::getImageFromUrl_DataCenter(
        url("xprod/icons/lounge.png"), [](const foundation::Image&) {}, [&](const std::string& t) { iconError = t; });
    waitFor([&] { return iconError.has_value(); });
    EXPECT_EQ(*iconError, "返回数据格式错误");
}

TEST_F(ProductRequests, OffersReadDropEmptySegmentsAndPassengersButKeepPositions) {
    // Within this test the JSON value hides the fixture's offer() helper.
    auto offer = json{{"xTypeId", "1"}, {"serviceIcon", ""}, {"price", "20"}};
    // The first passenger has a ticket without products and the second has no tickets, so only the
    // third is kept, still numbered 2. That passenger's tickets come with type 2 before type 1,
    // and reading has to turn them round: the ticket with the id "NULL" ends at index 1.
    const json reply = {
        {"moneyClassId", "141"},
        {"persons", json::array({
                        {{"personName", "甲"}, {"personTickets", json::array({{{"orderHeadId", "1"}, {"xprods", json::array()}}})}},
                        {{"personName", "null"}},
                        {{"personName", "丙"},
                         {"personTickets", json::array({{{"orderHeadId", "NULL"}, {"ticketType", 2}, {"xprods", json::array({offer})}},
                                                        {{"orderHeadId", "9"}, {"ticketType", "1"}, {"xprods", json::array({offer})}}})}},
                    })}};
    auto read = IncrementServiceEngine::readOffers(reply.dump());
    ASSERT_TRUE(read) << read.error();
    ASSERT_EQ(read->persons.size(), 1u);
    EXPECT_EQ(read->persons[0].personName, "丙;2");
    EXPECT_EQ(read->persons[0].personTickets[0].goBackType, 1) << "outbound first";
    EXPECT_EQ(read->persons[0].personTickets[1].incrementServices[0]->headOrderId, "") << "\"NULL\" is no id";
    EXPECT_EQ(read->moneyClassId, "141");

    // A passenger without tickets is dropped, which leaves nobody. That is still a success, but
    // the currency id goes too, although the reply gives one.
    auto none = IncrementServiceEngine::readOffers(json{{"moneyClassId", "141"}, {"persons", json::array({{{"personName", "甲"}}})}}.dump());
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->persons.empty());
    EXPECT_EQ(none->moneyClassId, "") << "no currency without passengers";

    // Three kinds of failure with three texts: the host's own description for a refusal, the
    // format error for a body that is not a JSON object, and the network text for an empty body.
    const struct {
        const char* body;
        const char* text;
    } failures[] = {
        {R"({"statusCode":"N","statusDescription":"订单不可购买"})", "订单不可购买"},
        {"[]", "返回数据格式错误"},
        {"<html>", "返回数据格式错误"},
        {"", "网络连接异常,请稍后再试!"},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.body);
        auto r = IncrementServiceEngine::readOffers(f.body);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), f.text);
    }
}

// The status is compared as the exact string "Y", and only a missing key counts as success besides
// it. Numbers, null, a list holding "Y" and the lower-case letter are refused.
TEST_F(ProductRequests, OnlyYOrNoStatusAtAllIsSuccess) {
    const json persons = json::array(
        {{{"personName", "甲"},
          {"personTickets", json::array({{{"orderHeadId", "9"}, {"ticketType", 1}, {"xprods", json::array({{{"xTypeId", "1"}}})}}})}}});
    const struct {
        const char* what;
        std::optional<json> status; // none: no "statusCode" key
        bool accepted;
    } cases[] = {{"absent", std::nullopt, true}, {"Y", json("Y"), true},      {"empty", json(""), false},
                 {"0", json(0), false},         {"1", json(1), false},        {"N", json("N"), false},
                 {"null", json(nullptr), false}, {"lower-case y", json("y"), false}, {"Y as a list", json::array({"Y"}), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        json reply = {{"moneyClassId", "141"}, {"persons", persons}, {"statusDescription", "订单不可购买"}};
        // A case without a status leaves the key out, which is accepted; json(nullptr) writes the
        // key with a null, which is refused. The optional keeps the two apart.
        if (c.status) reply["statusCode"] = *c.status;
        auto read = IncrementServiceEngine::readOffers(reply.dump());
        ASSERT_EQ(static_cast<bool>(read), c.accepted) << (read ? "" : read.error());
        if (read) {
            EXPECT_EQ(read->persons.size(), 1u);
        } else {
            EXPECT_EQ(read.error(), "订单不可购买") << "the host's text, the offers dropped";
        }
    }
    // The reply is refused for its empty status although its passengers are complete, and the
    // error is then an empty string. Callers therefore cannot take an empty text as a sign of
    // success.
    auto untold = IncrementServiceEngine::readOffers(json{{"statusCode", ""}, {"persons", persons}}.dump());
    ASSERT_FALSE(untold);
    EXPECT_EQ(untold.error(), "") << "a refusal without a description has no text";
}

// bookFields() groups the chosen offers by ticket id: insurances go to insurList, the others to
// xprodList.
TEST_F(ProductRequests, TheBatchBodyHasOneItemPerTicketInsurancesApart) {
    // In the first case ticket A has one entry in each list, and B still sends an empty insurList.
    // An offer without a product id sends its type instead, so type 5 becomes "5". The baggage
    // offer sends the chosen "10" and not the list of weights it was offered with.
    const struct {
        const char* what;
        std::vector<IncrementServicePtr> chosen;
        json bookList;
    } cases[] = {
        {"an insurance and a seat of A, a meal of B",
         {offer(1, "A", "INS01"), offer(3, "A", "301", "3021"), offer(5, "B", "88")},
         json::parse(R"([{"orderHeadId":"A","xprodList":[{"xprodNum":"1","xprodId":"301","addInfo":"3021"}],
                          "insurList":[{"insurNum":"1","insurCompId":"11","insurProdId":"INS01","insurBeneType":"0"}]},
                         {"orderHeadId":"B","xprodList":[{"xprodNum":"1","xprodId":"88","addInfo":""}],"insurList":[]}])")},
        {"type 5 without an id", {offer(5, "A", "")},
         json::parse(R"([{"orderHeadId":"A","xprodList":[{"xprodNum":"1","xprodId":"5","addInfo":""}],"insurList":[]}])")},
        {"baggage sends its weight", {offer(6, "A", "601", "[{\"baggageWeight\":\"5\"}]", "10")},
         json::parse(R"([{"orderHeadId":"A","xprodList":[{"xprodNum":"1","xprodId":"601","addInfo":"10"}],"insurList":[]}])")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto fields = IncrementServiceEngine::bookFields(c.chosen);
        EXPECT_EQ(fields["bookTimeFlag"], "3");
        EXPECT_EQ(fields["ifInsWF"], "0");
        EXPECT_EQ(fields["lang"], "zh_CN");
        // Compared as parsed JSON, so the order of keys does not matter, while the order of
        // tickets and products in the arrays does.
        EXPECT_EQ(json::parse(fields["bookList"]), c.bookList);
        EXPECT_EQ(fields["bookList"].find(' '), std::string::npos) << "compact";
    }
    // With nothing chosen there are no fields at all, not a form with an empty list.
    EXPECT_TRUE(IncrementServiceEngine::bookFields({}).empty());
}

TEST_F(ProductRequests, ABookingMakesAnUnpaidSubOrderAndAReplyWithoutStatusFails) {
    const std::string a = headOf("张晓岚", 1), b = headOf("李明", 1);
    // Three products on two tickets go out as one batch and must come back as a single sub-order.
    auto ok = booked(IncrementServiceEngine::bookFields({offer(1, a, "INS01"), offer(3, a, "301", "3021"), offer(5, b, "88")}));
    ASSERT_TRUE(ok) << ok.error();
    const std::string no = (*ok)["bookSubProdBatchDto"]["subOrderId"];
    EXPECT_EQ((*ok)["moneyClassCode"], "CNY");
    auto unpaid = subOrders->unpaid(kUser, kRoundTrip);
    ASSERT_EQ(unpaid.size(), 1u);
    EXPECT_EQ(unpaid[0]["otherOrderNo"], no);
    // offer() sets no price, so the sum can only be the host's: 20 + 30 + 25 = 75, kept as 7500
    // cents.
    EXPECT_EQ(unpaid[0]["cents"], 7500) << "priced by the host: 20 + 30 + 25";
    EXPECT_EQ(store.find(kUser, kRoundTrip)->value("existNotPayXprod", ""), "true") << "the order detail reports it";

    // This reply has a description but no status. For the offers a missing status is success; for
    // a booking it is a refusal, so the two readers must not share that rule.
    subOrders->failNext(SubOrderHost::kBookPath, Reply::json({{"statusDescription", "稍后再试"}}));
    auto refused = booked(IncrementServiceEngine::bookFields({offer(5, b, "88")}));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "稍后再试");
    subOrders->failNext(SubOrderHost::kBookPath, Reply::nonJson());
    auto unreadable = booked(IncrementServiceEngine::bookFields({offer(5, b, "88")}));
    ASSERT_FALSE(unreadable);
    EXPECT_EQ(unreadable.error(), "返回数据格式错误");
}

// Without any list there are no rows. With a list, row 0 is the choice of buying nothing, so the
// first weight is row 1. Text that cannot be parsed, like "{", still gives that one row.
TEST_F(ProductRequests, BaggageRowsStartWithBuyingNothing) {
    EXPECT_TRUE(IncrementServiceForBaggage::getIncrementServiceForBaggage(std::nullopt).empty());
    auto none = IncrementServiceForBaggage::getIncrementServiceForBaggage(std::string("[]"));
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].name, "无需购买");
    EXPECT_TRUE(none[0].isToSelect);
    auto rows = IncrementServiceForBaggage::getIncrementServiceForBaggage(
        std::string(R"([{"baggageWeight":"5","overBaggageFee":"100","content":"5公斤 ￥100","title":"5公斤"}])"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].weight, "5");
    EXPECT_EQ(rows[1].price, 100.0f);
    EXPECT_EQ(rows[1].title, "5公斤");
    EXPECT_EQ(IncrementServiceForBaggage::getIncrementServiceForBaggage(std::string("{")).size(), 1u);
}

TEST_F(ProductRequests, TheSubOrderListKeepsTheLastSubOrderAndLeavesOutEmptyTexts) {
    const json line = {{"otherOrderHeadId", "a"}, {"subProdName", "座位 12A"}, {"flightType", 1}};
    // Of the three entries the text is skipped and the last object wins, so X2 is read and X1 is
    // not. Numbers become texts: 55 reads as "55" and flight type 1 as "1".
    const json reply = {{"statusCode", "Y"},
                        {"getSubOrderResult2",
                         {{"beanOfGetSubOrders",
                           json::array({{{"otherOrderNo", "X1"}, {"maps", {{"g", json::array({line})}}}},
                                        "not an object",
                                        {{"otherOrderNo", "X2"}, {"factMoneyDisplay", ""}, {"factMoney", 55},
                                         {"maps", {{"empty", json::array()}, {"g2", json::array({line, line})}}}}})}}}};
    auto read = IncrementServiceForListEngine::readList(reply.dump());
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->text("otherOrderNo"), "X2");
    EXPECT_FALSE(read->fields.contains("factMoneyDisplay")) << "an empty text is left out";
    EXPECT_EQ(read->text("factMoney"), "55");
    ASSERT_EQ(read->maps.size(), 1u) << "an empty group is dropped";
    EXPECT_EQ(read->maps[0].first, "g2");
    EXPECT_EQ(read->maps[0].second[1].flightType, "1");

    // One sub-order without any fields or groups is enough for success; the failures below show
    // that an empty list of sub-orders is not.
    auto noMaps = IncrementServiceForListEngine::readList(
        json{{"statusCode", "Y"}, {"getSubOrderResult2", {{"beanOfGetSubOrders", json::array({json::object()})}}}}.dump());
    ASSERT_TRUE(noMaps);
    EXPECT_TRUE(noMaps->maps.empty());

    const struct {
        std::string body;
        const char* text;
    } failures[] = {
        {json{{"statusCode", "Y"}, {"getSubOrderResult2", {{"beanOfGetSubOrders", json::array()}}}}.dump(), "返回数据格式错误"},
        {R"({"statusCode":"Y"})", "返回数据格式错误"},
        {R"({"statusCode":"N","statusDescription":"订单不存在"})", "订单不存在"},
        {"[1]", "返回数据格式错误"},
        {"", "网络连接异常,请稍后再试!"},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.body);
        auto r = IncrementServiceForListEngine::readList(f.body);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), f.text);
    }
}

// The list is read in the host's order at what its size costs: from n groups to 4n, named so that
// no sorted order is theirs, one in ten holding a line (the others, empty, are left out).
TEST_F(ProductRequests, TheSubOrderListGrowsWithItsGroups) {
    auto body = [](std::size_t n) {
        std::string maps;
        // Counting down gives the host's order: from "group2000" to "group1", which matches no
        // alphabetical order, so a reader that sorts its groups would fail the checks on the first
        // and last name.
        for (std::size_t i = n; i > 0; --i) {
            maps += (i == n ? "\"group" : ",\"group") + std::to_string(i) + "\":[";
            if (i % 10 == 0) maps += R"({"subProdName":"座位 )" + std::to_string(i) + R"(","bookPriceDisplay":"¥30"})";
            maps += "]";
        }
        return R"({"statusCode":"Y","getSubOrderResult2":{"beanOfGetSubOrders":[{"otherOrderNo":"X1","maps":{)" + maps +
               "}}]}}";
    };
    const double growth = lanyu::testing::growthFromNTo4N(2000, [&](std::size_t n) {
        // The body is built when the work is captured, before the work is called, so running it
        // costs only the reading. Both sizes, 2000 and 8000, are multiples of 10: group n holds a
        // line and comes first, and group10 is the last that does.
        return [n, text = body(n)] {
            auto read = IncrementServiceForListEngine::readList(text);
            ASSERT_TRUE(read) << read.error();
            ASSERT_EQ(read->maps.size(), n / 10);
            EXPECT_EQ(read->maps.front().first, "group" + std::to_string(n));
            EXPECT_EQ(read->maps.back().first, "group10");
        };
    });
    EXPECT_LT(growth, lanyu::testing::kLinearGrowth);
}

TEST_F(ProductRequests, TheListAsksWithTheSealedNumberAndACancelRefusalIsStillAnAnswer) {
    std::optional<IncrementSubOrder> list;
    // The failure callback also fills the optional, so an unexpected failure is reported and ends
    // the wait too.
    IncrementServiceForListDataCenter::getIncrementServiceList_DataCenter(
        {{"flightsOrderNo", DESEncrytion::encryptWithText(productsafter::kUnpaidProducts).value_or("")}, {"payFlag", "0"}},
        [&](const IncrementSubOrder& s) { list = s; }, [&](const std::string& t) { ADD_FAILURE() << t; list.emplace(); });
    waitFor([&] { return list.has_value(); });
    ASSERT_EQ(list->maps.size(), 1u);
    const auto sent = host.requestsTo(SubOrderHost::kListPath).back();
    EXPECT_NE(sent.field("flightsOrderNo"), productsafter::kUnpaidProducts) << "the number travels sealed";
    EXPECT_EQ(sent.field("payFlag"), "0");

    // A cancellation refused by the host comes through the success callback with its status "N";
    // it is up to the caller to look at the status. The failure callback is not expected here.
    std::optional<json> verdict;
    IncrementServiceForListDataCenter::cancelIncrementServices_DataCenter(
        {{"otherOrderHeadIds", "nobody,"}, {"channelId", "2"}}, [&](const json& r) { verdict = r; },
        [&](const std::string& t) { ADD_FAILURE() << t; verdict.emplace(); });
    waitFor([&] { return verdict.has_value(); });
    EXPECT_EQ((*verdict)["statusCode"], "N");
    EXPECT_EQ((*verdict)["statusDescription"], SubOrderHost::kNoSubOrderText);
    EXPECT_EQ(host.requestsTo(SubOrderHost::kCancelPath).back().field("channelId"), "2") << "in place of the base value";
}

} // namespace
