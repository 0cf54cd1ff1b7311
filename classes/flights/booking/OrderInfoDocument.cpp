// Preparing the booking for its order document: the return-leg passengers copied from the
// outbound ones, every product attached anew, and the passenger lists as the document holds them.
#include "classes/common/CacheUtil.h"
#include "classes/common/StringUtil.h"
#include "classes/flights/booking/OrderInfo.h"
#include "classes/flights/booking/SpecialPassengerApply.h"

void OrderInfo::buyAddedService() {
    const bool roundTrip = flightType == 1;
    Passenger::List copies;
    if (firstPassengers)
        for (const auto& p : *firstPassengers) {
            // Products are rebuilt from nothing, so a second attempt never doubles them.
            p->XProd.reset();
            p->insurances.reset();
            auto copy = std::make_shared<Passenger>();
            copy->copyBasePassenger(*p);
            copies.push_back(std::move(copy));
        }
    if (roundTrip) secondPassengers = copies;
    resvNumBag(buyFirstBagCount);
    if (roundTrip) resvSecondNumBag(buySecondBagCount);
    if (!firstPassengers) return;
    for (std::size_t i = 0; i < firstPassengers->size(); ++i) {
        const auto& P = (*firstPassengers)[i];
        const Passenger::Ptr R = roundTrip ? (*secondPassengers)[i] : nullptr;
        if (isDomesticOrder) {
            if (!P->isCancelFirstInsurance) reserveFirstAccIns(P);
            if (roundTrip && !P->isCancelSecondInsurance) reserveSecondAccIns(R);
        } else if (isIfJWIns() && !P->isCancelFirstInsurance) {
            const auto offer = getJWIns(P->type);
            if (roundTrip && offer && offer->jWInsuranceType == 1) reserveJWIns(R);
            else reserveJWIns(P);
        }
        if (roundTrip) {
            if (P->isBuySecondCheckIn) reserveSecondOnlineCheckIn(R);
            if (P->isBuyFirstCheckIn) reserveFirstOnlineCheckIn(P);
            buyFirstSuperSeatPackage(P);
            buySecondSuperSeatPackage(R);
            reserveOverBaggage(P, P->buyFirstOverBaggage);
            reserveOverBaggage(R, P->buySecondOverBaggage);
        } else {
            if (P->isBuyFirstCheckIn) reserveFirstOnlineCheckIn(P);
            buyFirstSuperSeatPackage(P);
            reserveOverBaggage(P, P->buyFirstOverBaggage);
        }
    }
}

void OrderInfo::resvNumBagOn(const std::optional<Passenger::List>& list, int count, int slot) {
    if (count <= 0 || !list) return;
    int counter = 1;
    for (const auto& p : *list) {
        if (p->type != 3) {
            reserveNumBag(p, slot);
            ++counter;
        }
        if (counter > count) break;
    }
}

void OrderInfo::resvNumBag(int count) { resvNumBagOn(firstPassengers, count, 9); }
void OrderInfo::resvSecondNumBag(int count) { resvNumBagOn(secondPassengers, count, 10); }

nlohmann::json OrderInfo::infoOf(const std::optional<Passenger::List>& list, int type) {
    auto out = nlohmann::json::array();
    if (list)
        for (const auto& p : *list)
            if (p->type == type) out.push_back(p->toJson());
    return out;
}

nlohmann::json OrderInfo::getAdultInfo() const { return infoOf(firstPassengers, 1); }
nlohmann::json OrderInfo::getChildInfo() const { return infoOf(firstPassengers, 2); }
nlohmann::json OrderInfo::getInfantInfo() const { return infoOf(firstPassengers, 3); }
nlohmann::json OrderInfo::getAdultInfoS() const { return infoOf(secondPassengers, 1); }
nlohmann::json OrderInfo::getChildInfoS() const { return infoOf(secondPassengers, 2); }
nlohmann::json OrderInfo::getInfantInfoS() const { return infoOf(secondPassengers, 3); }

nlohmann::json OrderInfo::getSpecialPassenger() const {
    auto out = nlohmann::json::array();
    if (oldPassengers)
        for (const auto& record : *oldPassengers) out.push_back(record->toJson());
    return out;
}

int OrderInfo::getIfPrintFlag() const {
    const auto setting = CacheUtil::getValueByKey("isTravelItineraryOn");
    const bool on = setting && StringUtil::equalsIgnoreCase(StringUtil::trim(*setting), std::string("true"));
    return on && ifPrint ? 0 : 1;
}

std::string OrderInfo::expendFieldForOrder() const {
    if (StringUtil::isEmpty(expendFiled)) return "";
    return orderDisplayVCBack ? expendFiled + ",BACK" : expendFiled;
}
