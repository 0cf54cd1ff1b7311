#pragma once
// What the booking pickers and product rows hand back to the page that holds them. Every
// operation is optional.
#include <memory>

#include <nlohmann/json.hpp>

#include "classes/passengers/Country.h"
#include "classes/passengers/FrequentFlyer.h"

class CheckIn;
class Insurance;
class OverBaggageFee;
namespace ui {
class Button;
}

// A product row's switch was flipped; the row model is already updated. `section` and `row`
// are what the page gave the row view to find its list again.
struct InsuranceSwitchChange {
    int section = 0, row = 0;
    std::shared_ptr<Insurance> insurance;
    bool hasBuy = false;
};
struct CheckInSwitchChange {
    int section = 0, row = 0;
    std::shared_ptr<CheckIn> checkIn;
    bool hasBuy = false;
};
// A baggage row's button was tapped; `tag` is the row's index among the passenger's baggage rows.
struct OverBaggageButtonClick {
    int section = 0, row = 0, tag = 0;
    std::shared_ptr<ui::Button> overBaggageFeeBtn;
    std::shared_ptr<OverBaggageFee> overBaggageFee;
};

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
    // The product rows under a passenger.
    virtual void changeInsuranceSwitch(const InsuranceSwitchChange& /*change*/) {}
    virtual void changeCheckInSwitch(const CheckInSwitchChange& /*change*/) {}
    virtual void clickOverBaggageBtn(const OverBaggageButtonClick& /*click*/) {}
};
