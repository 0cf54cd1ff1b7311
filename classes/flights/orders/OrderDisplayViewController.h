#pragma once
// The order confirmation screen, declared with what the fill-in screen hands it: the number of
// the order just submitted and where the booking came from. The orders code builds the screen
// under the same name.
#include <string>

#include "classes/common/controls/ProgressIndicator.h"
#include "classes/shell/MyNavigationViewController.h"

class OrderDisplayViewController : public MyNavigationViewController {
public:
    OrderDisplayViewController() : MyNavigationViewController("OrderDisplayViewController") {}
    std::string className() const override { return "OrderDisplayViewController"; }

    void viewDidLoad() override {
        MyNavigationViewController::viewDidLoad();
        setTitle(orderNo_);
        // The fill-in screen leaves its loading indicator up until this screen has loaded.
        ProgressIndicator::hideDialWithView(view());
    }

    const std::string& orderNo() const { return orderNo_; }
    void setOrderNo(std::string v) { orderNo_ = std::move(v); }
    int ticketSource() const { return ticketSource_; }
    void setTicketSource(int v) { ticketSource_ = v; }

private:
    std::string orderNo_;
    int ticketSource_ = 0;
};
