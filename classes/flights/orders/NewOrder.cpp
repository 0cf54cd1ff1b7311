/*
 * Turns a JSON reply into a NewOrder and its tickets. Most fields are driven by tables that pair a
 * member pointer with a JSON key, and one loop per table reads them with the matching orderfields
 * helper, so adding a plain field usually means adding a table entry. NewOrder::fromReply reads
 * the order level, builds each ticket through NewTicketOrder::fromReply with the same key, and
 * hands the finished list to setTickets, which keeps the outbound count in step with it.
 */
#include "classes/flights/orders/NewOrder.h"

#include <utility>

#include "classes/flights/orders/OrderFields.h"
#include "platform/foundation/Values.h"

// The member name is also the JSON key: NEWORDER_FIELD(orderNo) becomes {&NewOrder::orderNo,
// "orderNo"}. Renaming a member therefore changes which key is read, so odd spellings such as
// jtAriport1 have to stay as long as the reply uses them.
#define NEWORDER_FIELD(name) {&NewOrder::name, #name}
#define NEWTICKET_FIELD(name) {&NewTicketOrder::name, #name}

void NewOrder::setTickets(std::vector<NewTicketOrder> tickets) {
    tickets_ = std::move(tickets);
    // Resetting first keeps a second call from adding to the earlier count. Ticket types 1, 2, 1
    // give 2.
    oneLineTickertOrderNo = 0;
    for (const auto& t : tickets_)
        if (t.ticketOrderType == 1) ++oneLineTickertOrderNo;
}

NewTicketOrder NewTicketOrder::fromReply(const nlohmann::json& dic, const std::string& pwd) {
    // The tables are static, so they are built on the first call and reused for every later
    // ticket.
    static const std::pair<std::string NewTicketOrder::*, const char*> texts[] = {
        NEWTICKET_FIELD(oriDate), NEWTICKET_FIELD(ticketStatusDescript), NEWTICKET_FIELD(flightStatusDescript),
        NEWTICKET_FIELD(orderNo), NEWTICKET_FIELD(flightNo), NEWTICKET_FIELD(segHeadId),
        NEWTICKET_FIELD(orderHeadId), NEWTICKET_FIELD(oriTime), NEWTICKET_FIELD(destTime),
        NEWTICKET_FIELD(originCityCode), NEWTICKET_FIELD(destCityCode), NEWTICKET_FIELD(originAirportCode),
        NEWTICKET_FIELD(destAirportCode), NEWTICKET_FIELD(jtCity1Code), NEWTICKET_FIELD(jtAriport1Code),
        NEWTICKET_FIELD(jtCity2Code), NEWTICKET_FIELD(jtAriport2Code), NEWTICKET_FIELD(originCity),
        NEWTICKET_FIELD(destCity), NEWTICKET_FIELD(originAirport), NEWTICKET_FIELD(destAirport),
        NEWTICKET_FIELD(jtCity1), NEWTICKET_FIELD(jtAriport1), NEWTICKET_FIELD(jtCity2), NEWTICKET_FIELD(jtAriport2),
        NEWTICKET_FIELD(originCityPY), NEWTICKET_FIELD(destCityPY), NEWTICKET_FIELD(originAirportPY),
        NEWTICKET_FIELD(destAirportPY), NEWTICKET_FIELD(jtCity1PY), NEWTICKET_FIELD(jtAriport1PY),
        NEWTICKET_FIELD(jtCity2PY), NEWTICKET_FIELD(jtAriport2PY), NEWTICKET_FIELD(tktNo),
        NEWTICKET_FIELD(cardTypeId), NEWTICKET_FIELD(personalName), NEWTICKET_FIELD(seatName),
        NEWTICKET_FIELD(seatNo), NEWTICKET_FIELD(tktPrice), NEWTICKET_FIELD(fuelPrice), NEWTICKET_FIELD(portPay),
        NEWTICKET_FIELD(insFee), NEWTICKET_FIELD(otherFy), NEWTICKET_FIELD(xprodFee), NEWTICKET_FIELD(payGateFy),
        NEWTICKET_FIELD(ticketMoney), NEWTICKET_FIELD(moneyClassCode), NEWTICKET_FIELD(checkInNum),
        NEWTICKET_FIELD(welcomeWord), NEWTICKET_FIELD(cabinDisplay), NEWTICKET_FIELD(tktPriceDisplay),
        NEWTICKET_FIELD(portPayDisplay), NEWTICKET_FIELD(fuelPriceDisplay), NEWTICKET_FIELD(insFeeDisplay),
        NEWTICKET_FIELD(xprodFeeDisplay), NEWTICKET_FIELD(ticketMoneyDisplay), NEWTICKET_FIELD(otherFyDisplay)};
    // These values arrive encrypted and are opened with pwd. A field belongs either here or in
    // texts: listed in both, it would end up with the decrypted result, because this table is
    // applied second.
    static const std::pair<std::string NewTicketOrder::*, const char*> sealed[] = {
        NEWTICKET_FIELD(cardNo), NEWTICKET_FIELD(familyName), NEWTICKET_FIELD(displayFamilyName)};
    static const std::pair<int NewTicketOrder::*, const char*> integers[] = {
        NEWTICKET_FIELD(ticketOrderType), NEWTICKET_FIELD(flightStatus), NEWTICKET_FIELD(lcHeadId),
        NEWTICKET_FIELD(oriTimeSys), NEWTICKET_FIELD(destTimeSys), NEWTICKET_FIELD(tktFlag),
        NEWTICKET_FIELD(sex), NEWTICKET_FIELD(overBaggageWeight), NEWTICKET_FIELD(moneyClassId),
        NEWTICKET_FIELD(ifCanZhiji), NEWTICKET_FIELD(ifCanXuanzuo), NEWTICKET_FIELD(ifCanCancelOverBaggage),
        NEWTICKET_FIELD(ifBanche)};
    NewTicketOrder t;
    for (const auto& [member, key] : texts) t.*member = orderfields::text(dic, key);
    for (const auto& [member, key] : sealed) t.*member = orderfields::decrypted(dic, key, pwd);
    for (const auto& [member, key] : integers) t.*member = orderfields::integer(dic, key);
    // These flags are read by hand because member and key differ, which the macro cannot express:
    // isCanChangeFlight comes from "canChangeFlight", and isCanSecondCheckIn from
    // "ifCanSecondCheckIn".
    t.isCanChangeFlight = orderfields::trueFlag(dic, "canChangeFlight");
    t.isTicketCanRefund = orderfields::trueFlag(dic, "ticketCanRefund");
    t.isCanSecondCheckIn = orderfields::trueFlag(dic, "ifCanSecondCheckIn");
    // Anything other than an array leaves xprodBeans empty; otherwise the products keep the order
    // of the reply.
    if (const auto& list = foundation::values::field(dic, "xprodBeanOfGetSubProdBooked3s"); list.is_array())
        for (const auto& p : list) t.xprodBeans.push_back(XprodBeanOfGetSubProd::initXprodBeanOfGetSubProdWithDic(p));
    return t;
}

