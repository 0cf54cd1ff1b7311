/*
 * Copies one booked product from its JSON object into a bean, each field under the key of the same
 * name, through small readers for text, whole numbers and decimals.
 */
#include "classes/flights/products/XprodBeanOfGetSubProd.h"

#include "platform/foundation/Values.h"

XprodBeanOfGetSubProd XprodBeanOfGetSubProd::initXprodBeanOfGetSubProdWithDic(const nlohmann::json& dic) {
    using namespace foundation::values;
    // The readers hold the object by reference and are used only inside this call; the finished
    // bean owns its values and does not need the JSON any more.
    auto text = [&](const char* key) { return stringValue(field(dic, key)); };
    auto integer = [&](const char* key) { return intValue(field(dic, key)); };
    auto real = [&](const char* key) { return doubleValue(field(dic, key)); };
    XprodBeanOfGetSubProd bean;
    bean.bookPrice = real("bookPrice");
    bean.cardNo = text("cardNo");
    bean.cardTypeId = integer("cardTypeId");
    bean.cardTypeName = text("cardTypeName");
    bean.companyId = integer("companyId");
    bean.flagId = integer("flagId");
    bean.flightsNo = text("flightsNo");
    bean.insDldURL = text("insDldURL");
    bean.moneyClassId = integer("moneyClassId");
    bean.moneyClassName = text("moneyClassName");
    bean.oriTime = text("oriTime");
    // This field is a long long, so it bypasses the integer reader, which goes through intValue
    // and is meant for the int fields.
    bean.oriTimeSys = longLongValue(field(dic, "oriTimeSys"));
    bean.otherInfo = text("otherInfo");
    bean.otherOrderHeadId = text("otherOrderHeadId");
    bean.otherOrderNo = text("otherOrderNo");
    bean.seatName = text("seatName");
    bean.segment = text("segment");
    bean.subProdId = integer("subProdId");
    bean.subProdName = text("subProdName");
    bean.subProdTypeId = integer("subProdTypeId");
    bean.travType = integer("travType");
    bean.userFamName = text("userFamName");
    bean.userPerName = text("userPerName");
    bean.yhqYouhuiMoney = real("yhqYouhuiMoney");
    bean.bookPriceDisplay = text("bookPriceDisplay");
    return bean;
}
