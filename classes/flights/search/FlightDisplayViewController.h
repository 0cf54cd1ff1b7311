#pragma once
// The flight result list; declared with what the links need of it: it shows the results of a
// link search as its own. The flight search builds the screen under the same name.
#include <string>

#include <nlohmann/json.hpp>

#include "classes/shell/MyNavigationViewController.h"

class FlightDisplayViewController : public MyNavigationViewController {
public:
    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "FlightDisplayViewController"; }

    // The answer of FlightDataCenter::getFlightInfoForJump.
    const nlohmann::json& jumpParamsDict() const { return jumpParamsDict_; }
    void setJumpParamsDict(nlohmann::json dic) { jumpParamsDict_ = std::move(dic); }

private:
    nlohmann::json jumpParamsDict_;
};
