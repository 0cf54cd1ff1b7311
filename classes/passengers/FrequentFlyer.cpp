/*
 * Converts saved passengers between the host's JSON, booking's order passenger and the archived
 * dictionary, and decides when two records mean the same person. One helper lists the text fields
 * with their keys, and parsing, encoding and decoding go through it, so a text added there reaches
 * all three. Comparison follows the form of the argument, domestic or international, and
 * likenessKey() must use the same fields as isEqual() in each form.
 */
#include "classes/passengers/FrequentFlyer.h"

#include <functional>

#include "classes/common/StringUtil.h"
#include "classes/passengers/PassengerText.h"
#include "platform/foundation/Values.h"

namespace {
using foundation::Value;
using foundation::values::field;
using foundation::values::stringValue;
using Text = FrequentFlyer::Text;


bool frequentFlyerBlank(const Text& t) { return !t || t->empty(); }

// Case-insensitive, and an absent or empty text matches only an absent or empty one.
bool frequentFlyerSame(const Text& argument, const Text& receiver) {
    if (frequentFlyerBlank(argument) || frequentFlyerBlank(receiver))
        return frequentFlyerBlank(argument) && frequentFlyerBlank(receiver);
    return StringUtil::lowercase(*argument) == StringUtil::lowercase(*receiver);
}

std::size_t frequentFlyerHash(const Text& t) { return t ? std::hash<std::string>{}(*t) : 0; }

// The birth date an identity card number carries (characters 7 to 12 or 7 to 14).
std::string frequentFlyerBirthFromCard(const Text& cardNo) {
    const std::string no = cardNo.value_or(std::string());
    std::string digits;
    // A 15-character number has a two-digit year, so 800101 becomes 19800101; an 18-character one
    // already has all eight digits. Any other length leaves the digits empty.
    if (no.size() == 15) digits = "19" + no.substr(6, 6);
    else if (no.size() == 18) digits = no.substr(6, 8);
    return StringUtil::getYYYYMMDDDateStringHengXian(digits);
}

// The text fields with their archive keys, in declared order.
template <class Record, class Fn>
void frequentFlyerEachText(Record& r, Fn fn) {
    // These names serve as both JSON keys and archive keys, so renaming one stops saved files from
    // giving that text back.
    fn("userCustId", r.userCustId);
    fn("usersIdFk", r.usersIdFk);
    fn("nameCN", r.nameCN);
    fn("familyNameEN", r.familyNameEN);
    fn("personalNameEN", r.personalNameEN);
    fn("nationality", r.nationality);
    fn("birthdate", r.birthdate);
    fn("tel", r.tel);
    fn("cardNo1", r.cardNo1);
    fn("cardType1", r.cardType1);
    fn("passportExpireDate1", r.passportExpireDate1);
    fn("countryOfIssue1", r.countryOfIssue1);
    fn("cardNo2", r.cardNo2);
    fn("cardType2", r.cardType2);
    fn("passportExpireDate2", r.passportExpireDate2);
    fn("countryOfIssue2", r.countryOfIssue2);
    fn("auditStatus", r.auditStatus);
    fn("auditStatusDisplay", r.auditStatusDisplay);
}
} // namespace

std::optional<FrequentFlyer> FrequentFlyer::initWithDic(const nlohmann::json& dic) {
    if (!dic.is_object()) return std::nullopt;
    FrequentFlyer f;
    // Every text comes over under its own name; the birth date is settled below.
    frequentFlyerEachText(f, [&](const char* key, Text& slot) { slot = passengerText(dic, key); });
    f.gender = foundation::values::intValue(field(dic, "gender"));
    f.isOld = foundation::values::boolValue(field(dic, "isOld"));
    f.age = foundation::values::intValue(field(dic, "age"));
    // Types 2 and 3 are kept; a missing or other passenger type becomes 1.
    f.type = 1;
    if (dic.contains("passengerType")) {
        const int t = foundation::values::intValue(field(dic, "passengerType"));
        f.type = (t == 2 || t == 3) ? t : 1;
    }
    // A missing birth date is taken from the first document when its type is 1, the type whose
    // number is read for a date; with other types it stays absent rather than empty.
    if (StringUtil::isEmpty(field(dic, "birthdate"))) {
        f.birthdate = std::nullopt;
        if (foundation::values::intValue(f.cardType1.value_or(std::string())) == 1)
            f.birthdate = frequentFlyerBirthFromCard(f.cardNo1);
    }
    return f;
}

FrequentFlyer FrequentFlyer::initWithPassenger(const PassengerFields& p, bool isDomesticRoute) {
    FrequentFlyer f;
    f.isDomesticRoute = isDomesticRoute;
    f.isFromNet = p.isFromNet;
    f.type = p.type;
    f.gender = foundation::values::intValue(p.gender.value_or(std::string()));
    f.birthdate = p.birthday;
    f.tel = p.telephone;
    // A domestic document goes to the first card slot and an international one to the second.
    // isEqual() and isEmpty() read the slot that belongs to the form, so the two must stay in
    // step.
    if (isDomesticRoute) {
        f.nameCN = p.name;
        f.cardType1 = std::to_string(p.cardType);
        f.cardNo1 = p.cardNo;
    } else {
        f.familyNameEN = p.familyName;
        f.personalNameEN = p.personalName;
        f.countryOfIssue2 = p.countryOfIssue;
        f.cardType2 = std::to_string(p.cardType);
        f.cardNo2 = p.cardNo;
        f.passportExpireDate2 = p.cardExpiredDate;
        f.nationality = p.country;
    }
    f.isOld = p.isOld;
    f.age = p.age;
    f.auditStatus = p.auditStatus;
    f.auditStatusDisplay = p.auditStatusDisplay;
    f.userCustId = p.userCustId;
    return f;
}

