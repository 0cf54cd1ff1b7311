#pragma once
// One address of a taxi booking, the pick-up or the destination as the form asks: a search
// field with the host's place suggestions as the traveller types (a reply for an older text is
// dropped), a header with the located address, and below it the device's booking history
// (pick-up) or the host's destination promotions. A row, the header, or a typed text the place
// search can find becomes that address in the booking state; a promotion marks the booking "5",
// a suggestion "6". Done with an empty field clears the address.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/screens/MyNavigationViewController.h"
#include "classes/services/taxi/TaxiOrderModel.h"
#include "platform/ui/TableView.h"

class ChoiceAddressVC : public MyNavigationViewController,
                        public ui::TableViewDataSource,
                        public ui::TableViewDelegate {
public:
    explicit ChoiceAddressVC(std::string nibName = "ChoiceAddressVC");
    std::string className() const override { return "ChoiceAddressVC"; }

    bool isStartVC() const { return isStartVC_; }
    void setIsStartVC(bool v) { isStartVC_ = v; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void textFieldValueChange();
    void finishAddress();
    void currentLocation();
    bool shouldReturn(ui::TextField& f) override;

    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView&, ui::IndexPath) override;
    double heightForHeader(ui::TableView& t, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& t, int section) override;
    void didSelectRow(ui::TableView& t, ui::IndexPath ip) override;

    std::shared_ptr<ui::TextField> tresults() const { return tresults_; }
    std::shared_ptr<ui::TableView> customTableView() const { return customTableView_; }
    bool isCurrentData() const { return isCurrentData_; }
    bool isBaiduListAddress() const { return isBaiduListAddress_; }

private:
    void initData();
    void createHeaderView();
    void sendClickEvent(ui::IndexPath ip);
    void getArrayAddressListData(const std::string& text);
    void threadGetResult(bool found);
    std::string& modeAddress();
    void reloadLater(double seconds);

    bool isStartVC_ = false;
    std::shared_ptr<ui::TextField> tresults_;
    std::shared_ptr<ui::View> searchBar_, headerView_;
    std::shared_ptr<ui::Button> searchFinishBtn_, headerBtn_;
    std::shared_ptr<ui::TableView> customTableView_;
    std::vector<TaxiOrderModel> arrayHistoryStartList_;
    std::vector<nlohmann::json> arrayActivityEndList_, arrayAddressList_;
    bool isCurrentData_ = false;
    bool isBaiduListAddress_ = false;
};
