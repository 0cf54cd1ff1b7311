#include "classes/flights/booking/OrderFactory.h"

#include "classes/flights/booking/OrderInfo.h"
#include "platform/foundation/Values.h"

namespace {
using foundation::values::field;

double orderFactoryNumber(const nlohmann::json& d, const char* key) {
    const auto& v = field(d, key);
    return v.is_null() ? 0 : foundation::values::doubleValue(v);
}
} // namespace

OrderInfo& OrderFactory::supplyResvPriceAndHasSupportService(OrderInfo& o, const nlohmann::json& reply) {
    const auto& p = field(reply, "flightDetailPricePackageDTO");
    o.discountResvPrice = orderFactoryNumber(p, "discountResvPrice");
    if (o.fromFlight) flightBeanFromJsonDict(*o.fromFlight, field(p, "goFlight"));
    if (o.flightType == 1 && o.toFlight) flightBeanFromJsonDict(*o.toFlight, field(p, "backFlight"));
    using foundation::values::stringValue;
    o.totalPrice = stringValue(field(p, "totalPrice"));
    o.totalFuelFee = stringValue(field(p, "totalFuelFee"));
    o.totalPortPrice = stringValue(field(p, "totalPortPrice"));
    return o;
}

Flight& OrderFactory::flightBeanFromJsonDict(Flight& f, const nlohmann::json& leg) {
    const auto& adult = field(leg, "adultCabinDetail");
    const auto& child = field(leg, "childCabinDetail");
    const auto& infant = field(leg, "infantCabinDetail");
    f.fuelFee = orderFactoryNumber(adult, "fuelFee");
    f.otherFee = orderFactoryNumber(adult, "otherFee");
    f.airportFee = orderFactoryNumber(adult, "portFee");
    f.adultPrice = orderFactoryNumber(adult, "price");
    f.childFuelFee = orderFactoryNumber(child, "fuelFee");
    f.childOtherFee = orderFactoryNumber(child, "otherFee");
    f.childAirportFee = orderFactoryNumber(child, "portFee");
    f.childPrice = orderFactoryNumber(child, "price");
    f.infantFuelFee = orderFactoryNumber(infant, "fuelFee");
    f.infantOtherFee = orderFactoryNumber(infant, "otherFee");
    f.infantAirportFee = orderFactoryNumber(infant, "portFee");
    f.infantPrice = orderFactoryNumber(infant, "price");
    if (f.chooseCabin) {
        f.chooseCabin->childPrice = f.childPrice;
        f.chooseCabin->onlinePrice = f.adultPrice;
    }
    return f;
}
