// Which product rows a passenger is offered, with which starting state, and how the rows'
// state is kept on the passenger.
#include <gtest/gtest.h>

#include "classes/flights/booking/OrderInfo.h"
#include "classes/flights/products/SaleRules.h"
#include "tests/classes/flights/booking/BookingFixtures.h"
#include "tests/support/SharedState.h"

namespace {

// The id follows from style and passenger type: style 4 for type 3 gives 100 + 40 + 3 = 143. The
// two accident offers below both get 110, so tests tell them apart by their text.
std::shared_ptr<Insurance> offer(int style, int trav, const std::string& text, int list = 0) {
    auto i = std::make_shared<Insurance>();
    i->insStyle = style;
    i->travType = trav;
    i->insuranceDes = text;
    i->insPrice = 30;
    i->insurId = 100 + style * 10 + trav;
    i->jWInsuranceType = list;
    return i;
}

SupportService::BaggageList baggage(std::initializer_list<const char*> weights) {
    SupportService::BaggageList list;
    for (const char* w : weights) {
        auto f = std::make_shared<OverBaggageFee>();
        f->weight = w;
        f->overBaggageDes = std::string(w) + "kg";
        // Since 5 is neither of the values 0 and 1 expected later, a leg left unmarked would show.
        f->overBaggageRoute = 5; // the rules mark the leg of the choice they hand out
        // Weight "0" is the entry for taking no extra baggage, so it alone cannot be bought.
        f->isCanBuy = std::string(w) != "0";
        list.push_back(f);
    }
    return list;
}

std::shared_ptr<CheckIn> checkIn(const std::string& name) {
    auto c = std::make_shared<CheckIn>();
    c->checkInName = name;
    c->subProdTypeId = "7";
    return c;
}

class SaleRulesTest : public ::testing::Test {
protected:
    // The booking lives in a shared OrderInfo that the product classes read by themselves. Without
    // this, one test's offers would turn up in the next.
    void TearDown() override { lanyu::testing::dropShared<OrderInfo>(); }

    // A booking with every product offered on the legs it has.
    std::shared_ptr<OrderInfo> offering(bool roundTrip) {
        auto o = bookingtest::booking(bookingtest::flight("2027-03-10"),
                                      roundTrip ? bookingtest::flight("2027-03-15") : nullptr);
        // Return offers are put in even for a one-way trip. Missing return rows therefore come
        // from the missing flight, not from missing offers.
        auto s = std::make_shared<SupportService>();
        s->putInsurance(0, offer(1, 0, "去程意外险"));
        s->putInsurance(1, offer(1, 0, "返程意外险", 1));
        s->putInsurance(offer(4, 1, "成人险"));
        s->putInsurance(offer(4, 3, "婴儿险"));
        // Each product numbers its legs differently: outbound and return are 0 and 1 for accident
        // insurance, 1 and 2 for baggage, 5 and 6 for check-in. The insurances added without a key
        // are the ones sold by passenger type.
        s->putOverBaggageFee(1, baggage({"0", "10", "20"}));
        s->putOverBaggageFee(2, baggage({"0", "5"}));
        s->putCheckIn(5, {checkIn("去程值机")});
        s->putCheckIn(6, {checkIn("返程值机")});
        o->supportService = s;
        o->forceBuyAccIns = std::make_shared<ForceBuyAccIns>();
        return o;
    }
};

TEST_F(SaleRulesTest, ForcedOutboundInsuranceStaysOnAndTheReturnRowFollowsThePassenger) {
    auto o = offering(true);
    o->forceBuyAccIns->isForceBuyAccInsByFirstRoute = true;
    auto p = bookingtest::domesticAdult("张三", "110101199001010011");
    // The passenger has declined both legs. Forcing overrides that on the outbound leg only, so
    // the first row is on and marked special while the second stays off.
    p->isCancelFirstInsurance = p->isCancelSecondInsurance = true;

    auto rows = InsuranceProduct::setAdditionalProduct(p);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0]->hadBuy && rows[0]->isSpecialInsurance);
    EXPECT_EQ(rows[0]->insuranceDes, "去程意外险");
    EXPECT_FALSE(rows[1]->hadBuy || rows[1]->isSpecialInsurance);
    EXPECT_NE(rows[0], o->supportService->getInsurance(0)) << "rows are fresh models, not the offers";

    // With no passenger there are no earlier choices to follow, so each row starts as taken.
    for (const auto& r : InsuranceProduct::setAdditionalProduct(nullptr)) EXPECT_TRUE(r->hadBuy);
}

