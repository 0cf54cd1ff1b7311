/*
 * Builds an order record from a reply dictionary through four tables that pair a member with its
 * key, one table for each way of reading a value. Four loops walk the tables and fill the record;
 * the notice keys and the tickets, which are lists, are read on their own afterwards. The text pwd
 * opens the sealed members and is handed on to each ticket. A member in no table and not read
 * separately keeps its default, as the payment hand-off fields do.
 */
#include "classes/flights/orders/AirOrder.h"

#include <utility>

#include "classes/flights/orders/OrderFields.h"
#include "platform/foundation/Values.h"

// The member's name doubles as the reply's key, so AIRORDER_FIELD(orderNo) gives
// &AirOrder::orderNo and "orderNo". Renaming a member therefore changes which key is read, and a
// spelling such as canCanCel has to match the reply.
#define AIRORDER_FIELD(name) {&AirOrder::name, #name}

AirOrder AirOrder::initAirOrderWithDic(const nlohmann::json& dic, const std::string& pwd) {
    // The tables hold no reply data, so one static copy serves all calls. The member's type is
    // part of each table's type: an int member listed among the texts does not compile.
    static const std::pair<std::string AirOrder::*, const char*> texts[] = {
        AIRORDER_FIELD(checkInNum), AIRORDER_FIELD(companyName), AIRORDER_FIELD(exchangeRate),
        AIRORDER_FIELD(firstDestInfo), AIRORDER_FIELD(firstDestTime), AIRORDER_FIELD(firstFlightLabel),
        AIRORDER_FIELD(firstFlightNo), AIRORDER_FIELD(firstOrderMoney), AIRORDER_FIELD(firstOrderMoneyDisplay),
        AIRORDER_FIELD(firstOriInfo), AIRORDER_FIELD(firstOriginAirportCode), AIRORDER_FIELD(firstTakeOffTime),
        AIRORDER_FIELD(firstUnPaySubOrderNo), AIRORDER_FIELD(moneyClassCode), AIRORDER_FIELD(orderDate),
        AIRORDER_FIELD(orderMoney), AIRORDER_FIELD(orderMoneyDisplay), AIRORDER_FIELD(orderStatusDescript),
        AIRORDER_FIELD(payDate), AIRORDER_FIELD(secondDestInfo), AIRORDER_FIELD(secondDestTime),
        AIRORDER_FIELD(secondFlightNo), AIRORDER_FIELD(secondOriInfo), AIRORDER_FIELD(secondTakeOffTime),
        AIRORDER_FIELD(secondFlightLabel), AIRORDER_FIELD(secondOrderMoney), AIRORDER_FIELD(secondOrderMoneyDisplay),
        AIRORDER_FIELD(serviceNotice), AIRORDER_FIELD(tbOrderMoney), AIRORDER_FIELD(firstFlightDateDisplay),
        AIRORDER_FIELD(firstFlightWeekDisplay), AIRORDER_FIELD(secondFlightDateDisplay),
        AIRORDER_FIELD(secondFlightWeekDisplay), AIRORDER_FIELD(originDestCity),
        AIRORDER_FIELD(xprodNoPayMoneyDisplay),
    };
    // An entry moved from here to the texts table would no longer be deciphered.
    static const std::pair<std::string AirOrder::*, const char*> sealed[] = {
        AIRORDER_FIELD(linkmanName), AIRORDER_FIELD(orderNo), AIRORDER_FIELD(workTel)};
    static const std::pair<int AirOrder::*, const char*> integers[] = {
        AIRORDER_FIELD(companyId),       AIRORDER_FIELD(convertMoneyClassId), AIRORDER_FIELD(firstSegHeadId),
        AIRORDER_FIELD(moneyClassId),    AIRORDER_FIELD(orderType),           AIRORDER_FIELD(secondSegHeadId),
        AIRORDER_FIELD(thirdSegHeadId),  AIRORDER_FIELD(ticketOrderSum),      AIRORDER_FIELD(remainTimeSec),
        AIRORDER_FIELD(payFlag)};
    static const std::pair<bool AirOrder::*, const char*> flags[] = {
        AIRORDER_FIELD(canCanCel),
        AIRORDER_FIELD(canChangeFlight),
        AIRORDER_FIELD(canCheckIn),
        AIRORDER_FIELD(canChooseSeat),
        AIRORDER_FIELD(canRefund),
        AIRORDER_FIELD(canSecondCheckIn),
        AIRORDER_FIELD(existNotPayFlightChange),
        AIRORDER_FIELD(existNotPayXprod),
        AIRORDER_FIELD(existNotPayXprodWithoutOnlineCheckIn),
        AIRORDER_FIELD(ifHasServiceNoticeCTU),
        AIRORDER_FIELD(ifHasServiceNoticeSHA),
        AIRORDER_FIELD(needPay),
        AIRORDER_FIELD(needSecondPay),
        AIRORDER_FIELD(orderCanBuyXprod)};

    AirOrder o;
    for (const auto& [member, key] : texts) o.*member = orderfields::text(dic, key);
    for (const auto& [member, key] : sealed) o.*member = orderfields::decrypted(dic, key, pwd);
    for (const auto& [member, key] : integers) o.*member = orderfields::integer(dic, key);
    for (const auto& [member, key] : flags) o.*member = orderfields::trueFlag(dic, key);
    using foundation::values::field;
    // A missing, non-array or empty value leaves the optional unset, so a list set here has at
    // least one element.
    if (const auto& keys = field(dic, "serviceNoticeKeys"); keys.is_array() && !keys.empty())
        o.serviceNoticeKeys.emplace(keys.begin(), keys.end());
    // An empty array counts as no tickets, so readers must test the optional before using it.
    if (const auto& list = field(dic, "tickets"); list.is_array() && !list.empty()) {
        o.tickets.emplace();
        for (const auto& t : list) o.tickets->push_back(AirTicket::initAirTicketWithDic(t, pwd));
    }
    return o;
}

#undef AIRORDER_FIELD
