/*
 * Builds travellers from saved entries, compares and labels them, holds the products attached to
 * them and writes them and the booking contact as JSON. Data enters through initWithFrequentFlyer
 * or the copy methods, gains insurances and extra products through the add methods, and leaves
 * through toJson. Whether the booking is domestic decides how a person is recognised and labelled;
 * the overloads without that flag read it from the shared OrderInfo at call time, so their answer
 * follows that state. An empty name is itself a signal: labels and JSON then fall back to the
 * Latin names.
 */
#include "classes/flights/booking/Passenger.h"

#include <algorithm>

#include "classes/common/EncryptString.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/SharedInstance.h"
#include "classes/common/StringUtil.h"
#include "classes/flights/booking/BookingValidation.h"
#include "classes/flights/booking/OrderInfo.h"
#include "classes/passengers/FrequentFlyer.h"
#include "platform/foundation/Values.h"

namespace {
SharedInstance<Booker> passengerBookerHolder;

bool passengerEqual(const std::string& a, const std::string& b) { return StringUtil::equalsIgnoreCase(a, b); }

// "yyyyMMdd" with its dashes; any other text unchanged.
std::string passengerDashed(const std::string& text) {
    // Length is the only test: "20150203" becomes "2015-02-03", while a ten-character date that
    // already has dashes passes through. Calendar validity is left to coverDateStrFromat.
    if (text.size() != 8) return text;
    return text.substr(0, 4) + "-" + text.substr(4, 2) + "-" + text.substr(6, 2);
}
} // namespace

void Passenger::copyBasePassenger(const Passenger& other) {
    name = other.name;
    birthday = other.birthday;
    cardNo = other.cardNo;
    cardType = other.cardType;
    telephone = other.telephone;
    familyName = other.familyName;
    personalName = other.personalName;
    gender = other.gender;
    countryOfIssue = other.countryOfIssue;
    cardExpiredDate = other.cardExpiredDate;
    country = other.country;
    type = other.type;
    isFromNet = other.isFromNet;
    userCustId = other.userCustId;
    isOld = other.isOld;
    age = other.age;
    auditStatus = other.auditStatus;
    auditStatusDisplay = other.auditStatusDisplay;
}

// The vectors are copied but their elements are shared pointers: both passengers refer to the same
// product objects, while a later add or remove changes one list alone. The per-leg choices and
// specialPassengerTag are not carried over.
void Passenger::copyPassenger(const Passenger& other) {
    copyBasePassenger(other);
    insurances = other.insurances;
    XProd = other.XProd;
}

std::optional<std::string> Passenger::getPassengerTypeLabel() const {
    switch (type) {
    case 1:
        return localized("trip_flights_controller_normal_order_InternationalVC_01001", "成人");
    case 2:
        return localized("trip_flights_controller_normal_order_InternationalVC_01002", "儿童");
    case 3:
        return localized("trip_flights_controller_normal_order_InternationalVC_01003", "婴儿");
    default:
        // Includes 0, the value of a passenger whose type was never set.
        return std::nullopt;
    }
}

std::string Passenger::getNameLabel() const {
    if (!StringUtil::isEmpty(name)) return name;
    // The separating space is always added, so with both Latin names empty the label is not an
    // empty string.
    return StringUtil::convertEmpty(personalName) + " " + StringUtil::convertEmpty(familyName);
}

std::string Passenger::getCardNoLabel() const { return getCardNoLabel(OrderInfo::getInstance()->isDomesticOrder); }

std::string Passenger::getCardNoLabel(bool domesticBooking) const {
    if ((type == 2 || type == 3) && domesticBooking) return passengerDashed(StringUtil::convertEmpty(birthday));
    return EncryptString::encryptCardNo(cardType, cardNo);
}

// Null entries in the list are passed over, because isSamePassenger answers false for them.
int Passenger::getPassengerIndex(const List& list) const {
    return getPassengerIndex(list, OrderInfo::getInstance()->isDomesticOrder);
}

int Passenger::getPassengerIndex(const List& list, bool domesticBooking) const {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (isSamePassenger(list[i].get(), domesticBooking)) return static_cast<int>(i);
    return -1;
}

bool Passenger::isSamePassenger(const Passenger* other) const {
    return isSamePassenger(other, OrderInfo::getInstance()->isDomesticOrder);
}

bool Passenger::isSamePassenger(const Passenger* other, bool domesticBooking) const {
    if (!other) return false;
    if (domesticBooking) {
        // The rule is picked by this passenger's type; the other's type is not compared.
        if (type == 1)
            return cardType == other->cardType && passengerEqual(cardNo, other->cardNo) && passengerEqual(name, other->name);
        // Birth dates are compared as stored text, so both sides must use the same form:
        // "20150203" does not match "2015-02-03".
        return passengerEqual(name, other->name) && passengerEqual(birthday, other->birthday);
    }
    return cardType == other->cardType && passengerEqual(cardNo, other->cardNo) && passengerEqual(country, other->country) &&
           passengerEqual(familyName, other->familyName) && passengerEqual(personalName, other->personalName);
}

// Id and add-info together form the key, so one xprodId may appear several times with different
// add-info. Null is refused up front, which lets the loops over this list dereference its entries
// unchecked.
void Passenger::addXProd(std::shared_ptr<ExtraProduct> product) {
    if (!product) return;
    if (!XProd) XProd.emplace();
    for (const auto& held : *XProd)
        if (held->xprodId == product->xprodId && held->addInfo == product->addInfo) return;
    XProd->push_back(std::move(product));
}

