#pragma once
// The flights of one promotion: sorted by take-off time, on-time rate or price (a second tap on
// the same button turns the order round), and booked as a promotion fare through the login gate.
// On a round trip the outbound choice asks the return direction from the outbound day with the
// same argument, and a second list shows the return flights; leaving that list, or a return
// search that fails, makes the argument ask the outbound leg again. Both lists share one
// booking state, begun at the first choice.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/flights/special/ActivityFlight.h"
#include "classes/flights/special/ActivityFlightFilerArg.h"
#include "classes/screens/LoginViewCallbackDelegate.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/TableView.h"

class OrderInfo;
namespace ui {
class ImageView;
} // namespace ui

class ActivityFlightDisplayViewController : public MyNavigationViewController,
                                            public ui::TableViewDataSource,
                                            public ui::TableViewDelegate,
                                            public LoginViewCallbackDelegate {
public:
    enum SortTag { kTakeOff = 1, kRate = 2, kPrice = 3 };

    explicit ActivityFlightDisplayViewController(std::string nibName = "ActivityFlightDisplayViewController");
    std::string className() const override { return "ActivityFlightDisplayViewController"; }

    const std::vector<ActivityFlight>& curFlightsArray() const { return curFlightsArray_; }
    void setCurFlightsArray(std::vector<ActivityFlight> flights) { curFlightsArray_ = std::move(flights); }
    // The promotion search's answer as it comes: each element read as a flight.
    void setCurFlightsArray(const nlohmann::json& flights);
    const std::shared_ptr<ActivityFlightFilerArg>& curFlightFilterArg() const { return curFlightFilterArg_; }
    void setCurFlightFilterArg(std::shared_ptr<ActivityFlightFilerArg> arg) { curFlightFilterArg_ = std::move(arg); }
    void setCurFlightFilterArg(const nlohmann::json& arg);
    const std::shared_ptr<OrderInfo>& curOrderInfo() const { return curOrderInfo_; }
    void setCurOrderInfo(std::shared_ptr<OrderInfo> info) { curOrderInfo_ = std::move(info); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void backPrePage(ui::View* sender) override;
    void sortButtonClick(ui::View* sender);
    void callbackLoginInSuccess(const std::any& object) override;

    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView& t, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView& t, ui::IndexPath ip) override;

    int sortTag() const { return sortTag_; }
    int sortType() const { return sortType_; }
    std::shared_ptr<ui::TableView> flightTableView() const { return flightTableView_; }

private:
    void sortAndShow();
    void searchReturnLeg();
    void openOrderScreen();
    std::shared_ptr<ui::Button> button(int tag) const;

    std::vector<ActivityFlight> curFlightsArray_;
    std::shared_ptr<ActivityFlightFilerArg> curFlightFilterArg_ = std::make_shared<ActivityFlightFilerArg>();
    std::shared_ptr<OrderInfo> curOrderInfo_;
    int sortTag_ = kTakeOff;
    int sortType_ = 0;
    std::shared_ptr<ui::TableView> flightTableView_;
    std::shared_ptr<ui::View> bottom1View_, barHorizontalLine1_;
    std::shared_ptr<ui::Button> takeoffButton_, rateButton_, priceButton_;
    std::shared_ptr<ui::ImageView> sortArrow_;
};
