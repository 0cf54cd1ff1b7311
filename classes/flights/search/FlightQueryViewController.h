#pragma once
// The flight query screen, the first tab of the flight tab bar; declared with what the home
// screen and the links need of it. In jump mode it fills its form once from a query jump
// dictionary ("FromCityForJump", "ToCityForJump", "GoDateForJump", "BackDateForJump"). The
// flight search builds the screen under the same name.
#include <string>

#include <nlohmann/json.hpp>

#include "classes/shell/MyNavigationViewController.h"

class FlightQueryViewController : public MyNavigationViewController {
public:
    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "FlightQueryViewController"; }

    bool isJumpMode() const { return isJumpMode_; }
    void setIsJumpMode(bool b) { isJumpMode_ = b; }
    const nlohmann::json& jumpParamDict() const { return jumpParamDict_; }
    void setJumpParamDict(nlohmann::json dic) { jumpParamDict_ = std::move(dic); }

private:
    bool isJumpMode_ = false;
    nlohmann::json jumpParamDict_;
};
