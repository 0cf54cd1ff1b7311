#pragma once
// What the booking pickers hand back to the form that opened them. Every operation is optional.
#include <nlohmann/json.hpp>

#include "classes/flights/passengers/Country.h"
#include "classes/flights/passengers/FrequentFlyer.h"

class ViewCallBackDelegate {
public:
    virtual ~ViewCallBackDelegate() = default;
    virtual void callBack(const nlohmann::json& /*dic*/) {}
    // The nationality picker's choice ("country").
    virtual void countryCallBack(const Country& /*country*/) {}
    // The issuing-country picker's choice ("countryOCI").
    virtual void countryOCICallBack(const Country& /*country*/) {}
    // A passenger form's new passenger ("newFrequentFlyer").
    virtual void addNewPassengerCallBack(const FrequentFlyer& /*newFrequentFlyer*/) {}
};
