/*
 * Checks the order document that OrderRequest builds from a booking, along with how chosen
 * products get into it. The path is booking, then offers, then passengers and their choices, then
 * buyAddedService to turn choices into product records, then orderDocument to write them out as
 * JSON. Offers must come after the flights, as they are asked for by route flags read from the
 * legs, and baggage choices after the offers, whose list they point into. The user and the booking
 * are shared objects, so the fixture sets the ids first and clears both afterwards.
 */
#include <gtest/gtest.h>

#include "classes/account/User.h"
#include "classes/flights/booking/OrderRequest.h"
#include "classes/flights/products/XProdFactory.h"
#include "hostsim/sample/BookingSample.h"
#include "tests/classes/flights/booking/BookingFixtures.h"
#include "tests/support/SharedState.h"

namespace {
using namespace bookingtest;
using nlohmann::json;

// The values are text, and JSON comparison tells "1" from the number 1, so the quotes matter.
// Product 101 is expected on the outbound leg and 102 on the return.
const json kInsurance101 = {{"insurNum", "1"}, {"insurCompId", "7"}, {"insurProdId", "101"}, {"insurBeneType", "0"}};
const json kInsurance102 = {{"insurNum", "1"}, {"insurCompId", "7"}, {"insurProdId", "102"}, {"insurBeneType", "0"}};
const json kNumBag = {{"xprodNum", "1"}, {"xprodId", "901"}, {"addInfo", "1"}};

class OrderDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Known ids let the document's custId and userId be compared exactly.
        User::sharedInstance()->setCustId("C100");
        User::sharedInstance()->setUserId("U100");
    }
    void TearDown() override {
        User::reset();
        lanyu::testing::dropShared<OrderInfo>();
    }
    // The sample host's offers for the booking's legs.
    static void offer(OrderInfo& o) {
        // flightType 1 stands for a round trip here, so one helper serves both one-way and return
        // bookings.
        json reply = {{"XProdQueryDTORes", hostsim::bookingSampleProducts(o.getFirstFlightRouteAreaFlag(), "Y",
                                                                          o.flightType == 1,
                                                                          o.getSecondFlightRouteAreaFlag())}};
        o.supportService = XProdFactory::setSupportServiceData(reply, o);
    }
};

TEST_F(OrderDocumentTest, OneWayBookingWithProducts) {
    auto o = booking(flight("2027-03-10"));
    offer(*o);
    auto first = domesticAdult("张三", "110101199001010011");
    auto second = domesticAdult("李四", "110101199202020022", "");
    auto baby = domesticChild("张小宝", 3, "20260901");
    add(*o, {first, second, baby});
    first->isBuyFirstCheckIn = true;
    // Index 0 is the choice of no extra baggage, so index 1 is the first real offer; it ends up as
    // xprodId 6 with addInfo 5.
    second->buyFirstOverBaggage = o->getFirstOverBaggageArray()[1];
    baby->buyFirstOverBaggage = o->getFirstOverBaggageArray()[0]; // the no-extra-baggage choice
    // Only a count is given; buyAddedService decides who gets the bag. With 1 for two adults, the
    // first adult takes it.
    o->buyFirstBagCount = 1;
    o->orderDisplayVCBack = true; // no token: nothing to mark
    o->buyAddedService();
    const json doc = OrderRequest::orderDocument(*o);

    EXPECT_EQ(doc["custId"], "C100");
    EXPECT_EQ(doc["userId"], "U100");
    for (const char* base : {"loginId", "usersIdFk", "deviceSN", "vendorId", "terminalType", "subTerminalType",
                             "versionNo", "deviceSNPlus", "lang", "channelId", "remoteIP", "moneyClassId"})
        EXPECT_TRUE(doc.contains(base)) << base;
    EXPECT_EQ(doc["expendField"], "");
    const json& bean = doc["orderBean"];
    // With no return leg, the unused segment ids are the text 0 while the return date and cabin
    // are empty text, and lcType is N instead of Y.
    const json fixed = {{"saleTypeDetail", "3"}, {"ifInsWF", "0"},  {"lcType", "N"},     {"secondSegId", "0"},
                        {"thirdSegId", "0"},     {"retFlightDate", ""}, {"secondSegAdultCabin", ""},
                        {"firstSegId", "LY1201-2027-03-10"}, {"goFlightDate", "2027-03-10"}, {"firstSegAdultCabin", "Y"},
                        {"adultNum", "2"}, {"childNum", "0"}, {"infantNum", "1"}, {"ifMail", "0"}, {"ifPrint", "0"},
                        {"ifLegal", "1"}, {"thirdSegAdultCabin", ""}};
    for (const auto& [key, value] : fixed.items()) EXPECT_EQ(bean[key], value) << key;
    for (const char* empty : {"secondAdultInfo", "secondChildInfo", "secondInfantInfo", "thirdAdultInfo",
                              "firstChildInfo", "disclaimerBean"})
        EXPECT_EQ(bean[empty], json::array()) << empty;
    EXPECT_EQ(bean["linkMan"]["linkmanName"], "联系人");
    EXPECT_EQ(bean["linkMan"]["linkmanZip"], "");

    ASSERT_EQ(bean["firstAdultInfo"].size(), 2u);
    const json& a1 = bean["firstAdultInfo"][0];
    EXPECT_EQ(a1["familyName"], "张三");
    EXPECT_FALSE(a1.contains("personalName"));
    EXPECT_EQ(a1["cardTypeId"], "1");
    EXPECT_EQ(a1["tktCrewType"], "0");
    EXPECT_EQ(a1["insuranceInfo"], json::array({kInsurance101}));
    // Arrays compare in order, so the numbered bag has to precede the check-in product.
    EXPECT_EQ(a1["xprodInfo"], json::array({kNumBag, {{"xprodNum", "1"}, {"xprodId", "501"}, {"addInfo", ""}}}));
    const json& a2 = bean["firstAdultInfo"][1];
    EXPECT_EQ(a2["xprodInfo"], json::array({{{"xprodNum", "1"}, {"xprodId", "6"}, {"addInfo", "5"}}}))
        << "one numbered bag goes to the first adult only";
    const json& infant = bean["firstInfantInfo"][0];
    // The compact 20260901 given above is written out with hyphens.
    EXPECT_EQ(infant["birthdate"], "2026-09-01");
    EXPECT_EQ(infant["cardTypeId"], "0");
    EXPECT_EQ(infant["cardNo"], "");
    EXPECT_EQ(infant["xprodInfo"], json::array());
    EXPECT_FALSE(o->secondPassengers.has_value()) << "a one-way booking leaves the return list alone";
}

