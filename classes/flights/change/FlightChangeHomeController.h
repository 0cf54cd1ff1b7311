#pragma once
// The first screen of a flight change for an order; declared with what the order detail gives
// it. The flight-change feature builds it under the same name.
#include <string>

#include "classes/screens/MyNavigationViewController.h"

class FlightChangeHomeController : public MyNavigationViewController {
public:
    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "FlightChangeHomeController"; }

    void setOrderNo(std::string v) { orderNo_ = std::move(v); }
    const std::string& orderNo() const { return orderNo_; }

private:
    std::string orderNo_;
};
