#pragma once
// One taxi booking as the host lists it, and as the device's booking history keeps it (there
// only the name, the two addresses and the phone number are set). Status codes "0" to "6" have
// texts; anything else reads as no status. Only "0" and "1" are states the host will cancel.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/foundation/Value.h"

class TaxiOrderModel {
public:
    std::optional<std::string> addressFrom, addressTo, cityID, flag, fromLatitude, fromLongitude, taxiOrderID, name,
        orderDate, orderNo, phoneNo, reserveDate, sendCompany, userId;

    // Every property from a "detaliList" element (absent keys give nothing); a reply element
    // that is no dictionary leaves the record as it was.
    void bindTaxiOrderData(const nlohmann::json& element);
    // The text of a status code in the current language; "" for any other code or none.
    static std::string getTaxiOderStatus(const std::optional<std::string>& flag);

    foundation::Value encodeWithCoder() const;
    static TaxiOrderModel initWithCoder(const foundation::Value& archive);
};
