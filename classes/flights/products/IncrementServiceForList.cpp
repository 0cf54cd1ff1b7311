/*
 * Turns one JSON product line into a flat record of texts. Each value takes the same route, a
 * lookup by key and then a conversion to text, so callers need not care which JSON type the host
 * chose for it.
 */
#include "classes/flights/products/IncrementServiceForList.h"

#include "platform/foundation/Values.h"

IncrementServiceForList IncrementServiceForList::getIncrementServiceForList(const nlohmann::json& line) {
    using namespace foundation::values;
    // Holds the line by reference, which is fine as the lambda ends with this call. The keys must
    // match the host's spelling exactly, and a new field needs both a member in the header and its
    // own copy here.
    auto text = [&](const char* key) { return stringValue(field(line, key)); };
    IncrementServiceForList l;
    l.bookPriceDisplay = text("bookPriceDisplay");
    l.cardNo = text("cardNo");
    l.cardTypeId = text("cardTypeId");
    l.cardTypeName = text("cardTypeName");
    l.flagId = text("flagId");
    l.flightType = text("flightType");
    l.flightTypeDisplay = text("flightTypeDisplay");
    l.flightsNo = text("flightsNo");
    l.moneyClassId = text("moneyClassId");
    l.moneyClassName = text("moneyClassName");
    l.oriTime = text("oriTime");
    l.oriTimeSys = text("oriTimeSys");
    l.otherInfo = text("otherInfo");
    l.otherOrderHeadId = text("otherOrderHeadId");
    l.otherOrderNo = text("otherOrderNo");
    l.seatName = text("seatName");
    l.segment = text("segment");
    l.subProdId = text("subProdId");
    l.subProdName = text("subProdName");
    l.subProdTypeId = text("subProdTypeId");
    l.travType = text("travType");
    l.userFamName = text("userFamName");
    l.userPerName = text("userPerName");
    l.userFamNameDisplay = text("userFamNameDisplay");
    return l;
}
