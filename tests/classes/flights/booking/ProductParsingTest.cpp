/*
 * Checks both directions of the product query: how a server reply is sorted into numbered slots of
 * the booking's product set, and which form fields the query sends.
 * XProdFactory::setSupportServiceData returns the product set, which the caller attaches to the
 * booking, but writes the forced-insurance and check-in flags straight into the booking it is
 * given. The OrderInfo getters for products are used only after the set is attached.
 */
#include <gtest/gtest.h>

#include "classes/flights/booking/OrderDataCenter.h"
#include "classes/flights/booking/OrderInfo.h"
#include "classes/flights/products/FlightSupportServiceInfoArg.h"
#include "classes/flights/products/XProdFactory.h"
#include "tests/classes/flights/booking/BookingFixtures.h"

namespace {
using nlohmann::json;

// Company, price and label are fixed, so the product id tells which offer reached a slot.
json offer(int type, int trav, int prodId) {
    return {{"insType", type}, {"insCompId", 3}, {"insProdId", prodId}, {"travType", trav}, {"insPrice", 25.5},
            {"insPriceDisplay", "保险"}};
}

TEST(ProductParsingTest, ReplyLandsInItsSlots) {
    OrderInfo o;
    // The reply mixes filled lists with an empty list, an object in place of a list and a real
    // true where text is expected, to show how each is handled.
    const json reply = {
        {"XProdQueryDTORes",
         {{"forceBuyAccInsNew", {{"forceBuyAccInsByFirstRoute", "true"}, {"forceBuyAccInsBySecondRoute", true},
                                 {"firstRoutePromptMsgByForceBuyAccIns", "须购买"}}},
          {"autoCheckIn", "true"},
          {"cabinNotice", "不得退改"},
          {"firstNumBagList", json::array({{{"subProdId", "901"}, {"xProdDisplay", "编号行李"}}})},
          {"secondNumBagList", json::array()},
          {"firstCheckInList", json::array({{{"subProdId", "501"}, {"subProdPrice", 0}, {"subProdTypeId", ""}}})},
          {"secondCheckInList", {{"subProdId", "9"}}},
          {"insList", json::array({offer(1, 0, 11), offer(4, 2, 42), offer(4, 0, 40), offer(4, 4, 44), offer(3, 1, 33),
                                   offer(2, 0, 22), offer(11, 0, 111)})},
          {"secondInsList", json::array({offer(1, 0, 12), offer(4, 2, 52)})},
          {"firstOverBaggageList", json::array({{{"baggageWeight", "5"}, {"selectTitle", "5kg"}, {"viewTitle", "null"},
                                                 {"overBaggageNotice", "说明"}, {"overBaggageId", ""}},
                                                {{"baggageWeight", "10"}}})}}}};
    auto s = XProdFactory::setSupportServiceData(reply, o);
    o.supportService = s;

    EXPECT_TRUE(o.forceBuyAccIns->isForceBuyAccInsByFirstRoute);
    EXPECT_FALSE(o.forceBuyAccIns->isForceBuyAccInsBySecondRoute) << "only the text \"true\" counts";
    EXPECT_EQ(o.forceBuyAccIns->firstRoutePromptMsgByForceBuyAccIns, "须购买");
    EXPECT_TRUE(o.autoCheckIn);
    EXPECT_EQ(s->cabinNotice, "不得退改");

    // Type 1 takes slot 0 from insList and slot 1 from secondInsList; the type 4 offers for
    // traveller type 2, ids 42 and 52, meet in slot 4, where 52 stays.
    const std::vector<std::pair<int, int>> slots = {{0, 11}, {1, 12}, {2, 22}, {4, 52}, {6, 111}};
    for (const auto& [slot, id] : slots) {
        SCOPED_TRACE(slot);
        ASSERT_TRUE(s->getInsurance(slot));
        EXPECT_EQ(s->getInsurance(slot)->insurId, id);
    }
    EXPECT_EQ(s->getInsurance(4)->jWInsuranceType, 1) << "the return list's offer replaces the outbound one";
    EXPECT_FALSE(s->getInsurance(3)) << "types 3 and 4 without a passenger type of 1 to 3 are dropped";
    EXPECT_FALSE(s->getInsurance(5));
    EXPECT_EQ(s->getInsurance(0)->toJson(),
              json({{"insurNum", "1"}, {"insurCompId", "3"}, {"insurProdId", "11"}, {"insurBeneType", "0"}}));

    ASSERT_TRUE(s->getNumBagFee(9));
    EXPECT_EQ(s->getNumBagFee(9)->size(), 2u) << "an empty entry leads the list";
    EXPECT_FALSE(s->getNumBagFee(10)) << "an empty list leaves its slot unset";
    EXPECT_EQ(o.getFirstNumBagDes(), std::optional<std::string>("编号行李"));
    EXPECT_FALSE(s->getCheckIn(6)) << "an object is not a list";
    EXPECT_TRUE(o.isIfFirstOnlineCheckInBag());

    const auto* bags = s->getOverBaggageFee(1);
    ASSERT_TRUE(bags);
    ASSERT_EQ(bags->size(), 3u);
    EXPECT_EQ((*bags)[0]->weight, "0");
    EXPECT_FALSE((*bags)[0]->isCanBuy);
    // The added no-baggage entry takes its title from the notice of the first offer.
    EXPECT_EQ((*bags)[0]->overBaggageTitle, "说明");
    EXPECT_EQ((*bags)[0]->chooseOverBaggageDes, "无行李额");
    EXPECT_EQ((*bags)[1]->overBaggageId, "") << "a given id is kept, even empty";
    // The text null in viewTitle is treated as no title.
    EXPECT_EQ((*bags)[1]->chooseOverBaggageDes, "");
    // This offer came with no id at all and gets 6, unlike the one before it, whose id was given
    // as empty.
    EXPECT_EQ((*bags)[2]->overBaggageId, "6");
    EXPECT_EQ(o.getFirstOverBaggageChooseArray(), (std::vector<std::string>{"无行李额", "", ""}));
}

TEST(ProductParsingTest, ReplyWithoutProductsStillSetsTheFlags) {
    OrderInfo o;
    // Set beforehand, so the false below shows that a reply without the flag clears it.
    o.autoCheckIn = true;
    auto s = XProdFactory::setSupportServiceData(json::object(), o);
    ASSERT_TRUE(o.forceBuyAccIns);
    EXPECT_FALSE(o.forceBuyAccIns->isForceBuyAccInsByFirstRoute);
    EXPECT_FALSE(o.autoCheckIn);
    EXPECT_TRUE(s->isEmpty());
}

TEST(ProductParsingTest, QueryOfAOneWayBookingSendsTheReturnDefaults) {
    OrderInfo o;
    o.fromFlight = bookingtest::flight("2027-03-10", "1", "P1", "S");
    const auto fields = OrderDataCenter::productArgument(o).formFields();
    // The whole map is compared, so an extra or missing field fails as well. The return defaults
    // are not uniform: 0 for the ticket type and segment id, 0.0 for the price and empty text for
    // the cabin fields, while secondCityName is still filled.
    const std::map<std::string, std::string> expected = {
        {"firstTktType", "1"},        {"secondTktType", "0"},        {"flightType", "0"},
        {"firstAdultCabinName", "P1"}, {"secondAdultCabinName", ""}, {"firstSegHeadId", "LY1201-2027-03-10"},
        {"secondSegHeadId", "0"},     {"firstAdultTktPrice", "480.00"}, {"secondAdultTktPrice", "0.0"},
        {"firstCityName", "北京"},     {"secondCityName", "上海"},    {"firstRouteAreaFlag", "1"},
        {"secondRouteAreaFlag", ""},  {"firstCabinLevel", "S"},      {"secondCabinLevel", ""},
        {"isActiveCabin", "0"}};
    EXPECT_EQ(fields, expected);
}
} // namespace
