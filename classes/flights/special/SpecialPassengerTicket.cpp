/*
 * Builds a ticket from one reply element in a single pass, reading plain fields as text or numbers
 * and deciphering three others with the key passed in. Only the element's type can reject it; a
 * field that cannot be deciphered is left empty and the ticket is still returned.
 */
#include "classes/flights/special/SpecialPassengerTicket.h"

#include "classes/common/DESEncrytion.h"
#include "platform/foundation/Values.h"

std::optional<SpecialPassengerTicket> SpecialPassengerTicket::initWithDic(const nlohmann::json& dic,
                                                                          const std::string& pwd2) {
    if (!dic.is_object()) return std::nullopt;
    using foundation::values::field;
    auto text = [&](const char* key) { return foundation::values::stringValue(field(dic, key)); };
    auto number = [&](const char* key) { return foundation::values::doubleValue(field(dic, key)); };
    auto open = [&](const char* key) { return DESEncrytion::decryptWithText(text(key), pwd2).value_or(std::string()); };
    SpecialPassengerTicket t;
    t.segHeadId = open("segHeadId");
    t.companyId = text("companyId");
    t.companyName = text("companyName");
    t.price = number("price");
    t.fuelFee = number("fuelFee");
    t.portPay = number("portPay");
    t.departureCityName = text("oriCityName");
    t.destinationCityName = text("destCityName");
    t.departureCityCode = text("oriCityCode");
    t.destinationCityCode = text("destCityCode");
    t.departureAirportName = text("oriAirportName");
    t.destinationAirportName = text("destAirportName");
    t.departureAirportCode = text("oriAirportCode");
    t.destinationAirportCode = text("destAirportCode");
    t.flightMMDD = text("originTimeMD");
    t.flightDateLocal = text("originTimeYMD");
    t.departureTimeLocal = text("originTimeHM");
    t.destinationTimeLocal = text("destTimeHM");
    // The two shown times read the same keys as the local times above, so each pair starts out
    // equal.
    t.departureTimeLocalShow = text("originTimeHM");
    t.destinationTimeLocalShow = text("destTimeHM");
    t.minCabinName = open("seatsName");
    t.cabinLevel = text("cabinLevel");
    // Deciphered once and used twice, as a number and as text. With a currency text of "$" and a
    // deciphered "450", the price is 450 and the display reads "$450"; if deciphering fails, the
    // display is the currency text alone.
    const std::string webPrice = open("seatsPriceWeb");
    t.minCabinPrice = foundation::values::doubleValue(webPrice);
    t.minCabinPriceDisplay = text("seatsPriceWebDisplay") + webPrice;
    return t;
}
