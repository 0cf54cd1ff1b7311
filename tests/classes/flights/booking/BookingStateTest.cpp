/*
 * Checks the in-memory booking and its passengers without any screen or request. One case covers
 * which OrderInfo is the shared one, another what the legs alone imply, a third the products that
 * attach to a passenger, and the last the passenger records themselves. Products flow from a
 * sample reply through XProdFactory into the booking's supportService, and from there onto
 * passengers. The shared booking outlives a test unless dropped, so the fixture drops it each
 * time.
 */
#include <gtest/gtest.h>

#include "classes/passengers/FrequentFlyer.h"
#include "classes/flights/products/XProdFactory.h"
#include "hostsim/sample/BookingSample.h"
#include "tests/classes/flights/booking/BookingFixtures.h"
#include "tests/support/SharedState.h"

namespace {
using namespace bookingtest;

class BookingStateTest : public ::testing::Test {
protected:
    // OrderInfo::init leaves its booking behind as the shared one, and the first test expects an
    // empty one, so a leftover would make results depend on test order.
    void TearDown() override { lanyu::testing::dropShared<OrderInfo>(); }
};

TEST_F(BookingStateTest, TheLatestBookingIsTheSharedOneAndAPrivateOneStaysPrivate) {
    auto fresh = OrderInfo::getInstance();
    EXPECT_FALSE(fresh->fromFlight) << "with none begun, an empty one";
    auto first = OrderInfo::init();
    auto second = OrderInfo::init();
    EXPECT_EQ(OrderInfo::getInstance(), second);
    // Constructing one directly bypasses init, so the shared pointer must still be second.
    OrderInfo helper;
    EXPECT_EQ(OrderInfo::getInstance(), second);
    (void)first;
}

TEST_F(BookingStateTest, LegsAndRouteKind) {
    OrderInfo o;
    EXPECT_FALSE(o.getFirstSegmentId().has_value());
    EXPECT_EQ(o.getFirstCabinName(), "");
    EXPECT_EQ(o.getFirstFlightRouteFlag(), -1);
    o.fromFlight = flight("2027-03-10", "1");
    EXPECT_TRUE(o.isDomesticResv());
    EXPECT_FALSE(o.isAreaResv() || o.isInternationalResv());
    EXPECT_EQ(o.getFirstFlightDate(), "20270310");
    o.flightType = 1;
    o.toFlight = flight("2027-03-17", "2");
    // Legs flagged 1 and 2 disagree, so this round trip is none of the three kinds.
    EXPECT_FALSE(o.isDomesticResv() || o.isAreaResv() || o.isInternationalResv());
    o.toFlight->routeAreaFlag = "1";
    o.toFlight->chooseCabin->cabinName = "r3";
    EXPECT_TRUE(o.isLowerDiscount()) << "the return fare alone makes it a low-discount booking";
}

TEST_F(BookingStateTest, ProductsAttachOnlyWhenTheirConditionsHold) {
    OrderInfo o;
    o.fromFlight = flight("2027-03-10", "1", "F", "S");
    nlohmann::json reply = {{"XProdQueryDTORes", hostsim::bookingSampleProducts("3", "Y", false, "")}};
    o.supportService = XProdFactory::setSupportServiceData(reply, o);
    auto adult = domesticAdult("张三", "110101199001010011");
    // The second argument, 2, is the passenger type, which comes back as travType 2 on the
    // insurance below.
    auto kid = domesticChild("张小明", 2, "2020-05-05");
    EXPECT_FALSE(o.reserveOverBaggage(adult, o.getFirstOverBaggageArray()[0])) << "the no-extra-baggage choice";
    EXPECT_FALSE(adult->XProd.has_value());
    EXPECT_FALSE(o.buyFirstSuperSeatPackage(kid)) << "super-seat packages are for adults";
    EXPECT_TRUE(o.buyFirstSuperSeatPackage(adult));
    EXPECT_EQ(adult->XProd->back()->toJson(),
              nlohmann::json({{"xprodNum", "1"}, {"xprodId", "77"}, {"addInfo", "SEG-2027-03-10"}}));
    auto checkIn = std::make_shared<CheckIn>();
    checkIn->checkInId = "501";
    EXPECT_TRUE(o.reserveCheckIn(kid, checkIn)) << "not bookable, yet the reservation answers yes";
    EXPECT_FALSE(kid->XProd.has_value());
    EXPECT_TRUE(o.reserveJWIns(kid));
    EXPECT_EQ(kid->insurances->front()->travType, 2);
    EXPECT_TRUE(o.cancelReserveJWIns(kid));
    EXPECT_TRUE(kid->insurances->empty());
}

TEST_F(BookingStateTest, OrderPassengerRecords) {
    FrequentFlyer saved;
    saved.isDomesticRoute = true;
    saved.type = 2;
    saved.nameCN = "张小明";
    saved.cardType1 = "1";
    saved.cardNo1 = "110101201505050011";
    saved.birthdate = "2015-05-05";
    saved.gender = 1;
    auto kid = Passenger::initWithFrequentFlyer(saved);
    EXPECT_EQ(kid->cardType, 0) << "a domestic child travels without a document";
    EXPECT_EQ(kid->toJson()["cardNo"], "");
    EXPECT_EQ(kid->gender, "1");
    EXPECT_EQ(kid->getCardNoLabel(true), "2015-05-05");
    EXPECT_EQ(kid->getPassengerTypeLabel(), std::optional<std::string>("儿童"));
    EXPECT_FALSE(Passenger().getPassengerTypeLabel().has_value());

    auto a = foreigner("Smith", "John", 1, "1990-01-01");
    auto b = foreigner("SMITH", "John", 1, "1990-01-01");
    // With the numbers made equal, the two differ only in the case of the family name.
    b->cardNo = a->cardNo;
    EXPECT_TRUE(a->isSamePassenger(b.get(), false)) << "letter case does not tell people apart";
    EXPECT_EQ(a->getPassengerIndex({}, false), -1);
    EXPECT_EQ(a->toJson()["personalName"], "John");

    a->addXProd(std::make_shared<ExtraProduct>(6, 1, "5"));
    a->addXProd(std::make_shared<ExtraProduct>(6, 1, "5"));
    a->addXProd(std::make_shared<ExtraProduct>(6, 1, "10"));
    // The repeated type 6 with value 5 collapses into one entry and value 10 stays, giving 2.
    EXPECT_EQ(a->XProd->size(), 2u);
    auto ins = std::make_shared<Insurance>();
    ins->insurId = 9;
    EXPECT_TRUE(a->addInsurance(ins));
    // A copy is a different pointer with the same contents, so the refusal cannot rest on
    // identity.
    EXPECT_FALSE(a->addInsurance(std::make_shared<Insurance>(*ins)));

    EXPECT_EQ(Passenger::coverDateStrFromat("2027-03-10"), std::optional<std::string>("2027-03-10"));
    EXPECT_EQ(Passenger::coverDateStrFromat("20270310"), std::optional<std::string>("2027-03-10"));
    // Eight digits are not enough: month 13 and day 40 make it no date, and the result is empty.
    EXPECT_FALSE(Passenger::coverDateStrFromat("20271340").has_value());
}
} // namespace
