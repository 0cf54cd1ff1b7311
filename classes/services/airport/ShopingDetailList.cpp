/*
 * Reads one entry of the shop list into text fields by key.
 */
#include "classes/services/airport/ShopingDetailList.h"

#include "platform/foundation/Values.h"

ShopingDetailList ShopingDetailList::initWithDic(const nlohmann::json& dic) {
    auto value = [&dic](const char* key) { return foundation::values::stringValue(foundation::values::field(dic, key)); };
    ShopingDetailList s;
    s.logoURL = value("logo");
    s.logoName = value("logoName");
    // The shop's page sends this id back to ask for its detail.
    s.shopId = value("shopAndHotelid");
    s.shopName = value("shopAndHotelName");
    s.shopingTime = value("time");
    s.markType = value("markType");
    // Decides which kind of cell the row gets.
    s.ifHotel = value("ifHotel") == "1" ? 1 : 0;
    s.tel = value("phone");
    s.address = value("posotion");
    return s;
}