TEST_F(SaleRulesTest, OneWayShowsOnlyTheOutboundRows) {
    // The result can be dropped because the booking stays reachable through the shared OrderInfo.
    offering(false);
    EXPECT_EQ(InsuranceProduct::setAdditionalProduct(nullptr).size(), 1u);
    EXPECT_EQ(CheckInProduct::setAdditionalProduct(nullptr, 1).size(), 1u);
    EXPECT_EQ(OverBaggageProduct::setOverBaggageProduct(nullptr, 1).size(), 1u);
}

TEST_F(SaleRulesTest, RowsByPassengerType) {
    offering(true);
    // The four counts are rows returned, the three flags are answers of the canSale methods. They
    // are checked side by side because the two must agree: a product that cannot be sold gives no
    // rows.
    struct Case {
        int type;
        std::size_t accident, byType, checkIns, bags;
        bool sellsByType, sellsCheckIn, sellsBaggage;
    };
    // Infants are insured but get neither check-in nor baggage; type 4 is no passenger type.
    for (const auto& c : {Case{1, 2, 1, 2, 2, true, true, true}, Case{2, 2, 0, 2, 2, false, true, true},
                          Case{3, 2, 1, 0, 0, true, false, false}, Case{4, 2, 0, 2, 2, false, true, true}}) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(InsuranceProduct::setAdditionalProduct(nullptr).size(), c.accident);
        EXPECT_EQ(InsuranceProduct::setJWInsuranceProduct(nullptr, c.type).size(), c.byType);
        EXPECT_EQ(CheckInProduct::setAdditionalProduct(nullptr, c.type).size(), c.checkIns);
        EXPECT_EQ(OverBaggageProduct::setOverBaggageProduct(nullptr, c.type).size(), c.bags);
        EXPECT_EQ(InsuranceProduct::canSaleJWins(c.type), c.sellsByType);
        EXPECT_EQ(CheckInProduct::canSaleSupportCheckIn(c.type), c.sellsCheckIn);
        EXPECT_EQ(OverBaggageProduct::canSaleOverBaggage(c.type), c.sellsBaggage);
    }
    auto row = InsuranceProduct::setJWInsuranceProduct(nullptr, 1).at(0);
    EXPECT_TRUE(row->hadBuy);
    // Changing the type to 3 swaps the adult offer for the infant one, as the new description
    // shows.
    EXPECT_EQ(InsuranceProduct::changeJWInsurancePrice(row, 3)->insuranceDes, "婴儿险");
}

