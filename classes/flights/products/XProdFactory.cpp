/*
 * Turns the XProdQueryDTORes part of a reply into offers filed by slot, and writes the
 * compulsory-insurance flags and automatic check-in onto the booking state passed in. Each helper
 * reads one list of one leg and returns before storing when that list is empty or not an array, so
 * the slot's getter answers null. Bags, check-in and baggage have a slot per leg, so their order
 * of reading does not matter. Insurance other than style 1 shares its slots between the legs, so
 * there the second list, read last, wins.
 */
#include "classes/flights/products/XProdFactory.h"

#include "classes/common/InternationalUtil.h"
#include "classes/common/StringUtil.h"
#include "classes/flights/booking/OrderInfo.h"
#include "platform/foundation/Values.h"

namespace {
using nlohmann::json;
using foundation::values::doubleValue;
using foundation::values::field;
using foundation::values::stringValue;

// A list that can be read: an array with at least one element.
const json* xprodList(const json& dto, const char* key) {
    // The pointer refers into the reply and is not a copy, so it is good only while the reply
    // lives.
    const auto& list = field(dto, key);
    return list.is_array() && !list.empty() ? &list : nullptr;
}

std::string xprodText(const json& element, const char* key) {
    const auto& v = field(element, key);
    return v.is_null() ? std::string() : stringValue(v);
}

void xprodNumBags(SupportService& s, const json& dto, const char* key, int slot) {
    const json* list = xprodList(dto, key);
    if (!list) return;
    // The empty entry holds index 0, so the reply's first bag sits at index 1: two bags give a
    // list of three.
    SupportService::NumBagList bags(1); // the empty entry standing for none
    for (const auto& e : *list)
        bags.push_back({xprodText(e, "subProdId"), xprodText(e, "subProdName"), xprodText(e, "xProdDisplay"),
                        xprodText(e, "subProdPrice")});
    s.putNumBagFee(slot, std::move(bags));
}

void xprodCheckIns(SupportService& s, const json& dto, const char* key, int slot) {
    const json* list = xprodList(dto, key);
    if (!list) return;
    SupportService::CheckInList offers;
    for (const auto& e : *list) {
        auto c = std::make_shared<CheckIn>();
        c->checkInId = xprodText(e, "subProdId");
        c->checkInName = xprodText(e, "subProdDisplay");
        c->subProdPrice = doubleValue(field(e, "subProdPrice"));
        c->subProdTypeId = xprodText(e, "subProdTypeId");
        offers.push_back(std::move(c));
    }
    s.putCheckIn(slot, std::move(offers));
}

void xprodInsurances(SupportService& s, const json& dto, const char* key, int leg) {
    const json* list = xprodList(dto, key);
    if (!list) return;
    for (const auto& e : *list) {
        auto ins = Insurance::initWithJsonStr(e);
        ins->jWInsuranceType = leg;
        // Style 1 goes to the slot equal to its leg, 0 or 1. Another style is placed by its type
        // alone: a type 2 offer in both lists ends as the second list's, marked with leg 1.
        if (ins->insStyle == 1) s.putInsurance(leg, std::move(ins));
        else s.putInsurance(std::move(ins));
    }
}

void xprodBaggage(SupportService& s, const json& dto, const char* key, int route, int slot) {
    const json* list = xprodList(dto, key);
    if (!list) return;
    SupportService::BaggageList choices;
    auto none = std::make_shared<OverBaggageFee>();
    none->overBaggageRoute = route;
    none->weight = "0";
    // Reading the front element is allowed because xprodList refuses an empty list. The no-baggage
    // row borrows its title from the first real choice.
    none->overBaggageTitle = xprodText(list->front(), "overBaggageNotice");
    none->overBaggageDes = localized("xprod_factory_01001", "选择行李额");
    none->chooseOverBaggageDes = localized("xprod_factory_01002", "无行李额");
    none->isCanBuy = false;
    choices.push_back(std::move(none));
    for (const auto& e : *list) {
        auto c = std::make_shared<OverBaggageFee>();
        c->overBaggageRoute = route;
        c->weight = xprodText(e, "baggageWeight");
        c->overBaggageTitle = StringUtil::convertEmpty(field(e, "overBaggageNotice"));
        c->overBaggageDes = StringUtil::convertEmpty(field(e, "selectTitle"));
        c->chooseOverBaggageDes = StringUtil::convertEmpty(field(e, "viewTitle"));
        c->isCanBuy = true;
        // Only an absent id becomes "6"; an id that is present but null goes through xprodText and
        // stays empty.
        c->overBaggageId = e.is_object() && e.contains("overBaggageId") ? xprodText(e, "overBaggageId") : "6";
        choices.push_back(std::move(c));
    }
    s.putOverBaggageFee(slot, std::move(choices));
}
} // namespace

// The result is not null even for a reply without readable lists; isEmpty() is then true, whatever
// cabinNotice holds, since that text is not counted.
std::shared_ptr<SupportService> XProdFactory::setSupportServiceData(const json& reply, OrderInfo& orderInfo) {
    auto s = std::make_shared<SupportService>();
    const auto& dto = field(reply, "XProdQueryDTORes");
    const auto& force = field(dto, "forceBuyAccInsNew");
    // A new object replaces the one on the booking state, so no flag or prompt of an earlier reply
    // lingers.
    auto f = std::make_shared<ForceBuyAccIns>();
    f->isForceBuyAccInsByFirstRoute = StringUtil::javaBooleanToIOSBool(field(force, "forceBuyAccInsByFirstRoute"));
    f->isForceBuyAccInsBySecondRoute = StringUtil::javaBooleanToIOSBool(field(force, "forceBuyAccInsBySecondRoute"));
    f->isForceBuyAccInsByThirdRoute = StringUtil::javaBooleanToIOSBool(field(force, "forceBuyAccInsByThirdRoute"));
    f->firstRoutePromptMsgByForceBuyAccIns = xprodText(force, "firstRoutePromptMsgByForceBuyAccIns");
    f->secondRoutePromptMsgByForceBuyAccIns = xprodText(force, "secondRoutePromptMsgByForceBuyAccIns");
    f->thirdRoutePromptMsgByForceBuyAccIns = xprodText(force, "thirdRoutePromptMsgByForceBuyAccIns");
    orderInfo.forceBuyAccIns = std::move(f);
    orderInfo.autoCheckIn = StringUtil::javaBooleanToIOSBool(field(dto, "autoCheckIn"));
    s->cabinNotice = xprodText(dto, "cabinNotice");
    xprodNumBags(*s, dto, "firstNumBagList", 9);
    xprodNumBags(*s, dto, "secondNumBagList", 10);
    xprodCheckIns(*s, dto, "firstCheckInList", 5);
    xprodCheckIns(*s, dto, "secondCheckInList", 6);
    xprodInsurances(*s, dto, "insList", 0);
    xprodInsurances(*s, dto, "secondInsList", 1);
    // Routes count from 0 but baggage slots from 1: the outbound leg is route 0 in slot 1, the
    // return leg route 1 in slot 2.
    xprodBaggage(*s, dto, "firstOverBaggageList", 0, 1);
    xprodBaggage(*s, dto, "secondOverBaggageList", 1, 2);
    return s;
}
