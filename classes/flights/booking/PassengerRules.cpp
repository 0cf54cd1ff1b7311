// The booking rules for one passenger: identity data complete and plausible, age within its
// type's bounds at the flight dates.
#include "classes/common/StringUtil.h"
#include "classes/flights/booking/BookingValidation.h"
#include "classes/flights/booking/OrderInfo.h"
#include "classes/flights/booking/Passenger.h"

namespace {
using booking::refuse;

// refuse does not return, so a rule that comes back has passed, and the callers need no result
// from it.
void passengerRuleName(const std::string& text) {
    if (StringUtil::isEmpty(text)) refuse("010016", "请输入乘机人姓名！");
}
void passengerRuleBirthday(const std::string& birthday) {
    if (StringUtil::isEmpty(birthday)) refuse("010024", "请填写正确的出生日期！");
}
// The bounds below take this as whole years reached on the date: a result of 11 or less counts as
// under twelve. The birthday goes first, the flight date second.
int passengerYears(const std::string& birthday, const std::string& date) {
    return StringUtil::compareYearDiffer(birthday, date);
}
int passengerDays(const std::string& birthday, const std::string& date) {
    return StringUtil::compareDayDiffer(birthday, date);
}
[[noreturn]] void passengerRuleChildAge() { refuse("010025", "儿童年龄必须大于2周岁（含）小于12周岁！"); }
[[noreturn]] void passengerRuleInfantAge() { refuse("010026", "婴儿年龄必须大于10天小于2周岁！"); }
} // namespace

// Picks the rule set by type; types other than 1, 2 and 3 return true with no rule applied. A
// broken rule leaves through refuse, so false is not returned from here. Both dates are handed on,
// but the domestic rules measure age on flightStr alone.
bool Passenger::checkFulfilDomesticReservation(const std::string& flightStr, const std::string& backFlightStr) const {
    switch (type) {
    case 1:
        return checkFulfilDomesticReservationAdult(flightStr, backFlightStr);
    case 2:
        return checkFulfilDomesticReservationChild(flightStr, backFlightStr);
    case 3:
        return checkFulfilDomesticReservationInfant(flightStr, backFlightStr);
    default:
        return true;
    }
}

// The rules run in order and the first one broken decides the code and text shown: name, document
// type, document number, then age.
bool Passenger::checkFulfilDomesticReservationAdult(const std::string& flightStr, const std::string&) const {
    static const char* const kAdultAge = "成人年龄必须大于12周岁（含）！";
    passengerRuleName(name);
    if (cardType <= 0) refuse("010018", "请选择证件类型！");
    if (cardNo.empty()) refuse("010019", "请填写证件号码！");
    // A type 1 number carries the birth date from its seventh character on. With 18 characters the
    // eight digits are taken as they stand; with 15 the six digits lack the century, so "900307"
    // becomes "19900307". Another length leaves born empty and is refused.
    if (cardType == 1) {
        std::string born;
        if (cardNo.size() == 18) born = cardNo.substr(6, 8);
        else if (cardNo.size() == 15) born = "19" + cardNo.substr(6, 6);
        // A number whose embedded birth date is no date is no identity number.
        if (born.empty() || !StringUtil::verdictDateCriterion(born)) refuse("010021", "请输入正确的身份证号码！");
        if (passengerYears(born, flightStr) <= 11) refuse("010022", kAdultAge);
    }
    // The birthday field counts only while the shared order state asks for it; otherwise an adult
    // may leave it empty.
    if (!OrderInfo::getInstance()->isNeedCheckBirthday) return true;
    passengerRuleBirthday(birthday);
    if (passengerYears(birthday, flightStr) <= 11) refuse("010022", kAdultAge);
    return true;
}

bool Passenger::checkFulfilDomesticReservationChild(const std::string& flightStr, const std::string&) const {
    passengerRuleName(name);
    passengerRuleBirthday(birthday);
    const int years = passengerYears(birthday, flightStr);
    // Both ends are inclusive: 2 and 11 pass, 1 and 12 are refused.
    if (years < 2 || years > 11) passengerRuleChildAge();
    return true;
}

bool Passenger::checkFulfilDomesticReservationInfant(const std::string& flightStr, const std::string&) const {
    passengerRuleName(name);
    passengerRuleBirthday(birthday);
    const int days = passengerDays(birthday, flightStr);
    // Infants are measured in days, as the lower bound is too fine for years: 10 and 730 (twice
    // 365) pass, 9 and 731 are refused.
    if (days < 10 || days > 730) passengerRuleInfantAge();
    return true;
}

// Checks what each type needs first, so a missing name or document is reported before an age
// problem. The two name parts are tested separately but share one code and text.
bool Passenger::checkFulfilInternationReservation(const std::string& flightStr, const std::string& backFlightStr) const {
    passengerRuleName(familyName);
    passengerRuleName(personalName);
    if (gender != "1" && gender != "2") refuse("010028", "请选择乘机人的性别！");
    if (StringUtil::isEmpty(countryOfIssue)) refuse("010029", "请选择正确的证件签发国！");
    if (cardType < 1) refuse("010018", "请选择证件类型！");
    if (cardNo.empty()) refuse("010019", "请填写证件号码！");
    if (StringUtil::isEmpty(cardExpiredDate)) refuse("010030", "请输入正确的证件有效期！");
    switch (type) {
    case 1:
        return checkFulfilInternationReservationAdult(flightStr, backFlightStr);
    case 2:
        return checkFulfilInternationReservationChild(flightStr, backFlightStr);
    case 3:
        return checkFulfilInternationReservationInfant(flightStr, backFlightStr);
    default:
        return true;
    }
}

bool Passenger::checkFulfilInternationReservationAdult(const std::string& flightStr, const std::string&) const {
    // Needed whatever isNeedCheckBirthday says, since no age is read from the document number on
    // this path.
    passengerRuleBirthday(birthday);
    // No upper bound applies here (elderly travellers are declared instead), so the text names none.
    if (passengerYears(birthday, flightStr) <= 11) refuse("010022", "成人年龄必须大于12周岁（含）！");
    return true;
}

bool Passenger::checkFulfilInternationReservationChild(const std::string& flightStr,
                                                       const std::string& backFlightStr) const {
    passengerRuleBirthday(birthday);
    const int out = passengerYears(birthday, flightStr);
    // An empty return date means both bounds are tested on the outbound flight. Otherwise the
    // lower bound is tested on the way out and the upper on the way back: a child aged 11 outbound
    // who is 12 on the return flight is refused.
    const bool fits = backFlightStr.empty() ? out >= 2 && out <= 11
                                            : out >= 2 && passengerYears(birthday, backFlightStr) <= 11;
    if (!fits) passengerRuleChildAge();
    return true;
}

bool Passenger::checkFulfilInternationReservationInfant(const std::string& flightStr,
                                                        const std::string& backFlightStr) const {
    passengerRuleBirthday(birthday);
    const int out = passengerDays(birthday, flightStr);
    // Same split as for children, in days: 725 days outbound passes alone, but with a return
    // flight ten days later the count is 735 and the infant is refused.
    const bool fits = backFlightStr.empty() ? out >= 10 && out <= 730
                                            : out >= 10 && passengerDays(birthday, backFlightStr) <= 730;
    if (!fits) passengerRuleInfantAge();
    return true;
}
