/*
 * Turns host values into the texts, codes and flags of a fare watch, and hours codes back into the
 * host's text. The setters write straight into the record's public fields and check little, so an
 * absent input mostly stays absent.
 */
#include "classes/flights/watch/Bespeak.h"

#include "classes/common/InternationalUtil.h"
#include "classes/common/StringUtil.h"
#include "platform/foundation/Values.h"

Bespeak::Text Bespeak::madeText(const nlohmann::json& value) {
    if (value.is_null()) return std::nullopt;
    return foundation::values::stringValue(value);
}

Bespeak::Text Bespeak::showDay(const Text& day) {
    if (!day) return std::nullopt;
    // A day too short to hold month and day cannot be cut: it is shown as received.
    if (day->size() < 10) return day;
    // In "2024-12-25" the month "12" starts at 5 and the day "25" at 8; the length check above
    // keeps both cuts inside the text.
    const std::string month = day->substr(5, 2), date = day->substr(8, 2);
    if (InternationalUtil::userLanguageforHttp() == "zh_CN") return month + "月" + date + "日";
    return month + "-" + date;
}

void Bespeak::setAllTimeWithSetEarliestTime(const Text& earliest, const Text& latest) {
    earliestTime = earliest;
    latstTime = latest;
    earliestTimeShow = showDay(earliest);
    latstTimeShow = showDay(latest);
}

// Only the two codes are stored; the city names stay as they were.
void Bespeak::setCityNameAndCodeWithStartApTC(const Text& start, const Text& arrive) {
    startApTC = start;
    arriveApTC = arrive;
}

// The text is normalised on a round trip: "0901-2100" becomes "1", which getTimeIntervalStr gives
// back as "0900-2100".
void Bespeak::setTimeIntervalByInterval(const Text& interval) {
    const std::string v = interval.value_or("");
    if (v == "0901-2100" || v == "0900-2100")
        timeInterval = "1";
    else if (v == "2101-0900" || v == "2100-0900")
        timeInterval = "2";
    else
        timeInterval = "3";
}

std::string Bespeak::getTimeIntervalStr(const Text& code) {
    if (code == "1") return "0900-2100";
    if (code == "2") return "2100-0900";
    return "";
}

void Bespeak::setInformWay(const nlohmann::json& list) {
    if (!list.is_array()) return;
    for (const auto& entry : list) {
        if (!entry.is_object()) continue;
        const auto type = madeText(foundation::values::field(entry, "INFORM_TYPE"));
        initInformWayWithType(type.value_or(""), madeText(foundation::values::field(entry, "INFROM_ACCOUNT")));
    }
}

// A type not listed here changes nothing, and a second entry of the same type replaces the first
// account. No flag is ever set back.
void Bespeak::initInformWayWithType(const std::string& type, const Text& account) {
    if (type == "1") {
        isMessage = "1";
        mobile = account;
    } else if (type == "2") {
        isMail = "1";
        email = account;
    } else if (type == "4") {
        isMicroMessage = "1";
        microMessage = account;
    } else if (type == "5") {
        isProgram = "1";
        // The host puts a two-character prefix before the account; a shorter one holds none.
        deviceId = account && account->size() >= 2 ? Text(account->substr(2)) : Text(std::string());
    }
}

// "850" is kept as it is, while "10000" becomes "9999".
void Bespeak::setPrice(const Text& price) {
    const std::string text = price.value_or("");
    const long long value = foundation::values::longLongValue(text);
    if (StringUtil::isEmpty(text) || value == 0 || value > 9999)
        topPrice = "9999";
    else
        topPrice = text;
}