TEST_F(SaleRulesTest, NewPassengerStartsTakenAndChoicesComeBack) {
    auto o = offering(true);
    auto bags = OverBaggageProduct::setOverBaggageProduct(nullptr, 1);
    ASSERT_EQ(bags.size(), 2u);
    EXPECT_EQ(bags[0], o->getFirstOverBaggageArray().front()) << "the offer itself, not a copy";
    // The rules overwrite the 5 set by the helper with 0 for outbound and 1 for return.
    EXPECT_EQ(bags[0]->overBaggageRoute, 0);
    EXPECT_EQ(bags[1]->overBaggageRoute, 1);
    EXPECT_EQ(bags[1]->weight, "0");
    for (const auto& c : CheckInProduct::setAdditionalProduct(nullptr, 1)) EXPECT_TRUE(c->hadBuy);

    // A passenger who chose 20 kg out and declined the return check-in gets that back.
    auto p = bookingtest::domesticAdult("张三", "110101199001010011");
    // Index 2 of the outbound list is the 20 kg entry; the return choice stays at "0".
    bags[0] = o->getFirstOverBaggageArray()[2];
    auto checks = CheckInProduct::setAdditionalProduct(nullptr, 1);
    checks[1]->hadBuy = false;
    auto ins = InsuranceProduct::setAdditionalProduct(nullptr);
    ins[0]->hadBuy = false;
    // Rows become passenger state only here. Insurance is kept inverted, as a cancel flag, while
    // check-in is kept as a buy flag: a declined first insurance gives true, a declined second
    // check-in gives false.
    OverBaggageProduct::keepChoices(*p, bags);
    CheckInProduct::keepChoices(*p, checks);
    InsuranceProduct::keepChoices(*p, ins);
    EXPECT_TRUE(p->isCancelFirstInsurance);
    EXPECT_FALSE(p->isCancelSecondInsurance);
    EXPECT_TRUE(p->isBuyFirstCheckIn);
    EXPECT_FALSE(p->isBuySecondCheckIn);

    // The same calls as for a new passenger, now with one, must rebuild the rows from the stored
    // flags.
    EXPECT_EQ(OverBaggageProduct::setOverBaggageProduct(p, 1).at(0)->weight, "20");
    EXPECT_FALSE(CheckInProduct::setAdditionalProduct(p, 1).at(1)->hadBuy);
    EXPECT_FALSE(InsuranceProduct::setAdditionalProduct(p).at(0)->hadBuy);
    EXPECT_TRUE(InsuranceProduct::setAdditionalProduct(p).at(1)->hadBuy);
}

TEST_F(SaleRulesTest, ReturnOnlyAccidentInsuranceIsDeclinedOnItsOwnLeg) {
    auto o = bookingtest::booking(bookingtest::flight("2027-03-10"), bookingtest::flight("2027-03-15"));
    o->supportService = std::make_shared<SupportService>();
    // Only the return leg has an offer, so its row sits at index 0. Taking the leg from the row's
    // position would cancel the outbound insurance instead.
    o->supportService->putInsurance(1, offer(1, 0, "返程意外险", 1));
    auto p = bookingtest::domesticAdult("张三", "110101199001010011");
    // The passenger must belong to the order, because buyAddedService works on the order's own
    // passengers.
    bookingtest::add(*o, {p});

    auto rows = InsuranceProduct::setAdditionalProduct(nullptr);
    ASSERT_EQ(rows.size(), 1u);
    rows[0]->hadBuy = false;
    InsuranceProduct::keepChoices(*p, rows);
    EXPECT_TRUE(p->isCancelSecondInsurance);
    EXPECT_FALSE(p->isCancelFirstInsurance);

    o->buyAddedService();
    ASSERT_TRUE(o->secondPassengers);
    const auto& back = o->secondPassengers->at(0);
    // A missing list and an empty one both mean that nothing is booked.
    EXPECT_FALSE(back->insurances && !back->insurances->empty()) << "the declined return insurance is not booked";
}

TEST_F(SaleRulesTest, NoOffersNoRows) {
    bookingtest::booking(bookingtest::flight("2027-03-10"), bookingtest::flight("2027-03-15"));
    EXPECT_TRUE(InsuranceProduct::setAdditionalProduct(nullptr).empty());
    EXPECT_TRUE(InsuranceProduct::setJWInsuranceProduct(nullptr, 1).empty());
    EXPECT_TRUE(CheckInProduct::setAdditionalProduct(nullptr, 1).empty());
    EXPECT_TRUE(OverBaggageProduct::setOverBaggageProduct(nullptr, 1).empty());
    // Type 1 could buy both products when there were offers, so the answer depends on the offers
    // as well as on the passenger type.
    EXPECT_FALSE(OverBaggageProduct::canSaleOverBaggage(1));
    EXPECT_FALSE(CheckInProduct::canSaleSupportCheckIn(1));
}
} // namespace
