#pragma once
// The passenger picker of a booking, declared with what the fill-in screen hands it: the
// booking state whose outbound passengers it edits. Built out under the same name.
#include <memory>
#include <string>

#include "classes/flights/booking/OrderInfo.h"
#include "classes/shell/MyNavigationViewController.h"

class PassengerInfoViewController : public MyNavigationViewController {
public:
    PassengerInfoViewController() : MyNavigationViewController("PassengerInfoViewController") {}
    std::string className() const override { return "PassengerInfoViewController"; }

    std::shared_ptr<OrderInfo> orderInfo() const { return orderInfo_; }
    void setOrderInfo(std::shared_ptr<OrderInfo> o) { orderInfo_ = std::move(o); }

private:
    std::shared_ptr<OrderInfo> orderInfo_;
};
