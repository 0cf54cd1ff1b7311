#pragma once
// The first refund screen: the order's tickets, of which the refundable ones can be ticked, a
// link to the refund rules, and the confirmation that asks the host for the refund amounts of
// the chosen tickets and opens the breakdown. Tickets are chosen in the order they are ticked,
// and that order is the order of the ids sent.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "classes/flights/orders/AirOrder.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/TableView.h"

class RefundAirOrderViewController : public MyNavigationViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate {
public:
    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "RefundAirOrderViewController"; }

    void setAirOrder(AirOrder order) { airOrder_ = std::move(order); }
    const AirOrder& airOrder() const { return airOrder_; }
    // Indices into the order's tickets, in the order they were ticked.
    const std::vector<int>& refundTicketArray() const { return refundTicketArray_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void backPrePage(ui::View* sender) override;

    void selectTicket(ui::Button& button);
    void confirmRefund();
    void calcRetTktFee();
    void knowRefundRules();
    // "/id/id/" of the chosen tickets; nothing when one of them has no id.
    std::optional<std::string> chosenTicketsText() const;

    int numberOfSections(ui::TableView&) override { return 3; }
    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView& t, ui::IndexPath ip) override;

private:
    const std::vector<AirTicket>& tickets() const;
    std::shared_ptr<ui::TableViewCell> buildCell(int section);

    AirOrder airOrder_;
    std::vector<int> refundTicketArray_;
    std::shared_ptr<ui::TableView> myTableView_;
    // Built once per row, so the choice buttons keep their state.
    std::map<int, std::shared_ptr<ui::TableViewCell>> cells_;
};
