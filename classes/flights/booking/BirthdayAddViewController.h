#pragma once
// The step that collects missing birth dates before an order is submitted, declared with what
// the fill-in screen hands it; it posts "SubmitOrder" when done. Built out under the same name.
#include <memory>
#include <string>

#include "classes/flights/booking/OrderInfo.h"
#include "classes/shell/MyNavigationViewController.h"

class BirthdayAddViewController : public MyNavigationViewController {
public:
    BirthdayAddViewController() : MyNavigationViewController("BirthdayAddViewController") {}
    std::string className() const override { return "BirthdayAddViewController"; }

    std::shared_ptr<OrderInfo> orderInfo() const { return orderInfo_; }
    void setOrderInfo(std::shared_ptr<OrderInfo> o) { orderInfo_ = std::move(o); }

private:
    std::shared_ptr<OrderInfo> orderInfo_;
};
