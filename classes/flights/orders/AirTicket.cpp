/*
 * Turns one ticket element of an order reply into a ticket record. Tables pair each member with
 * its reply key, one table for each way of reading a value, and a loop per table fills the record.
 * The fields sealed by the host are opened on the way with the key the caller passes in. Two fee
 * fields and the booked products are handled apart, after the tables.
 */
#include "classes/flights/orders/AirTicket.h"

#include <utility>

#include "classes/flights/orders/OrderFields.h"
#include "platform/foundation/Values.h"

// Uses the member's name as the reply key, so odd spellings such as jtAriport1 must stay:
// correcting one would look up a different key.
#define AIRTICKET_FIELD(name) {&AirTicket::name, #name}

// The key in pwd must belong to the reply that dic comes from, since the sealed fields are opened
// with it. The tables are static and hold only member pointers and key names, so they are built
// once and shared by all tickets.
AirTicket AirTicket::initAirTicketWithDic(const nlohmann::json& dic, const std::string& pwd) {
    // A new member has to be added to the table that matches its reading; one left out of all of
    // them keeps its default without any error.
    static const std::pair<std::string AirTicket::*, const char*> texts[] = {
        AIRTICKET_FIELD(cardTypeName), AIRTICKET_FIELD(checkInNum), AIRTICKET_FIELD(destAirport),
        AIRTICKET_FIELD(destAirportCode), AIRTICKET_FIELD(destAirportPY), AIRTICKET_FIELD(destCity),
        AIRTICKET_FIELD(destCityCode), AIRTICKET_FIELD(destCityPY), AIRTICKET_FIELD(destDate),
        AIRTICKET_FIELD(destTime), AIRTICKET_FIELD(destTimeSys), AIRTICKET_FIELD(flightNo),
        AIRTICKET_FIELD(flightStatusDescript), AIRTICKET_FIELD(fuelPrice), AIRTICKET_FIELD(fuelPriceDisplay),
        AIRTICKET_FIELD(insFee), AIRTICKET_FIELD(insFeeDisplay), AIRTICKET_FIELD(jtAriport1),
        AIRTICKET_FIELD(jtAriport1Code), AIRTICKET_FIELD(jtAriport1PY), AIRTICKET_FIELD(jtAriport2),
        AIRTICKET_FIELD(jtAriport2Code), AIRTICKET_FIELD(jtAriport2PY), AIRTICKET_FIELD(jtCity1),
        AIRTICKET_FIELD(jtCity1Code), AIRTICKET_FIELD(jtCity1PY), AIRTICKET_FIELD(jtCity2),
        AIRTICKET_FIELD(jtCity2Code), AIRTICKET_FIELD(jtCity2PY), AIRTICKET_FIELD(moneyClassCode),
        AIRTICKET_FIELD(orderHeadId), AIRTICKET_FIELD(oriDate), AIRTICKET_FIELD(oriTime),
        AIRTICKET_FIELD(oriTimeSys), AIRTICKET_FIELD(originAirport), AIRTICKET_FIELD(originAirportCode),
        AIRTICKET_FIELD(originAirportPY), AIRTICKET_FIELD(originCity), AIRTICKET_FIELD(originCityCode),
        AIRTICKET_FIELD(originCityPY), AIRTICKET_FIELD(overBaggageWeight), AIRTICKET_FIELD(payGateFy),
        AIRTICKET_FIELD(payGateFyDisplay), AIRTICKET_FIELD(personalName), AIRTICKET_FIELD(portPay),
        AIRTICKET_FIELD(portPayDisplay), AIRTICKET_FIELD(seatName), AIRTICKET_FIELD(seatNo),
        AIRTICKET_FIELD(ticketMoney), AIRTICKET_FIELD(ticketMoneyDisplay), AIRTICKET_FIELD(ticketStatusDescript),
        AIRTICKET_FIELD(tktNo), AIRTICKET_FIELD(tktPrice), AIRTICKET_FIELD(tktPriceDisplay),
        AIRTICKET_FIELD(xprodFee), AIRTICKET_FIELD(xprodFeeDisplay),
    };
    // Kept apart from the plain texts because these need the key; listed above instead, a field
    // would hold its sealed form.
    static const std::pair<std::string AirTicket::*, const char*> sealed[] = {
        AIRTICKET_FIELD(cardNo), AIRTICKET_FIELD(familyName), AIRTICKET_FIELD(orderNo),
        AIRTICKET_FIELD(displayFamilyName)};
    static const std::pair<int AirTicket::*, const char*> integers[] = {
        AIRTICKET_FIELD(cardTypeId), AIRTICKET_FIELD(moneyClassId), AIRTICKET_FIELD(segHeadId),
        AIRTICKET_FIELD(sex), AIRTICKET_FIELD(ticketOrderType)};
    // The flags are split over two tables because they go through different readers, so a flag
    // must sit in the table that matches how the host writes it.
    static const std::pair<bool AirTicket::*, const char*> trueFlags[] = {
        AIRTICKET_FIELD(canChangeFlight), AIRTICKET_FIELD(ifCanSecondCheckIn), AIRTICKET_FIELD(ticketCanRefund)};
    static const std::pair<bool AirTicket::*, const char*> oneFlags[] = {
        AIRTICKET_FIELD(ifBanche), AIRTICKET_FIELD(ifCanCancelOverBaggage), AIRTICKET_FIELD(ifCanXuanzuo),
        AIRTICKET_FIELD(ifCanZhiji)};

    AirTicket t;
    for (const auto& [member, key] : texts) t.*member = orderfields::text(dic, key);
    for (const auto& [member, key] : sealed) t.*member = orderfields::decrypted(dic, key, pwd);
    for (const auto& [member, key] : integers) t.*member = orderfields::integer(dic, key);
    for (const auto& [member, key] : trueFlags) t.*member = orderfields::trueFlag(dic, key);
    for (const auto& [member, key] : oneFlags) t.*member = orderfields::oneFlag(dic, key);
    // These two fees use a reader with a default of zero, unlike the other fees, which are read as
    // plain texts.
    t.otherFy = orderfields::zeroDefault(dic, "otherFy");
    t.otherFyDisplay = orderfields::zeroDefault(dic, "otherFyDisplay");
    const auto& products = foundation::values::field(dic, "xprodBeanOfGetSubProdBooked3s");
    // Leaves the list absent when the value is missing, empty or not an array, so callers must
    // test the optional before using it.
    if (products.is_array() && !products.empty()) {
        // Creates the vector first, as the loop appends through the optional; the products keep
        // the reply's order.
        t.xprodBeanOfGetSubProdBooked3s.emplace();
        for (const auto& p : products)
            t.xprodBeanOfGetSubProdBooked3s->push_back(XprodBeanOfGetSubProd::initXprodBeanOfGetSubProdWithDic(p));
    }
    return t;
}

#undef AIRTICKET_FIELD
