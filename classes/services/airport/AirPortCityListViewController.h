#pragma once
// The guide's airports grouped by letter, one section per letter; the airport chosen now is
// checked, and the list opens with the last choice's row in the middle.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/screens/MyNavigationViewController.h"
#include "classes/services/airport/AirPortListDelegate.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

class AirPortCityListViewController : public MyNavigationViewController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate {
public:
    AirPortCityListViewController();
    std::string className() const override { return "AirPortCityListViewController"; }
    void viewDidLoad() override;

    void setDelegate(std::weak_ptr<AirPortListDelegate> d) { delegate_ = std::move(d); }
    // The guide screen's airports by letter, shared rather than copied.
    void setMyDic(std::shared_ptr<const nlohmann::json> dic) { myDic_ = std::move(dic); }
    void setIndex(std::optional<ui::IndexPath> ip) { index_ = ip; }
    void setSelectName(std::string name) { selectName_ = std::move(name); }

    const std::vector<std::string>& keyArray() const { return keyArray_; }
    std::shared_ptr<ui::TableView> listTableView() const { return listTableView_; }
    std::shared_ptr<ui::View> coveredView() const { return coveredView_; }
    std::shared_ptr<ui::Label> coveredStr() const { return coveredStr_; }

    int numberOfSections(ui::TableView& t) override;
    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForHeader(ui::TableView& t, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& t, int section) override;
    void didSelectRow(ui::TableView& t, ui::IndexPath ip) override;

private:
    std::weak_ptr<AirPortListDelegate> delegate_;
    std::shared_ptr<const nlohmann::json> myDic_;
    std::optional<ui::IndexPath> index_;
    std::string selectName_;
    std::vector<std::string> keyArray_;
    std::vector<const nlohmann::json*> dataArray_; // each letter's airports, within myDic_
    std::shared_ptr<ui::TableView> listTableView_;
    std::shared_ptr<ui::View> coveredView_;
    std::shared_ptr<ui::Label> coveredStr_;
};
