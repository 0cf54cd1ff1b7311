#pragma once
// One taxi booking of the list, with a cancel button unless it is already cancelled ("4"); the
// host decides whether any other status may still be cancelled. A cancel asks first; its result
// or refusal alert leads back to the list, which reloads.
#include <memory>
#include <string>

#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"

class OrderDetailsVC : public MyNavigationViewController, public ui::AlertViewDelegate {
public:
    explicit OrderDetailsVC(std::string nibName = "OrderDetailsVC");
    std::string className() const override { return "OrderDetailsVC"; }

    void viewDidLoad() override;
    void cancelOrder();
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;

    std::shared_ptr<ui::Button> cancelBtn() const { return cancelBtn_; }

private:
    void cancelOrderOperate();
    void alertView(const std::string& message);

    std::shared_ptr<ui::Label> laddressFrom_, laddressTo_, lorderNo_, lorderDate_, lname_, lphoneNo_, lflag_;
    std::shared_ptr<ui::Label> titleOrderInfo_, titleOrderNO_, titleOrderDate_, titleOrderName_, titleOrderTel_,
        titleOrderStatus_;
    std::shared_ptr<ui::View> infoBG_;
    std::shared_ptr<ui::Button> cancelBtn_;
    std::shared_ptr<ui::AlertView> confirm_;
};