TEST_F(OrderDocumentTest, RoundTripCopiesPassengersAndASecondAttemptDoesNotDoubleProducts) {
    auto o = booking(flight("2027-03-10"), flight("2027-03-17"));
    offer(*o);
    auto baby = domesticChild("张小宝", 3, "2026-09-01");
    auto first = domesticAdult("张三", "110101199001010011");
    auto second = domesticAdult("李四", "110101199202020022");
    // The infant sits between the adults, so a bag count of 2 reaches both adults only if infants
    // are passed over.
    add(*o, {first, baby, second});
    first->isCancelSecondInsurance = true;
    second->isBuySecondCheckIn = true;
    o->buySecondBagCount = 2;
    o->expendFiled = "XP-1";

    o->buyAddedService();
    const json once = OrderRequest::orderDocument(*o);
    o->buyAddedService();
    const json twice = OrderRequest::orderDocument(*o);
    EXPECT_EQ(once, twice) << "products are rebuilt from nothing on every attempt";

    const json& bean = twice["orderBean"];
    EXPECT_EQ(bean["lcType"], "Y");
    EXPECT_EQ(bean["secondSegId"], "LY1201-2027-03-17");
    EXPECT_EQ(bean["retFlightDate"], "2027-03-17");
    EXPECT_EQ(twice["expendField"], "XP-1");
    ASSERT_EQ(bean["secondAdultInfo"].size(), 2u);
    ASSERT_EQ(bean["secondInfantInfo"].size(), 1u);
    const json& back1 = bean["secondAdultInfo"][0];
    const json& back2 = bean["secondAdultInfo"][1];
    EXPECT_EQ(back1["familyName"], "张三");
    EXPECT_EQ(back1["insuranceInfo"], json::array()) << "switched off for the return leg only";
    EXPECT_EQ(bean["firstAdultInfo"][0]["insuranceInfo"], json::array({kInsurance101}));
    EXPECT_EQ(back2["insuranceInfo"], json::array({kInsurance102}));
    EXPECT_EQ(back1["xprodInfo"], json::array({kNumBag}));
    EXPECT_EQ(back2["xprodInfo"], json::array({kNumBag, {{"xprodNum", "1"}, {"xprodId", "502"}, {"addInfo", ""}}}));
    EXPECT_EQ(bean["secondInfantInfo"][0]["xprodInfo"], json::array()) << "infants get no numbered bag";

    o->orderDisplayVCBack = true;
    // With a token present the mark is appended after a comma; the one-way case set the same flag
    // without a token and got empty text.
    EXPECT_EQ(OrderRequest::orderDocument(*o)["expendField"], "XP-1,BACK");
}

TEST_F(OrderDocumentTest, ClearingAfterSubmissionKeepsFlightsContactAndProducts) {
    auto o = booking(flight("2027-03-10"));
    offer(*o);
    add(*o, {domesticAdult("张三", "110101199001010011")});
    o->buyFirstBagCount = 1;
    o->clearOrderInfo();
    EXPECT_TRUE(o->firstPassengers->empty());
    // One sum checks both counters, the bag count having been set to 1 above.
    EXPECT_EQ(o->adultNum + o->buyFirstBagCount, 0);
    EXPECT_TRUE(o->fromFlight && o->supportService && o->booker);
}
} // namespace
