/*
 * Fills the transport line model from two different JSON shapes, a list element and a line's
 * detail. Each reader sets its own subset of the fields and leaves the others empty.
 */
#include "classes/services/airport/AirPortTrafficDetailModel.h"

#include "classes/common/StringUtil.h"
#include "platform/foundation/Values.h"

// firstTime, trafficDetail and trafficDetailArray stay empty on this path.
AirPortTrafficDetailModel AirPortTrafficDetailModel::initWithDetailDic(const nlohmann::json& dic) {
    using foundation::values::field;
    using foundation::values::stringValue;
    AirPortTrafficDetailModel m;
    m.trafficId = stringValue(field(dic, "trafficId"));
    m.lineName = stringValue(field(dic, "lineName"));
    m.trafficFrom = stringValue(field(dic, "trafficFrom"));
    m.trafficTo = stringValue(field(dic, "trafficTo"));
    m.operTime = stringValue(field(dic, "operTime"));
    m.lastTime = stringValue(field(dic, "lastTime"));
    return m;
}

// trafficId, lineName and operTime stay empty on this path.
AirPortTrafficDetailModel AirPortTrafficDetailModel::initWithNextDic(const nlohmann::json& dic) {
    auto value = [&dic](const char* key) { return StringUtil::convertEmpty(foundation::values::field(dic, key)); };
    AirPortTrafficDetailModel m;
    m.trafficFrom = value("trafficForm");
    m.trafficTo = value("trafficTo");
    m.firstTime = value("firstTime");
    m.lastTime = value("lastTime");
    m.trafficDetail = value("lineDetail");
    // The order must match AirPortTrafficModel::returnTitleArray, because the detail screen pairs
    // titles and values by row: index 2, the stops, stands under 停靠站.
    m.trafficDetailArray = {m.trafficFrom, m.trafficTo, m.trafficDetail, m.firstTime, m.lastTime};
    return m;
}
