#pragma once
// The list of an order's value-added sub-orders, where unpaid ones are paid or cancelled;
// declared with what the order screens give it. The products feature builds it under the same
// name.
#include <string>

#include "classes/screens/MyNavigationViewController.h"

class InrementServiceListViewController : public MyNavigationViewController {
public:
    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "InrementServiceListViewController"; }

    void setOrderId(std::string v) { orderId_ = std::move(v); }
    const std::string& orderId() const { return orderId_; }

private:
    std::string orderId_;
};
