#pragma once
// An order's unpaid change application, opened from the order detail to pay it (button type 2)
// or to cancel it (3): the passengers' new flights and prices (items of type "-1" are not shown)
// and one action button, usable once an application with an id has been loaded. Cancelling asks
// first (tag 2) and ends on the order list after the success message (tag 1); the application
// is loaded again each time the screen comes into view.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "classes/flights/change/FlightChangeSchemeDTO.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"

class FlightChangeInfoController : public MyNavigationViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public ui::AlertViewDelegate {
public:
    static constexpr int kPayMode = 2, kCancelMode = 3;
    static constexpr int kCancelledTag = 1, kConfirmCancelTag = 2;

    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "FlightChangeInfoController"; }

    void setOrderNo(std::string v) { orderNo_ = std::move(v); }
    const std::string& orderNo() const { return orderNo_; }
    void setFromButtonType(int v) { fromButtonType_ = v; }
    int fromButtonType() const { return fromButtonType_; }
    void setFirstOriginAirportCode(std::string v) { firstOriginAirportCode_ = std::move(v); }
    const std::string& firstOriginAirportCode() const { return firstOriginAirportCode_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void loadApplication();
    void actionButtonClick();
    void cancelFlightChange();
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;

    const std::optional<FlightChangeSchemeDTO>& fcsDto() const { return fcsDto_; }
    const std::vector<const FlightChangeSchemeItemDTO*>& showDataArray() const { return showDataArray_; }
    std::shared_ptr<ui::Button> actionButton() const { return actionButton_; }
    std::shared_ptr<ui::TableView> tableView() const { return tableView_; }

    int numberOfSections(ui::TableView&) override { return static_cast<int>(showDataArray_.size()); }
    int numberOfRows(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView& t, ui::IndexPath ip) override;

private:
    void showApplication(FlightChangeSchemeDTO scheme);

    std::string orderNo_, firstOriginAirportCode_;
    int fromButtonType_ = 0;
    std::optional<FlightChangeSchemeDTO> fcsDto_;
    // The items shown, within fcsDto_ (a long application is not held twice).
    std::vector<const FlightChangeSchemeItemDTO*> showDataArray_;
    std::shared_ptr<ui::Button> actionButton_;
    std::shared_ptr<ui::TableView> tableView_;
};