bool FrequentFlyer::isEqual(const FrequentFlyer& o) const {
    // The receiver's own form is not looked at, so the result can change when the two records are
    // swapped: a domestic argument of type 1 is matched by document and name, one of type 2 by
    // name and birth date.
    if (o.isDomesticRoute) {
        if (o.type == 1)
            return frequentFlyerSame(o.cardType1, cardType1) && frequentFlyerSame(o.cardNo1, cardNo1) &&
                   frequentFlyerSame(o.nameCN, nameCN);
        return frequentFlyerSame(o.nameCN, nameCN) && frequentFlyerSame(o.birthdate, birthdate);
    }
    return frequentFlyerSame(o.cardType2, cardType2) && frequentFlyerSame(o.cardNo2, cardNo2) &&
           frequentFlyerSame(o.nationality, nationality) && frequentFlyerSame(o.familyNameEN, familyNameEN) &&
           frequentFlyerSame(o.personalNameEN, personalNameEN);
}

// The receiver gives the values, the argument only the choice of fields.
std::string FrequentFlyer::likenessKey(const FrequentFlyer& argument) const {
    // Each field blank, or its lower-cased text with its length, so no two lists of fields
    // read alike.
    std::string key;
    const auto add = [&key](const Text& t) {
        if (frequentFlyerBlank(t)) {
            key += '-';
            return;
        }
        // The length in front marks where a text ends: AB then C gives 2:ab1:c, while A then BC
        // gives 1:a2:bc.
        const std::string lower = StringUtil::lowercase(*t);
        key += std::to_string(lower.size());
        key += ':';
        key += lower;
    };
    if (argument.isDomesticRoute) {
        if (argument.type == 1) {
            // The leading letter keeps the three forms apart, so a key built for one form cannot
            // equal a key built for another.
            key = "c";
            add(cardType1), add(cardNo1), add(nameCN);
        } else {
            key = "b";
            add(nameCN), add(birthdate);
        }
    } else {
        key = "i";
        add(cardType2), add(cardNo2), add(nationality), add(familyNameEN), add(personalNameEN);
    }
    return key;
}

// Texts are hashed as they stand, so LI and li compare equal yet normally hash apart. XOR ignores
// which field a text is in: swapping family and personal name gives the same hash.
std::size_t FrequentFlyer::hash() const {
    if (isDomesticRoute) return frequentFlyerHash(nameCN) ^ frequentFlyerHash(cardNo1) ^ frequentFlyerHash(cardType1);
    return frequentFlyerHash(familyNameEN) ^ frequentFlyerHash(personalNameEN) ^ frequentFlyerHash(cardNo2) ^
           frequentFlyerHash(cardType2) ^ frequentFlyerHash(nationality);
}

bool FrequentFlyer::isEmpty(const FrequentFlyer* r) {
    if (!r) return true;
    if (r->isDomesticRoute)
        return !(r->type == 1 && r->cardType1 && r->cardNo1 && r->birthdate && r->nameCN && r->tel);
    return !(r->type != 0 && r->gender != 0 && r->familyNameEN && r->personalNameEN && r->countryOfIssue2 &&
             r->passportExpireDate2 && r->nationality && r->cardType2 && r->cardNo2 && r->tel && r->birthdate);
}

Value FrequentFlyer::encode() const {
    Value::Dictionary d;
    frequentFlyerEachText(*this, [&](const char* key, const Text& t) {
        // An absent text gets no key, so decode() brings it back absent, while an empty one is
        // saved and comes back empty.
        if (t) d[key] = Value(*t);
    });
    d["gender"] = Value(static_cast<int>(gender));
    d["isDomesticRoute"] = Value(isDomesticRoute);
    d["isFromNet"] = Value(isFromNet);
    d["type"] = Value(static_cast<int>(type));
    d["isOld"] = Value(isOld);
    d["age"] = Value(static_cast<int>(age));
    return Value(std::move(d));
}

// A key that is missing or holds another kind of value leaves the default: no text, 0 or false.
FrequentFlyer FrequentFlyer::decode(const Value& a) {
    FrequentFlyer f;
    frequentFlyerEachText(f, [&](const char* key, Text& t) {
        if (const auto* s = a[key].text()) t = *s;
    });
    auto integer = [&](const char* key) {
        const auto* i = a[key].integer();
        return i ? static_cast<std::int32_t>(*i) : 0;
    };
    auto flag = [&](const char* key) {
        const auto* b = a[key].boolean();
        return b && *b;
    };
    f.gender = integer("gender");
    f.isDomesticRoute = flag("isDomesticRoute");
    f.isFromNet = flag("isFromNet");
    f.type = integer("type");
    f.isOld = flag("isOld");
    f.age = integer("age");
    return f;
}
