#pragma once
// The order fill-in screen, declared with what the flight results hand it: the booking state,
// where the booking comes from, and whether it opens right after the login screen. The booking
// code builds the screen under the same name.
#include <memory>
#include <string>

#include "classes/flights/booking/OrderInfo.h"
#include "classes/shell/MyNavigationViewController.h"

class OrderInfoViewController : public MyNavigationViewController {
public:
    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "OrderInfoViewController"; }

    std::shared_ptr<OrderInfo> orderInfo() const { return orderInfo_; }
    void setOrderInfo(std::shared_ptr<OrderInfo> info) { orderInfo_ = std::move(info); }
    int ticketSource() const { return ticketSource_; }
    // 0 ordinary search, 1 special fare, 2 fare-watch search.
    void setTicketSource(int source) { ticketSource_ = source; }
    bool jumpFromLoginView() const { return jumpFromLoginView_; }
    void setJumpFromLoginView(bool b) { jumpFromLoginView_ = b; }

private:
    std::shared_ptr<OrderInfo> orderInfo_;
    int ticketSource_ = 0;
    bool jumpFromLoginView_ = false;
};
