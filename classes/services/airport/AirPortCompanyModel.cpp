/*
 * Reads an airline out of one JSON object, passing each field through the same lookup and
 * conversion, and supplies the detail's titles in the order AirPortCompanyDetailData uses for the
 * values.
 */
#include "classes/services/airport/AirPortCompanyModel.h"

#include "classes/common/StringUtil.h"
#include "platform/foundation/Values.h"

AirPortCompanyModel AirPortCompanyModel::initWithDic(const nlohmann::json& dic) {
    auto value = [&dic](const char* key) { return StringUtil::convertEmpty(foundation::values::field(dic, key)); };
    // Filled by position, so the order must follow the struct's declaration; a swap would still
    // compile, as each member is a string.
    return {value("airLineCode"), value("airLineName"), value("airLineNameCode"), value("logoURL"),
            value("stopPoint"),   value("tel"),         value("checkIn"),         value("web")};
}

// The airline detail's titles read the same in every language.
std::vector<std::string> AirPortCompanyModel::getAirPortCompanyTitleArray() {
    return {"公司代码", "服务电话", "值机柜台", "最近停靠口", "网址"};
}