bool Passenger::removeXProd(const std::shared_ptr<ExtraProduct>& product) {
    // Matches by pointer, not by id: an equal product held in a different object stays. The result
    // is true even when nothing was removed.
    if (XProd) std::erase(*XProd, product);
    return true;
}

bool Passenger::clearXProd() {
    // Returns the list to unset, whereas the removals by pointer or id can leave it set but empty.
    XProd.reset();
    return true;
}

bool Passenger::clearXProd(int xprodId) {
    // Drops each product with this id, whatever its add-info.
    if (XProd) std::erase_if(*XProd, [xprodId](const auto& p) { return p->xprodId == xprodId; });
    return true;
}

bool Passenger::addInsurance(std::shared_ptr<Insurance> insurance) {
    if (!insurance) return false;
    if (!insurances) insurances.emplace();
    // The product id alone is the key here, so a passenger gets at most one insurance per insurId
    // through this method.
    for (const auto& held : *insurances)
        if (held->insurId == insurance->insurId) return false;
    insurances->push_back(std::move(insurance));
    return true;
}

bool Passenger::removeInsurance(const std::shared_ptr<Insurance>& insurance) {
    if (insurances) std::erase(*insurances, insurance);
    return true;
}

std::optional<std::string> Passenger::coverDateStrFromat(const std::string& text) {
    if (text.size() != 8) return text;
    if (!StringUtil::verdictDateCriterion(text)) return std::nullopt;
    return passengerDashed(text);
}

nlohmann::json Passenger::toJson() const {
    using nlohmann::json;
    auto text = [](const std::string& value) { return StringUtil::convertEmpty(value); };
    // Explicit arrays make a passenger without products send [] for both lists; a default json
    // value would go out as null.
    json insuranceInfo = json::array(), xprodInfo = json::array();
    if (insurances)
        for (const auto& ins : *insurances) insuranceInfo.push_back(ins->toJson());
    if (XProd)
        for (const auto& product : *XProd) xprodInfo.push_back(product->toJson());
    // The expiry date goes through the date check, and eight characters that are no date are sent
    // as an empty text. The birth date is only reshaped by length. The passenger's type is not
    // written.
    json out = {{"cardTypeId", std::to_string(cardType)},
                {"cardNo", text(cardNo)},
                {"passportExpireDate", text(coverDateStrFromat(cardExpiredDate).value_or(""))},
                {"countryOfIssue", text(countryOfIssue)},
                {"nationality", text(country)},
                {"gender", text(gender)},
                {"birthdate", text(passengerDashed(birthday))},
                {"phoneNo", text(telephone)},
                {"age", std::to_string(age)},
                {"insuranceInfo", std::move(insuranceInfo)},
                {"xprodInfo", std::move(xprodInfo)},
                {"tktCrewType", "0"}};
    // A full name travels whole under "familyName", and "personalName" is then absent from the
    // object rather than empty.
    if (!StringUtil::isEmpty(name)) {
        out["familyName"] = text(name);
    } else {
        out["familyName"] = text(familyName);
        out["personalName"] = text(personalName);
    }
    return out;
}

std::shared_ptr<Booker> Booker::getInstance() { return passengerBookerHolder.get(); }

bool Booker::checkBookerRules() const {
    // Only workTel satisfies the phone rule; a filled mobile or personalTel does not replace it.
    if (StringUtil::isEmpty(name) || StringUtil::isEmpty(workTel))
        booking::refuse("01005", "请填写联系人姓名与联系电话！", "Booker: checkBookerRules:");
    return true;
}

nlohmann::json Booker::toJson() const {
    auto text = [](const std::string& value) { return StringUtil::convertEmpty(value); };
    return {{"linkmanName", text(name)},       {"linkmanWorkTel", text(workTel)}, {"linkmanPrivateTel", text(personalTel)},
            {"linkmanMobile", text(mobile)},   {"linkmanEmail", text(email)},     {"linkmanAddr", text(address)},
            {"linkmanZip", text(postCode)}};
}

Passenger::Ptr Passenger::initWithFrequentFlyer(const FrequentFlyer& f) {
    auto p = std::make_shared<Passenger>();
    // Fields the saved entry lacks become empty texts, so the passenger never holds an unset
    // identity value.
    auto text = [](const FrequentFlyer::Text& t) { return t.value_or(""); };
    p->isOld = f.isOld;
    p->age = f.age;
    p->auditStatus = text(f.auditStatus);
    p->auditStatusDisplay = text(f.auditStatusDisplay);
    p->userCustId = text(f.userCustId);
    p->type = f.type;
    p->gender = std::to_string(f.gender);
    // Each branch fills one name form only. The domestic one leaves the Latin names empty, the
    // other leaves name empty, which is what steers getNameLabel and toJson. For a domestic child,
    // cardType stays 0 and cardNo empty.
    if (f.isDomesticRoute) {
        p->name = text(f.nameCN);
        p->telephone = text(f.tel);
        // A domestic child or infant travels on its birth date, without a document.
        if (p->type == 1) {
            p->cardType = foundation::values::intValue(text(f.cardType1));
            p->cardNo = text(f.cardNo1);
        }
    } else {
        p->familyName = text(f.familyNameEN);
        p->personalName = text(f.personalNameEN);
        p->countryOfIssue = text(f.countryOfIssue2);
        p->cardExpiredDate = text(f.passportExpireDate2);
        p->country = text(f.nationality);
        p->cardType = foundation::values::intValue(text(f.cardType2));
        p->cardNo = text(f.cardNo2);
        p->telephone = text(f.tel);
    }
    p->birthday = text(f.birthdate);
    p->isFromNet = f.isFromNet;
    return p;
}
