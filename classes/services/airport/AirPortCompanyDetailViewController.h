#pragma once
// One airline's detail (code, service telephone, counters, nearest stand, web address: the
// telephone calls, the address opens after the guide's probe), or, in telephone mode, the
// chosen airport's telephone numbers, each called on a tap.
#include <memory>
#include <string>
#include <vector>

#include "classes/screens/MyNavigationViewController.h"
#include "classes/services/airport/AirPortCompanyModel.h"
#include "classes/services/airport/AirPortPhoneListModel.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

class AirPortPageProbe;

class AirPortCompanyDetailViewController : public MyNavigationViewController,
                                           public ui::TableViewDataSource,
                                           public ui::TableViewDelegate {
public:
    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "AirPortCompanyDetailViewController"; }
    void viewDidLoad() override;

    bool isPhoneNumber() const { return isPhoneNumber_; }
    void setIsPhoneNumber(bool b) { isPhoneNumber_ = b; }
    void setMyModel(AirPortCompanyModel m) { myModel_ = std::move(m); }
    void setTitleArray(std::vector<std::string> a) { titleArray_ = std::move(a); }
    void setNameArray(std::vector<std::string> a) { nameArray_ = std::move(a); }
    void setAirPortId(std::string id) { airPortId_ = std::move(id); }
    const std::string& airPortId() const { return airPortId_; }
    const std::vector<AirPortPhoneListModel>& myArray() const { return myArray_; }
    std::shared_ptr<ui::TableView> myTableView() const { return myTableView_; }
    std::shared_ptr<ui::View> coveredView() const { return coveredView_; }
    std::shared_ptr<ui::Label> coveredStr() const { return coveredStr_; }

    void getPhoneRequest();
    void showCoveredViewWithStr(const std::string& text);
    void hidenCoveredView();
    // Hands "tel:" and the number to the system's telephone.
    void callWithCallNumber(const std::string& number);
    // A tap on the value of an airline row or of a telephone row (the value's tag is the
    // base plus its row).
    void toSelectOne(int row);
    void toSelectTwo(int row);

    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;

private:
    bool isPhoneNumber_ = false;
    AirPortCompanyModel myModel_;
    std::vector<std::string> titleArray_, nameArray_;
    std::string airPortId_;
    std::vector<AirPortPhoneListModel> myArray_;
    std::shared_ptr<ui::TableView> myTableView_;
    std::shared_ptr<ui::View> coveredView_;
    std::shared_ptr<ui::Label> coveredStr_;
    std::shared_ptr<AirPortPageProbe> probe_;
};
