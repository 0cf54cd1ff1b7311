/*
 * Reads one reply object key by key into text fields, so the page needs no JSON.
 */
#include "classes/services/airport/MoreShopDetail.h"

#include "platform/foundation/Values.h"

MoreShopDetail MoreShopDetail::initWithDic(const nlohmann::json& dic) {
    auto value = [&dic](const char* key) { return foundation::values::stringValue(foundation::values::field(dic, key)); };
    MoreShopDetail d;
    d.description = value("introduction");
    d.imageURL = value("logo");
    d.imageName = value("logoName");
    d.time = value("time");
    d.position = value("position");
    d.typeName = value("typeName");
    // Just the text "1" makes a lodging; a missing key or other value gives 0.
    d.ifHotel = value("ifHotel") == "1" ? 1 : 0;
    d.tel = value("phone");
    d.price = value("price");
    return d;
}
