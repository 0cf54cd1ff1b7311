/*
 * Copies geocoding replies into the record's text fields, the address from one kind of reply and
 * the coordinates from the other. Both methods pass the same status test before writing.
 */
#include "classes/refdata/location/LocationInfo.h"

#include "platform/foundation/Values.h"

using foundation::values::field;
using foundation::values::stringValue;

namespace {
bool succeeded(const nlohmann::json& reply) {
    // The object test comes first, so an array or null reply is refused before its status is
    // looked up.
    return reply.is_object() && stringValue(field(reply, "status")) == "0";
}
} // namespace

void LocationInfo::bindAddressData(const nlohmann::json& reply) {
    // Returning before the first write keeps the previous address whole instead of mixing two
    // replies.
    if (!succeeded(reply)) return;
    const auto& result = field(reply, "result");
    const auto& component = field(result, "addressComponent");
    city = stringValue(field(component, "city"));
    district = stringValue(field(component, "district"));
    province = stringValue(field(component, "province"));
    street = stringValue(field(component, "street"));
    streetNumber = stringValue(field(component, "street_number"));
    business = stringValue(field(result, "business"));
    cityCode = stringValue(field(result, "cityCode"));
    formattedAddress = stringValue(field(result, "formatted_address"));
    // Past the guard this is "0"; a refused reply leaves the earlier status standing.
    status = stringValue(field(reply, "status"));
}

void LocationInfo::bindLatData(const nlohmann::json& reply) {
    if (!succeeded(reply)) return;
    const auto& location = field(field(reply, "result"), "location");
    latitude = stringValue(field(location, "lat"));
    longitude = stringValue(field(location, "lng"));
}
