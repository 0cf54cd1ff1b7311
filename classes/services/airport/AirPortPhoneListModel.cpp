/*
 * Builds a phone record by position, in the struct's field order, with convertEmpty applied to
 * each value read from the JSON.
 */
#include "classes/services/airport/AirPortPhoneListModel.h"

#include "classes/common/StringUtil.h"
#include "platform/foundation/Values.h"

AirPortPhoneListModel AirPortPhoneListModel::initWithPhoneDic(const nlohmann::json& dic) {
    auto value = [&dic](const char* key) { return StringUtil::convertEmpty(foundation::values::field(dic, key)); };
    return {value("phoneDesc"), value("phoneNum"), value("phoneId"), {}};
}
