#pragma once
// The payment-method screen; declared with the hand-off its openers fill (the order with its
// payment fields, and which kind of payer opened it) and for the screens that look for it on
// the home stack. The payment code builds it under the same name.
#include <optional>
#include <string>

#include "classes/flights/orders/AirOrder.h"
#include "classes/shell/MyNavigationViewController.h"

class PaymentViewController : public MyNavigationViewController {
public:
    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "PaymentViewController"; }

    // The order to pay, with `orderSig`, `orderSigFlag` and `type` set by the opener.
    void setOrder(AirOrder order) { order_ = std::move(order); }
    const std::optional<AirOrder>& order() const { return order_; }
    // 1 the ticket order (order detail, order confirmation); 2 a product sub-order or a change.
    void setWhichPay(int v) { whichPay_ = v; }
    int whichPay() const { return whichPay_; }

private:
    std::optional<AirOrder> order_;
    int whichPay_ = 0;
};
