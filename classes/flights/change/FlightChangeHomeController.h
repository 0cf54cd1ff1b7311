#pragma once
// The first screen of a flight change: the order's passengers who hold a changeable ticket,
// each with the go and return flights ("不能变更" where a ticket cannot change), a tick per
// passenger, and "next", which hands the ticked passengers' change entries to the new date and
// flight screen, in go mode when one of them changes the go leg, else in return mode. The order
// is loaded and the ticks cleared each time the screen comes into view. Ticked passengers are
// taken in the order of their rows.
#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "classes/flights/change/FlightChangeEntry.h"
#include "classes/flights/orders/AirOrder.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/TableView.h"

class FlightChangeHomeController : public MyNavigationViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
public:
    // One row per passenger: name, go caption, flight, date, return caption, flight, date, key.
    using Row = std::array<std::string, 8>;

    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "FlightChangeHomeController"; }

    void setOrderNo(std::string v) { orderNo_ = std::move(v); }
    const std::string& orderNo() const { return orderNo_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void loadOrder();
    // Fills the rows and entries from the order's tickets.
    void showOrder(const AirOrder& order);
    void checkButtonClick(ui::Button& button);
    void nextButtonClick();

    const std::vector<Row>& dataArray() const { return dataArray_; }
    const std::set<std::string>& selSet() const { return selSet_; }
    const std::map<std::string, FlightChangeEntry>& cardNoHeadIdDic() const { return cardNoHeadIdDic_; }
    std::shared_ptr<ui::TableView> tableView() const { return tableView_; }
    std::shared_ptr<ui::Button> titleButton() const { return titleButton_; }
    std::shared_ptr<ui::Button> nextButton() const { return nextButton_; }

    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView& t, ui::IndexPath ip) override;

private:
    std::string orderNo_;
    std::vector<Row> dataArray_;
    std::map<std::string, FlightChangeEntry> cardNoHeadIdDic_;
    std::set<std::string> selSet_;
    std::map<int, std::shared_ptr<ui::Button>> cellDic_;
    std::shared_ptr<ui::Button> titleButton_, nextButton_;
    std::shared_ptr<ui::TableView> tableView_;
};
