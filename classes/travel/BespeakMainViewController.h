#pragma once
// The fare-watch list; declared for the login gate and the flight results, which preset the
// route (the opener titles it). The fare-watch code builds it under the same name.
#include <optional>
#include <string>

#include "classes/screens/MyNavigationViewController.h"

class BespeakMainViewController : public MyNavigationViewController {
public:
    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "BespeakMainViewController"; }

    const std::string& goCity() const { return goCity_; }
    void setGoCity(std::string c) { goCity_ = std::move(c); }
    const std::string& toCity() const { return toCity_; }
    void setToCity(std::string c) { toCity_ = std::move(c); }
    const std::optional<std::string>& goCityCode() const { return goCityCode_; }
    void setGoCityCode(std::optional<std::string> c) { goCityCode_ = std::move(c); }
    const std::optional<std::string>& toCityCode() const { return toCityCode_; }
    void setToCityCode(std::optional<std::string> c) { toCityCode_ = std::move(c); }

private:
    std::string goCity_, toCity_;
    std::optional<std::string> goCityCode_, toCityCode_;
};
