#include "classes/services/airport/AirPortTrafficModel.h"

#include "classes/common/InternationalUtil.h"
#include "platform/foundation/Values.h"

AirPortTrafficModel AirPortTrafficModel::initWithDic(const nlohmann::json& dic) {
    using foundation::values::field;
    using foundation::values::stringValue;
    return {stringValue(field(dic, "trafficTypeId")), stringValue(field(dic, "trafficTypeName")),
            stringValue(field(dic, "isHtmlContent")), stringValue(field(dic, "url"))};
}

std::vector<std::string> AirPortTrafficModel::returnTitleArray() {
    return {localized("trip_airpoitHelp_controller_00011", "起点站"), localized("trip_airpoitHelp_controller_00012", "终点站"),
            localized("trip_airpoitHelp_controller_00032", "停靠站"), localized("trip_airpoitHelp_controller_00033", "首班车"),
            localized("trip_airpoitHelp_controller_00034", "末班车")};
}
