/*
 * Copies the host's refund breakdown into text fields and works out the deduction to show. Amounts
 * stay texts until the deduction is asked for; only then are two of them parsed into whole cents,
 * added and formatted, so no floating point is involved.
 */
#include "classes/flights/orders/AirRefundOrder.h"

#include <cctype>
#include <cstdio>
#include <utility>

#include "classes/flights/orders/OrderFields.h"

// The member's name doubles as the reply key, so renaming a member also changes which key is read.
#define AIRREFUND_FIELD(name) {&AirRefundOrder::name, #name}

namespace {
// The leading decimal number of a text in hundredths, rounded half away from zero at the third
// decimal; 0 when the text has none.
long long airRefundCents(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long whole = 0;
    bool digits = false;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        // Stops growing once 11 zeros' worth is reached, keeping the value below 10^12 so that the
        // multiplication by 100 cannot overflow; later digits are only stepped over.
        if (whole < 100000000000LL) whole = whole * 10 + (text[i] - '0');
        digits = true;
    }
    int fraction[3] = {0, 0, 0};
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (int n = 0; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i, ++n) {
            if (n < 3) fraction[n] = text[i] - '0';
            digits = true;
        }
    }
    // Texts such as "-", "." or "abc" end here.
    if (!digits) return 0;
    // Rounds the magnitude before the sign is applied: "12.345" gives 1200 + 30 + 4 + 1 = 1235,
    // and "-12.345" gives -1235.
    long long cents = whole * 100 + fraction[0] * 10 + fraction[1] + (fraction[2] >= 5 ? 1 : 0);
    return negative ? -cents : cents;
}
} // namespace

AirRefundOrder AirRefundOrder::initAirRefundOrderWithDic(const nlohmann::json& dic) {
    static const std::pair<std::string AirRefundOrder::*, const char*> texts[] = {
        AIRREFUND_FIELD(allRetMoney),   AIRREFUND_FIELD(retTktMoney),      AIRREFUND_FIELD(retPortMoney),
        AIRREFUND_FIELD(retFuelMoney),  AIRREFUND_FIELD(retInsMoney),      AIRREFUND_FIELD(retXFee),
        AIRREFUND_FIELD(retOtherFy),    AIRREFUND_FIELD(returnFy),         AIRREFUND_FIELD(retTktFy),
        AIRREFUND_FIELD(qxxFy),         AIRREFUND_FIELD(notRefundOtherFy), AIRREFUND_FIELD(retRealMoney),
        AIRREFUND_FIELD(payGateFy),     AIRREFUND_FIELD(payGateFyRate),    AIRREFUND_FIELD(retNetMoney),
        AIRREFUND_FIELD(moneyClassCode), AIRREFUND_FIELD(nowDate),         AIRREFUND_FIELD(moneyCodeDisplay)};
    AirRefundOrder r;
    for (const auto& [member, key] : texts) r.*member = orderfields::text(dic, key);
    r.moneyClassId = orderfields::integer(dic, "moneyClassId");
    return r;
}

std::string AirRefundOrder::deductionText() const {
    long long cents = airRefundCents(returnFy) + airRefundCents(payGateFy);
    const bool negative = cents < 0;
    // The sign is written separately because integer division would lose it: -5 cents has 0 whole
    // units, yet must read "-0.05".
    if (negative) cents = -cents;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s%lld.%02lld", negative ? "-" : "", cents / 100, cents % 100);
    return buf;
}

#undef AIRREFUND_FIELD
