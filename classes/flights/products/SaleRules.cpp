/*
 * Decides which add-on rows a passenger gets, from the offers held in the shared `OrderInfo` and
 * the choices kept on the passenger. A null passenger means a new one: insurance and check-in
 * start switched on, and baggage starts with the first choice of each leg's list. After editing,
 * `keepChoices` writes the rows back to the passenger, and the next build starts from there. Rows
 * carry their leg, because a missing first-leg offer moves the return leg's row to index 0.
 */
#include "classes/flights/products/SaleRules.h"

#include "classes/flights/booking/OrderInfo.h"

namespace {
constexpr int kSaleRulesInfant = 3;

// Any flight type other than 0 counts as having a return leg.
bool saleRulesRoundTrip(const OrderInfo& o) { return o.flightType != 0; }

// One accident-insurance row of a leg from the leg's offer.
std::shared_ptr<Insurance> saleRulesAccidentRow(const Insurance& offer, int leg, bool forced, bool cancelled,
                                                bool newPassenger) {
    // A fresh row per passenger, so that switching it does not alter the shared offer.
    auto row = std::make_shared<Insurance>();
    row->isSpecialInsurance = forced;
    // Compulsory insurance is on even if the passenger cancelled it earlier; an optional one is
    // off only for an existing passenger who cancelled it.
    row->hadBuy = forced || newPassenger || !cancelled;
    row->insPrice = offer.insPrice;
    row->insuranceDes = offer.insuranceDes;
    row->insStyle = offer.insStyle;
    row->jWInsuranceType = leg;
    return row;
}
} // namespace

InsuranceProduct::Rows InsuranceProduct::setAdditionalProduct(const Passenger::Ptr& passenger) {
    const auto o = OrderInfo::getInstance();
    Rows rows;
    if (!o->supportService) return rows;
    // May be null, which the tests below read as nothing being compulsory.
    const auto force = o->forceBuyAccIns;
    if (auto offer = o->supportService->getInsurance(0))
        rows.push_back(saleRulesAccidentRow(*offer, 0, force && force->isForceBuyAccInsByFirstRoute,
                                            passenger && passenger->isCancelFirstInsurance, !passenger));
    if (saleRulesRoundTrip(*o))
        if (auto offer = o->supportService->getInsurance(1))
            rows.push_back(saleRulesAccidentRow(*offer, 1, force && force->isForceBuyAccInsBySecondRoute,
                                                passenger && passenger->isCancelSecondInsurance, !passenger));
    return rows;
}

bool InsuranceProduct::canSaleJWins(int passengerType) {
    const auto o = OrderInfo::getInstance();
    switch (passengerType) {
    case 1: return o->isIfAdultJWIns();
    case 2: return o->isIfChildJWIns();
    case 3: return o->isIfInfantJWIns();
    default: return false;
    }
}

InsuranceProduct::Rows InsuranceProduct::setJWInsuranceProduct(const Passenger::Ptr& passenger, int passengerType) {
    if (!canSaleJWins(passengerType)) return {};
    const auto offer = OrderInfo::getInstance()->getJWIns(passengerType);
    if (!offer) return {};
    auto row = std::make_shared<Insurance>();
    row->isSpecialInsurance = false;
    row->insuranceDes = offer->insuranceDes;
    row->insStyle = offer->insStyle;
    row->travType = offer->travType;
    // The choice is read from the first-leg flag, which the first accident row uses too.
    row->hadBuy = !passenger || !passenger->isCancelFirstInsurance;
    return {row};
}

// Edits the given row in place and replaces just its text; the on/off choice stays, and so does
// the old text when the new type has no offer.
std::shared_ptr<Insurance> InsuranceProduct::changeJWInsurancePrice(std::shared_ptr<Insurance> row, int passengerType) {
    if (!row) return row;
    if (const auto offer = OrderInfo::getInstance()->getJWIns(passengerType)) row->insuranceDes = offer->insuranceDes;
    return row;
}

