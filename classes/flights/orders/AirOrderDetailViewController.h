#pragma once
// One air order in full: its number, time and contact, its flights, every ticket with its
// passenger, fees, booked products and status, the total, and one button per action the
// order's flags allow, in the table's fixed order. The order is fetched anew each time the
// screen shows, so coming back from a payment, refund, change or product screen shows its
// current state. An unpaid order also gets the pay bar over the bottom of the screen and the
// payment countdown in the navigation bar, whose bubble explaining the time limit lies on the
// key window until the countdown is stopped.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "classes/flights/orders/AirOrder.h"
#include "classes/flights/orders/PaymentCountdown.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

class AirOrderDetailViewController : public MyNavigationViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public ui::AlertViewDelegate {
public:
    static constexpr int kConfirmCancelTag = 111;
    static constexpr int kCancelledTag = 112;

    // The actions an order may offer, in the order of their rows.
    enum class Action {
        buyIncrementService,
        cancelOrder,
        changeFlight,
        cancelChangeFlight,
        payChangeFlight,
        refundOrder,
        goToIncrementService
    };

    using MyNavigationViewController::MyNavigationViewController;
    ~AirOrderDetailViewController() override;
    std::string className() const override { return "AirOrderDetailViewController"; }

    void setJumpOrderNo(std::string v) { jumpOrderNo_ = std::move(v); }
    const std::string& jumpOrderNo() const { return jumpOrderNo_; }
    void setPayFlag(int v) { payFlag_ = v; }
    int payFlag() const { return payFlag_; }
    const std::optional<AirOrder>& airOrder() const { return airOrder_; }
    const std::vector<std::pair<std::string, Action>>& btnArray() const { return btnArray_; }
    std::shared_ptr<ui::TableView> myTableView() const { return myTableView_; }
    std::shared_ptr<ui::View> floatView() const { return floatView_; }
    std::shared_ptr<ui::View> bubbleview() const { return countdown_ ? countdown_->bubbleview() : nullptr; }
    std::shared_ptr<ui::Label> timerLabel() const { return countdown_ ? countdown_->timerLabel() : nullptr; }
    bool timerRuns() const { return countdown_ && countdown_->runs(); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void backPrePage(ui::View* sender) override;

    void initOrder();
    void initBtnArray();
    void perform(Action action);
    void cancelOrderInBackground();
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;

    // Pay bar and countdown.
    void drawCDButton();
    void closeTimer();
    void drawPayFloatView(const std::string& mode);
    void goToPay();

    // Table.
    int numberOfSections(ui::TableView& t) override;
    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForFooter(ui::TableView& t, int section) override;
    // 264 per ticket and 29 per booked product.
    int getHeight() const;

private:
    void drawPassengers(ui::View& content) const;

    std::string jumpOrderNo_;
    int payFlag_ = 0;
    std::optional<AirOrder> airOrder_;
    std::vector<std::pair<std::string, Action>> btnArray_;
    std::shared_ptr<ui::TableView> myTableView_;
    std::shared_ptr<ui::View> floatView_;
    // A fresh one each time the order is drawn, so its bubble shows again.
    std::shared_ptr<PaymentCountdown> countdown_;
};
