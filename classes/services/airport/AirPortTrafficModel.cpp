/*
 * Reads a transport type from JSON by position, so the four values must keep the struct's field
 * order, and supplies the fixed row titles that pair one for one with trafficDetailArray.
 */
#include "classes/services/airport/AirPortTrafficModel.h"

#include "platform/foundation/Values.h"

AirPortTrafficModel AirPortTrafficModel::initWithDic(const nlohmann::json& dic) {
    using foundation::values::field;
    using foundation::values::stringValue;
    return {stringValue(field(dic, "trafficTypeId")), stringValue(field(dic, "trafficTypeName")),
            stringValue(field(dic, "isHtmlContent")), stringValue(field(dic, "url"))};
}

// The line detail's titles read the same in every language.
std::vector<std::string> AirPortTrafficModel::returnTitleArray() { return {"起点站", "终点站", "停靠站", "首班车", "末班车"}; }
