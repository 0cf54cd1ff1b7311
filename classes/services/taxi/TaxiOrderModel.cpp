/*
 * Reads a taxi booking from a reply, moves it into and out of an archive, and turns a status code
 * into text. One table ties each field to its two keys, and binding, encoding and decoding all
 * loop over it, so one new row serves all three. A field without a value is held as nullopt and
 * left out of the archive.
 */
#include "classes/services/taxi/TaxiOrderModel.h"

#include <array>
#include <utility>

#include "classes/common/InternationalUtil.h"
#include "platform/foundation/Values.h"

namespace {
using Member = std::optional<std::string> TaxiOrderModel::*;
// Property, reply key, archive key: the record's one description for reading and archiving.
struct TaxiField {
    Member member;
    const char* replyKey;
    const char* archiveKey;
};
// Raise the size together with a new row: a size above the number of rows would leave null member
// pointers for the loops to follow. Only taxiOrderID has two different keys, "id" in a reply and
// "taxiOrderID" in an archive.
constexpr std::array<TaxiField, 14> kTaxiFields{{
    {&TaxiOrderModel::addressFrom, "addressFrom", "addressFrom"},
    {&TaxiOrderModel::addressTo, "addressTo", "addressTo"},
    {&TaxiOrderModel::cityID, "cityID", "cityID"},
    {&TaxiOrderModel::flag, "flag", "flag"},
    {&TaxiOrderModel::fromLatitude, "fromLatitude", "fromLatitude"},
    {&TaxiOrderModel::fromLongitude, "fromLongitude", "fromLongitude"},
    {&TaxiOrderModel::taxiOrderID, "id", "taxiOrderID"},
    {&TaxiOrderModel::name, "name", "name"},
    {&TaxiOrderModel::orderDate, "orderDate", "orderDate"},
    {&TaxiOrderModel::orderNo, "orderNo", "orderNo"},
    {&TaxiOrderModel::phoneNo, "phoneNo", "phoneNo"},
    {&TaxiOrderModel::reserveDate, "reserveDate", "reserveDate"},
    {&TaxiOrderModel::sendCompany, "sendCompany", "sendCompany"},
    {&TaxiOrderModel::userId, "userId", "userId"},
}};
} // namespace

void TaxiOrderModel::bindTaxiOrderData(const nlohmann::json& element) {
    if (!element.is_object()) return;
    for (const auto& f : kTaxiFields) {
        auto it = element.find(f.replyKey);
        // Absent and null both clear the field, so binding a used record again keeps nothing of
        // the earlier booking.
        if (it == element.end() || it->is_null()) this->*f.member = std::nullopt;
        else this->*f.member = foundation::values::stringValue(*it);
    }
}

std::string TaxiOrderModel::getTaxiOderStatus(const std::optional<std::string>& flag) {
    static const std::array<std::pair<const char*, const char*>, 7> kTexts{{
        {"trip_taxi_controller_MyBookTaxi_04000", "受理中"},
        {"trip_taxi_controller_MyBookTaxi_04001", "派单中"},
        {"trip_taxi_controller_MyBookTaxi_04002", "预约成功"},
        {"trip_taxi_controller_MyBookTaxi_04003", "预约失败"},
        {"trip_taxi_controller_MyBookTaxi_04004", "预约取消"},
        {"trip_taxi_controller_MyBookTaxi_04005", "已乘车"},
        {"trip_taxi_controller_MyBookTaxi_04006", "其它"},
    }};
    // Length comes first, so "" and "10" give no text; "2" passes and picks entry 2, 预约成功. The
    // order of kTexts must therefore follow the codes.
    if (!flag || flag->size() != 1 || (*flag)[0] < '0' || (*flag)[0] > '6') return {};
    const auto& [key, text] = kTexts[static_cast<std::size_t>((*flag)[0] - '0')];
    return localized(key, text);
}

foundation::Value TaxiOrderModel::encodeWithCoder() const {
    foundation::Value::Dictionary d;
    for (const auto& f : kTaxiFields)
        if (const auto& v = this->*f.member) d[f.archiveKey] = foundation::Value(*v);
    return foundation::Value(std::move(d));
}

// Starts from an empty record and sets just the entries that hold text; the other fields stay
// unset.
TaxiOrderModel TaxiOrderModel::initWithCoder(const foundation::Value& archive) {
    TaxiOrderModel m;
    for (const auto& f : kTaxiFields)
        if (const auto* text = archive[f.archiveKey].text()) m.*f.member = *text;
    return m;
}
