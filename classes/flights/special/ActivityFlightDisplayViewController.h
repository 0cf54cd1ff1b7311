#pragma once
// The promotion-flight list; declared with what the banner links need of it: the flights and
// the promotion query of a promotion search. The special-fares code builds it.
#include <string>

#include <nlohmann/json.hpp>

#include "classes/screens/MyNavigationViewController.h"

class ActivityFlightDisplayViewController : public MyNavigationViewController {
public:
    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "ActivityFlightDisplayViewController"; }

    const nlohmann::json& curFlightsArray() const { return curFlightsArray_; }
    void setCurFlightsArray(nlohmann::json flights) { curFlightsArray_ = std::move(flights); }
    const nlohmann::json& curFlightFilterArg() const { return curFlightFilterArg_; }
    void setCurFlightFilterArg(nlohmann::json arg) { curFlightFilterArg_ = std::move(arg); }

private:
    nlohmann::json curFlightsArray_;
    nlohmann::json curFlightFilterArg_;
};
