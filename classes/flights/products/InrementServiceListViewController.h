#pragma once
// The value-added sub-order of one paid order: one block per group of product lines (a
// passenger on a leg, outbound first), the total, and two buttons: pay the sub-order through
// the payment screen or cancel it after a confirmation. A list failure or a cancelled
// sub-order is announced in an alert whose closing leaves the screen; back returns to the
// order detail below (one screen back when there is none).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "classes/flights/products/IncrementSubOrder.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"

class InrementServiceListViewController : public MyNavigationViewController,
                                          public ui::TableViewDataSource,
                                          public ui::TableViewDelegate,
                                          public ui::AlertViewDelegate {
public:
    static constexpr int kSureCancelTag = 1; // the cancel confirmation
    static constexpr int kLeaveTag = 2;      // closing it leaves the screen

    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "InrementServiceListViewController"; }

    void setOrderId(std::string v) { orderId_ = std::move(v); }
    const std::string& orderId() const { return orderId_; }
    void setConvertMoneyClassId(int v) { convertMoneyClassId_ = v; }
    int convertMoneyClassId() const { return convertMoneyClassId_; }

    void viewDidLoad() override;
    void backPrePage(ui::View* sender) override;
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;

    void queryIncrementServiceDic();
    void goToPay();
    void cancelOrder();
    void cancleIncrementServices();
    // Every line's head id followed by ",", group by group.
    std::string getOtherOrderHeadIds() const;

    // Table.
    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView& t, ui::IndexPath ip) override;

    const std::optional<IncrementSubOrder>& incrementServiceDic() const { return incrementServiceDic_; }
    // The groups in display order.
    const std::vector<IncrementSubOrder::Group>& keys() const { return keys_; }
    std::shared_ptr<ui::TableView> listTableView() const { return listTableView_; }

private:
    void drawTabelViewHead();
    void drawTabelViewFooter();
    void showLeavingAlert(const std::string& title, const std::string& message, const std::string& button);

    std::string orderId_;
    int convertMoneyClassId_ = 0;
    std::optional<IncrementSubOrder> incrementServiceDic_;
    std::vector<IncrementSubOrder::Group> keys_;
    std::shared_ptr<ui::TableView> listTableView_;
};
