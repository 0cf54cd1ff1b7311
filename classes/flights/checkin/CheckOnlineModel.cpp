/*
 * Copies one entry of the ticket list into plain strings and supplies the translated texts of the
 * check-in screen. The text getters read no member, which is why an empty record can answer them,
 * and they look the language up anew at each call.
 */
#include "classes/flights/checkin/CheckOnlineModel.h"

#include <nlohmann/json.hpp>

#include "classes/common/InternationalUtil.h"
#include "classes/common/StringUtil.h"
#include "platform/foundation/Values.h"

namespace {
std::string ticketText(const nlohmann::json& dic, const char* key) {
    return StringUtil::convertEmpty(foundation::values::field(dic, key));
}
} // namespace

CheckOnlineModel CheckOnlineModel::initWithOrderDic(const nlohmann::json& dic) {
    CheckOnlineModel m;
    m.name = ticketText(dic, "familyName");
    m.airNumber = ticketText(dic, "flightNo");
    // The dash is added whatever the names hold: 上海 and 北京 give 上海-北京, and two empty names leave a
    // lone dash.
    m.cityAddress = ticketText(dic, "oriCityName") + "-" + ticketText(dic, "destCityName");
    m.cardType = ticketText(dic, "cardType");
    m.cardNumber = ticketText(dic, "cardNo");
    m.airStartTime = ticketText(dic, "flyDateCHN");
    m.url = ticketText(dic, "url");
    m.orderHeadId = ticketText(dic, "orderHeadId");
    m.orderNo = ticketText(dic, "orderNo");
    m.cardTypeId = ticketText(dic, "cardTypeId");
    return m;
}

std::vector<std::string> CheckOnlineModel::getTitleName() const {
    return {localized("trip_flights_controller_checkIn_010001", "我的机票"),
            localized("trip_flights_controller_checkIn_010004", "按证件号办理")};
}

std::vector<std::string> CheckOnlineModel::getTitleArray() const {
    return {localized("trip_flights_controller_checkIn_010007", "航班号"),
            localized("trip_flights_controller_checkIn_010008", "出发日期"),
            localized("trip_flights_controller_checkIn_010009", "乘机人"),
            localized("trip_flights_controller_checkIn_0100010", "证件号码")};
}

// The four entries follow the order of getTitleArray and of getKeyType in CheckPersonData; a row
// moved in one list must move in the others.
std::vector<std::string> CheckOnlineModel::getPlaceHolderArray() const {
    return {localized("trip_flights_controller_checkIn_0100011", "请输入办理值机的航班号"),
            localized("trip_flights_controller_checkIn_0100012", "请选择出发日期"),
            localized("trip_flights_controller_checkIn_0100013", "请输入办理值机的乘机人姓名"),
            localized("trip_flights_controller_checkIn_0100014", "乘机人的证件号码")};
}
