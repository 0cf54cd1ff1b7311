// The booking rules on the whole booking: fares chosen, passenger mix and order size,
// special-price ticket limits, each passenger's own checks, a phone number, a contact; and the
// two side steps asked before submission.
#include "classes/account/User.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/StringUtil.h"
#include "classes/flights/booking/BookingValidation.h"
#include "classes/flights/booking/FlightHelper.h"
#include "classes/flights/booking/OrderInfo.h"
#include "classes/flights/booking/SpecialPassengerApply.h"

namespace {
using booking::refuse;

// checkReservationRules reads chooseCabin straight after calling this for a missing flight or
// cabin, so it has to leave through refuse and not come back.
[[noreturn]] void orderRulesInvalid() { refuse("010010", "非法参数！"); }
[[noreturn]] void orderRulesSpecialLimit() { refuse("010011", "每个会员号每次限购2张特价舱机票！"); }

// The choice follows the order, not the passenger, so one booking puts all its travellers through
// the same set of rules.
void orderRulesCheckPassenger(const OrderInfo& o, const Passenger& p) {
    const std::string out = o.getFirstFlightDate(), back = o.getSecondFlightDate();
    if (o.isDomesticResv()) p.checkFulfilDomesticReservation(out, back);
    else p.checkFulfilInternationReservation(out, back);
}
} // namespace

// The first broken rule decides the message: order-level rules, first passengers, second
// passengers, then the contact. A refusal leaves through refuse, so the return value is never
// false.
bool OrderInfo::checkReservationInfoInfact() const {
    checkFirstReservationInfoInfact();
    if (secondPassengers)
        for (const auto& p : *secondPassengers) orderRulesCheckPassenger(*this, *p);
    // An order without a booker is checked as a blank one, so a missing contact meets the same
    // rules as an empty contact.
    if (booker) booker->checkBookerRules();
    else Booker().checkBookerRules();
    return true;
}

bool OrderInfo::checkFirstReservationInfoInfact() const {
    checkReservationRules(true);
    // Children or infants without an adult were already refused by checkPassengerNum, so what is
    // left for this line is a booking with nobody counted in it.
    if (adultNum < 1) refuse("01008", "请填写乘机人信息！");
    bool anyPhone = false;
    if (firstPassengers)
        for (const auto& p : *firstPassengers) {
            // One number among the first passengers is enough. Its absence is reported after the
            // loop, so a passenger's own error is shown first.
            anyPhone = anyPhone || !StringUtil::isEmpty(p->telephone);
            orderRulesCheckPassenger(*this, *p);
        }
    if (!anyPhone) refuse("01009", "请至少填写一名乘机人的联系电话，以便发生特殊情况时能及时通知乘机人！");
    return true;
}

bool OrderInfo::checkReservationRules(bool checkPassengerCount) const {
    if (!fromFlight || !fromFlight->chooseCabin) orderRulesInvalid();
    if (checkPassengerCount) checkPassengerNum();
    // Only adults count towards the limit: two in a special-price cabin pass, three are refused.
    // An active cabin lifts the limit on both legs.
    if (!isActiveCabin && fromFlight->chooseCabin->isSpecialPrice() && adultNum > 2) orderRulesSpecialLimit();
    // Type 1 is the trip with a return flight; for other types toFlight is not looked at.
    if (flightType != 1) return true;
    if (!toFlight || !toFlight->chooseCabin) orderRulesInvalid();
    if (isActiveCabin) return true;
    if (toFlight->chooseCabin->isSpecialPrice() && adultNum >= 3) orderRulesSpecialLimit();
    return true;
}

bool OrderInfo::checkPassengerNum() const {
    if (adultNum < 1 && childNum + infantNum > 0) refuse("010012", "请先添加成人，再添加儿童或婴儿。");
    if (!FlightHelper::checkReservationUserNumRule({adultNum, childNum, infantNum}))
        refuse("010013", "一个成人最多允许带一个婴儿加一个儿童或两个儿童!");
    if (isActiveCabin) return true;
    // Twelve travellers of all kinds pass, for example 8 adults and 4 children, and a thirteenth
    // is refused. An active cabin has already returned above.
    if (adultNum + childNum + infantNum >= 13) refuse("010014", "一张订单最多预订12人！");
    return true;
}

bool OrderInfo::isMissBirthday() {
    Passenger::List missing;
    if (firstPassengers)
        for (const auto& p : *firstPassengers)
            if (StringUtil::isEmpty(p->birthday)) missing.push_back(p);
    if (missing.empty()) return false;
    // The list points at the same passengers as the order does, not at copies.
    emptyBirthdayPassengers = std::move(missing);
    return true;
}

bool OrderInfo::isExistOldPassenger() {
    // Declarations of an earlier attempt never travel with an order that has none of its own.
    if (InternationalUtil::userLanguageforHttp() != "zh_CN") {
        oldPassengers.reset();
        return false;
    }
    std::vector<std::shared_ptr<SpecialPassengerApply>> records;
    const std::string custId = User::sharedInstance()->custId();
    if (firstPassengers)
        for (const auto& p : *firstPassengers) {
            if (!p->isOld) continue;
            auto r = std::make_shared<SpecialPassengerApply>();
            r->userName = isDomesticOrder ? p->name : p->personalName + "·" + p->familyName;
            r->custId = custId;
            r->cardType = p->cardType;
            r->sex = p->gender;
            r->cardCode = p->cardNo;
            r->phoneNum = p->telephone;
            // Agreement starts as not given, since the records are built afresh on each call.
            r->iagree = false;
            r->userAge = std::to_string(p->age);
            // A missing flight leaves its fields as the record was constructed instead of failing.
            if (fromFlight) {
                r->startCity = fromFlight->fromCity;
                r->endCity = fromFlight->toCity;
                r->flyTime = fromFlight->date;
                r->flyNum = fromFlight->NO0;
                r->flyType = std::to_string(fromFlight->resvType);
            }
            if (flightType == 1) {
                r->isWF = true;
                if (toFlight) {
                    r->retStartCity = toFlight->fromCity;
                    r->retEndCity = toFlight->toCity;
                    r->retFlyTime = toFlight->takeoffTime;
                    r->retFlyNum = toFlight->NO0;
                    r->retFlyType = std::to_string(toFlight->resvType);
                }
            }
            records.push_back(std::move(r));
        }
    if (records.empty()) {
        oldPassengers.reset();
        return false;
    }
    oldPassengers = std::move(records);
    return true;
}
