#include "classes/flights/orders/NewOrder.h"

#include "classes/common/DESEncrytion.h"
#include "classes/common/StringUtil.h"
#include "platform/foundation/Values.h"

namespace {
using nlohmann::json;
using foundation::values::field;
using foundation::values::intValue;
using foundation::values::stringValue;

std::string newOrderText(const json& d, const char* key) { return stringValue(field(d, key)); }
int newOrderInt(const json& d, const char* key) {
    const auto& v = field(d, key);
    return v.is_string() || v.is_number() ? intValue(v) : 0;
}
bool newOrderFlag(const json& d, const char* key) { return StringUtil::javaBooleanToIOSBool(field(d, key)); }
// A value that does not decipher leaves the field empty.
std::string newOrderOpened(const json& d, const char* key, const std::string& replyKey) {
    const std::string sealed = newOrderText(d, key);
    if (sealed.empty()) return "";
    return DESEncrytion::decryptWithText(sealed, replyKey).value_or("");
}
} // namespace

NewTicketOrder NewTicketOrder::fromReply(const json& t, const std::string& key) {
    NewTicketOrder o;
    o.ticketOrderType = newOrderInt(t, "ticketOrderType");
    o.isCanChangeFlight = newOrderFlag(t, "canChangeFlight");
    o.isTicketCanRefund = newOrderFlag(t, "ticketCanRefund");
    o.oriDate = newOrderText(t, "oriDate");
    o.ticketStatusDescript = newOrderText(t, "ticketStatusDescript");
    o.flightStatusDescript = newOrderText(t, "flightStatusDescript");
    o.orderNo = newOrderText(t, "orderNo");
    o.flightNo = newOrderText(t, "flightNo");
    o.flightStatus = newOrderInt(t, "flightStatus");
    o.segHeadId = newOrderText(t, "segHeadId");
    o.orderHeadId = newOrderText(t, "orderHeadId");
    o.oriTime = newOrderText(t, "oriTime");
    o.destTime = newOrderText(t, "destTime");
    o.originCity = newOrderText(t, "originCity");
    o.destCity = newOrderText(t, "destCity");
    o.originAirport = newOrderText(t, "originAirport");
    o.destAirport = newOrderText(t, "destAirport");
    o.tktNo = newOrderText(t, "tktNo");
    o.cardTypeId = newOrderText(t, "cardTypeId");
    o.cardNo = newOrderOpened(t, "cardNo", key);
    o.familyName = newOrderOpened(t, "familyName", key);
    o.personalName = newOrderText(t, "personalName");
    o.sex = newOrderInt(t, "sex");
    o.seatName = newOrderText(t, "seatName");
    o.seatNo = newOrderText(t, "seatNo");
    o.tktPrice = newOrderText(t, "tktPrice");
    o.fuelPrice = newOrderText(t, "fuelPrice");
    o.portPay = newOrderText(t, "portPay");
    o.insFee = newOrderText(t, "insFee");
    o.otherFy = newOrderText(t, "otherFy");
    o.xprodFee = newOrderText(t, "xprodFee");
    o.ticketMoney = newOrderText(t, "ticketMoney");
    o.moneyClassId = newOrderInt(t, "moneyClassId");
    o.moneyClassCode = newOrderText(t, "moneyClassCode");
    o.welcomeWord = newOrderText(t, "welcomeWord");
    o.cabinDisplay = newOrderText(t, "cabinDisplay");
    o.tktPriceDisplay = newOrderText(t, "tktPriceDisplay");
    o.portPayDisplay = newOrderText(t, "portPayDisplay");
    o.fuelPriceDisplay = newOrderText(t, "fuelPriceDisplay");
    o.insFeeDisplay = newOrderText(t, "insFeeDisplay");
    o.xprodFeeDisplay = newOrderText(t, "xprodFeeDisplay");
    o.ticketMoneyDisplay = newOrderText(t, "ticketMoneyDisplay");
    o.displayFamilyName = newOrderOpened(t, "displayFamilyName", key);
    o.otherFyDisplay = newOrderText(t, "otherFyDisplay");
    if (const auto& booked = field(t, "xprodBeanOfGetSubProdBooked3s"); booked.is_array())
        for (const auto& b : booked) o.xprodBeans.push_back(XprodBeanOfGetSubProd::initXprodBeanOfGetSubProdWithDic(b));
    return o;
}

void NewOrder::setTickets(std::vector<NewTicketOrder> tickets) {
    tickets_ = std::move(tickets);
    oneLineTickertOrderNo = 0;
    for (const auto& t : tickets_)
        if (t.ticketOrderType == 1) ++oneLineTickertOrderNo;
}

NewOrder NewOrder::fromReply(const json& reply, const std::string& key) {
    NewOrder o;
    o.showNo = "1";
    o.firstOriginAirportCode = newOrderText(reply, "firstOriginAirportCode");
    const auto& d = field(reply, "order");
    o.orderNo = newOrderText(d, "orderNo");
    o.remainTimeSec = newOrderText(d, "remainTimeSec");
    o.orderDate = newOrderText(d, "orderDate");
    o.orderStatusDescript = newOrderText(d, "orderStatusDescript");
    o.companyName = newOrderText(d, "companyName");
    o.isNeedPay = newOrderFlag(d, "needPay");
    o.orderMoney = newOrderText(d, "orderMoney");
    o.ticketOrderSum = newOrderInt(d, "ticketOrderSum");
    o.moneyClassId = newOrderInt(d, "moneyClassId");
    o.moneyClassCode = newOrderText(d, "moneyClassCode");
    o.firstDestInfo = newOrderText(d, "firstDestInfo");
    o.firstFlightDateDisplay = newOrderText(d, "firstFlightDateDisplay");
    o.firstFlightWeekDisplay = newOrderText(d, "firstFlightWeekDisplay");
    o.firstOriInfo = newOrderText(d, "firstOriInfo");
    o.firstFlightNo = newOrderText(d, "firstFlightNo");
    o.firstTakeOffTime = newOrderText(d, "firstTakeOffTime");
    o.firstDestTime = newOrderText(d, "firstDestTime");
    o.secondDestInfo = newOrderText(d, "secondDestInfo");
    o.secondFlightDateDisplay = newOrderText(d, "secondFlightDateDisplay");
    o.secondFlightWeekDisplay = newOrderText(d, "secondFlightWeekDisplay");
    o.secondOriInfo = newOrderText(d, "secondOriInfo");
    o.secondFlightNo = newOrderText(d, "secondFlightNo");
    o.secondTakeOffTime = newOrderText(d, "secondTakeOffTime");
    o.secondDestTime = newOrderText(d, "secondDestTime");
    o.orderType = newOrderInt(d, "orderType");
    o.serviceNotice = newOrderText(d, "serviceNotice");
    o.orderMoneyDisplay = newOrderText(d, "orderMoneyDisplay");
    std::vector<NewTicketOrder> tickets;
    if (const auto& list = field(d, "tickets"); list.is_array())
        for (const auto& t : list)
            if (t.is_object()) tickets.push_back(NewTicketOrder::fromReply(t, key));
    o.setTickets(std::move(tickets));
    return o;
}
