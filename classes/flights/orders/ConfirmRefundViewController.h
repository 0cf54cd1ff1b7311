#pragma once
// The refund breakdown the host computed for the chosen tickets, and the button that applies
// for the refund. After the host accepts, its alert leads back to the order list, which
// reloads. The deduction shown is the one figure the client adds: the refund charge and the
// gateway charge, in decimal.
#include <array>
#include <memory>
#include <string>

#include "classes/flights/orders/AirRefundOrder.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"

class ConfirmRefundViewController : public MyNavigationViewController, public ui::AlertViewDelegate {
public:
    static constexpr int kAppliedTag = 112;

    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "ConfirmRefundViewController"; }

    void setAirRefundOrder(AirRefundOrder v) { airRefundOrder_ = std::move(v); }
    const AirRefundOrder& airRefundOrder() const { return airRefundOrder_; }
    void setOrderNo(std::string v) { orderNo_ = std::move(v); }
    const std::string& orderNo() const { return orderNo_; }
    void setOrderHeadIds(std::string v) { orderHeadIds_ = std::move(v); }
    const std::string& orderHeadIds() const { return orderHeadIds_; }

    void viewDidLoad() override;
    void drawView();
    void refund();
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;

    // label1 .. label19.
    std::shared_ptr<ui::Label> label(int n) const { return labels_.at(static_cast<std::size_t>(n - 1)); }

private:
    AirRefundOrder airRefundOrder_;
    std::string orderNo_;
    std::string orderHeadIds_;
    std::array<std::shared_ptr<ui::Label>, 19> labels_;
    std::shared_ptr<ui::View> bgView_;
    std::shared_ptr<ui::Button> button_;
};
