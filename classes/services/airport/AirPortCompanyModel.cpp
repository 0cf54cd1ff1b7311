#include "classes/services/airport/AirPortCompanyModel.h"

#include "classes/common/InternationalUtil.h"
#include "classes/common/StringUtil.h"
#include "platform/foundation/Values.h"

AirPortCompanyModel AirPortCompanyModel::initWithDic(const nlohmann::json& dic) {
    auto value = [&dic](const char* key) { return StringUtil::convertEmpty(foundation::values::field(dic, key)); };
    return {value("airLineCode"), value("airLineName"), value("airLineNameCode"), value("logoURL"),
            value("stopPoint"),   value("tel"),         value("checkIn"),         value("web")};
}

std::vector<std::string> AirPortCompanyModel::getAirPortCompanyTitleArray() {
    return {localized("trip_airpoitHelp_controller_00035", "公司代码"), localized("trip_airpoitHelp_controller_00036", "服务电话"),
            localized("trip_airpoitHelp_controller_00037", "值机柜台"), localized("trip_airpoitHelp_controller_00038", "最近停靠口"),
            localized("trip_airpoitHelp_controller_00039", "网址")};
}