// The passenger stores refusals, so `hadBuy` is inverted. A leg without a row keeps the flag it
// had.
void InsuranceProduct::keepChoices(Passenger& passenger, const Rows& rows) {
    for (const auto& row : rows) {
        if (!row) continue;
        // An accident row is the insurance of its own leg, also when only the return leg sells one.
        if (row->insStyle == 1 && row->jWInsuranceType == 1) passenger.isCancelSecondInsurance = !row->hadBuy;
        else passenger.isCancelFirstInsurance = !row->hadBuy;
    }
}

OverBaggageProduct::Rows OverBaggageProduct::setOverBaggageProduct(const Passenger::Ptr& passenger, int passengerType) {
    Rows rows;
    if (passengerType == kSaleRulesInfant) return rows;
    const auto o = OrderInfo::getInstance();
    auto leg = [&](int route, const SupportService::BaggageList& choices, const std::shared_ptr<OverBaggageFee>& kept) {
        if (choices.empty()) return;
        // A kept choice is shown as it is, without looking it up in the current list, but a leg
        // whose list is empty shows nothing.
        if (kept) return rows.push_back(kept);
        // These rows are the list's own objects, not copies. The leg is marked on the object so
        // that `keepChoices` can recognise a return-leg row standing alone at index 0.
        choices.front()->overBaggageRoute = route;
        rows.push_back(choices.front());
    };
    leg(0, o->getFirstOverBaggageArray(), passenger ? passenger->buyFirstOverBaggage : nullptr);
    if (saleRulesRoundTrip(*o))
        leg(1, o->getSecondOverBaggageArray(), passenger ? passenger->buySecondOverBaggage : nullptr);
    return rows;
}

bool OverBaggageProduct::canSaleOverBaggage(int passengerType) {
    if (passengerType == kSaleRulesInfant) return false;
    const auto o = OrderInfo::getInstance();
    return o->canBuyFirstOverBaggage() || o->canBuySecondOverBaggage();
}

void OverBaggageProduct::keepChoices(Passenger& passenger, const Rows& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i]) continue;
        // A second row exists only after a first-leg row, so index 1 is the return leg whatever
        // its route field says; at index 0 the route decides.
        if (i > 0 || rows[i]->overBaggageRoute == 1) passenger.buySecondOverBaggage = rows[i];
        else passenger.buyFirstOverBaggage = rows[i];
    }
}

CheckInProduct::Rows CheckInProduct::setAdditionalProduct(const Passenger::Ptr& passenger, int passengerType) {
    Rows rows;
    if (passengerType == kSaleRulesInfant) return rows;
    const auto o = OrderInfo::getInstance();
    auto leg = [&](int route, const std::shared_ptr<CheckIn>& offer, bool kept) {
        if (!offer) return;
        auto row = std::make_shared<CheckIn>();
        // The row carries just the text, the leg and the choice; the offer's price and product ids
        // are not copied.
        row->checkInName = offer->checkInName;
        row->checkInRoute = route;
        // `kept` is false for a null passenger, so the first test is what switches check-in on for
        // a new one.
        row->hadBuy = !passenger || kept;
        rows.push_back(row);
    };
    leg(0, o->getFirstOnlineCheckIn(), passenger && passenger->isBuyFirstCheckIn);
    if (saleRulesRoundTrip(*o)) leg(1, o->getSecondOnlineCheckIn(), passenger && passenger->isBuySecondCheckIn);
    return rows;
}

bool CheckInProduct::canSaleSupportCheckIn(int passengerType) {
    if (passengerType == kSaleRulesInfant) return false;
    const auto o = OrderInfo::getInstance();
    return o->getFirstOnlineCheckIn() || o->getSecondOnlineCheckIn();
}

// The leg comes from the row's route, not its position, so a lone return-leg row updates the
// second flag and leaves the first alone.
void CheckInProduct::keepChoices(Passenger& passenger, const Rows& rows) {
    for (const auto& row : rows) {
        if (!row) continue;
        if (row->checkInRoute != 0) passenger.isBuySecondCheckIn = row->hadBuy;
        else passenger.isBuyFirstCheckIn = row->hadBuy;
    }
}
