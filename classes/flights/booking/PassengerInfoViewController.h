#pragma once
// The passenger picker of a booking: the account's saved passengers that fit the route kind and
// the fare, grouped by the first letter of the name, ticked in order; confirming turns the
// ticked ones into the booking state's outbound passengers. A confirmation the booking refuses
// (a duplicate) leaves the earlier passenger list as it was.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/flights/booking/OrderInfo.h"
#include "classes/flights/passengers/FrequentFlyer.h"
#include "classes/flights/passengers/ViewCallBackDelegate.h"
#include "classes/shell/MyNavigationViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"

class PassengerInfoViewController : public MyNavigationViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public ViewCallBackDelegate {
public:
    explicit PassengerInfoViewController(std::string nibName = "PassengerInfoViewController");
    std::string className() const override { return "PassengerInfoViewController"; }

    std::shared_ptr<OrderInfo> orderInfo() const { return orderInfo_; }
    void setOrderInfo(std::shared_ptr<OrderInfo> o) { orderInfo_ = std::move(o); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // A passenger form created this record: it is ticked.
    void addNewPassengerCallBack(const FrequentFlyer& record) override;
    // Opens the passenger form of the route kind for a new passenger.
    void addNewPassenger();
    void confirmBtnClick();

    int numberOfSections(ui::TableView& t) override;
    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView&, ui::IndexPath) override { return 44; }
    void didSelectRow(ui::TableView& t, ui::IndexPath ip) override;

    // The letter a record is filed under.
    static std::string sectionLetter(const std::string& name);
    const std::vector<FrequentFlyer>& selectedFrequentFlyerArr() const { return selected_; }
    std::shared_ptr<ui::TableView> passengerTableView() const { return passengerTableView_; }

private:
    void initData();
    void getFrequentFlyerCardTypeData();
    void getFrequentFlyerData();
    void parseFrequentFlyerData(const nlohmann::json& reply);
    void queryFrequentFlyer();
    const FrequentFlyer& recordAt(ui::IndexPath ip) const;
    bool isSelected(const FrequentFlyer& record) const;

    std::shared_ptr<OrderInfo> orderInfo_;
    bool isDomesticRoute_ = true;
    std::vector<std::string> frequentFlyerFirstWord_;
    std::map<std::string, std::vector<FrequentFlyer>> frequentFlyerDataSource_;
    std::vector<FrequentFlyer> selected_;
    bool selectionMade_ = false;
    std::shared_ptr<ui::TableView> passengerTableView_;
    std::shared_ptr<ui::Button> confirmBtn_;
    std::shared_ptr<ui::Button> addNewPassenger_;
};
