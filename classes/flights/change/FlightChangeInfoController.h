#pragma once
// The screen of an order's unpaid flight-change application, to pay it (button type 2) or
// cancel it (3); declared with what the order detail gives it. The flight-change feature
// builds it under the same name.
#include <string>

#include "classes/screens/MyNavigationViewController.h"

class FlightChangeInfoController : public MyNavigationViewController {
public:
    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "FlightChangeInfoController"; }

    void setOrderNo(std::string v) { orderNo_ = std::move(v); }
    const std::string& orderNo() const { return orderNo_; }
    void setFromButtonType(int v) { fromButtonType_ = v; }
    int fromButtonType() const { return fromButtonType_; }
    void setFirstOriginAirportCode(std::string v) { firstOriginAirportCode_ = std::move(v); }
    const std::string& firstOriginAirportCode() const { return firstOriginAirportCode_; }

private:
    std::string orderNo_;
    int fromButtonType_ = 0;
    std::string firstOriginAirportCode_;
};
