#pragma once
// Reads the product reply of a booking into its offers by slot, and sets the booking state's
// compulsory-insurance flags and automatic check-in. A missing or malformed part of the reply
// leaves its slot unset, so nothing is offered for it.
#include <memory>

#include <nlohmann/json.hpp>

#include "classes/flights/products/SupportService.h"

class OrderInfo;

class XProdFactory {
public:
    static std::shared_ptr<SupportService> setSupportServiceData(const nlohmann::json& reply, OrderInfo& orderInfo);
};