NewOrder NewOrder::fromReply(const nlohmann::json& reply, const std::string& pwd) {
    static const std::pair<std::string NewOrder::*, const char*> texts[] = {
        NEWORDER_FIELD(orderNo), NEWORDER_FIELD(remainTimeSec), NEWORDER_FIELD(orderDate),
        NEWORDER_FIELD(orderStatusDescript), NEWORDER_FIELD(companyName), NEWORDER_FIELD(orderMoney),
        NEWORDER_FIELD(tbOrderMoney), NEWORDER_FIELD(exchangeRate), NEWORDER_FIELD(convertMoneyClassId),
        NEWORDER_FIELD(moneyClassCode), NEWORDER_FIELD(firstDestInfo), NEWORDER_FIELD(firstFlightDateDisplay),
        NEWORDER_FIELD(firstFlightWeekDisplay), NEWORDER_FIELD(firstFlightLabel), NEWORDER_FIELD(firstOrderMoney),
        NEWORDER_FIELD(firstOrderMoneyDisplay), NEWORDER_FIELD(firstOriInfo), NEWORDER_FIELD(firstFlightNo),
        NEWORDER_FIELD(firstTakeOffTime), NEWORDER_FIELD(firstDestTime), NEWORDER_FIELD(secondDestInfo),
        NEWORDER_FIELD(secondFlightDateDisplay), NEWORDER_FIELD(secondFlightWeekDisplay),
        NEWORDER_FIELD(secondFlightLabel), NEWORDER_FIELD(secondOrderMoney), NEWORDER_FIELD(secondOrderMoneyDisplay),
        NEWORDER_FIELD(secondOriInfo), NEWORDER_FIELD(secondFlightNo), NEWORDER_FIELD(secondTakeOffTime),
        NEWORDER_FIELD(secondDestTime), NEWORDER_FIELD(serviceNotice), NEWORDER_FIELD(orderMoneyDisplay)};
    // Spelled out instead of using the macro because the key drops the member's leading "is":
    // isNeedPay is read from "needPay".
    static const std::pair<bool NewOrder::*, const char*> flags[] = {
        {&NewOrder::isExistNotPayXprod, "existNotPayXprod"},
        {&NewOrder::isExistNotPayFlightChange, "existNotPayFlightChange"},
        {&NewOrder::isNeedSecondPay, "needSecondPay"},
        {&NewOrder::isCanChangeFlight, "canChangeFlight"},
        {&NewOrder::isCanCanCel, "canCanCel"},
        {&NewOrder::isCanRefund, "canRefund"},
        {&NewOrder::isNeedPay, "needPay"},
        {&NewOrder::isCanCheckIn, "canCheckIn"},
        {&NewOrder::isCanChooseSeat, "canChooseSeat"}};
    NewOrder o;
    // This code sits beside the "order" object in the reply, so it is read from the reply itself;
    // the reads below go through order.
    o.firstOriginAirportCode = orderfields::text(reply, "firstOriginAirportCode");
    const auto& order = foundation::values::field(reply, "order");
    for (const auto& [member, key] : texts) o.*member = orderfields::text(order, key);
    for (const auto& [member, key] : flags) o.*member = orderfields::trueFlag(order, key);
    o.ticketOrderSum = orderfields::integer(order, "ticketOrderSum");
    o.moneyClassId = orderfields::integer(order, "moneyClassId");
    o.orderType = orderfields::integer(order, "orderType");
    std::vector<NewTicketOrder> tickets;
    // Without a ticket array the list stays empty, and setTickets then leaves the outbound count
    // at 0.
    if (const auto& list = foundation::values::field(order, "tickets"); list.is_array())
        for (const auto& t : list) tickets.push_back(NewTicketOrder::fromReply(t, pwd));
    // Going through setTickets rather than filling tickets_ directly is what sets
    // oneLineTickertOrderNo.
    o.setTickets(std::move(tickets));
    return o;
}

#undef NEWORDER_FIELD
#undef NEWTICKET_FIELD
