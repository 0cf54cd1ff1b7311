/*
 * Builds a phone record from JSON by position, so the two values must follow the struct's field
 * order.
 */
#include "classes/services/airport/AirPortPhoneModel.h"

#include "platform/foundation/Values.h"

AirPortPhoneModel AirPortPhoneModel::initWithDic(const nlohmann::json& dic) {
    using foundation::values::field;
    using foundation::values::stringValue;
    return {stringValue(field(dic, "phoneDesc")), stringValue(field(dic, "phoneNum"))};
}
