#pragma once
// One transport line's detail: five titled rows (start stop, terminus, stops, first and last
// departure); a long list of stops wraps in a taller row.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/TableView.h"

class AirPortTrafficNextVC : public MyNavigationViewController,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate {
public:
    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "AirPortTrafficNextVC"; }
    void viewDidLoad() override;

    void setTrafficId(std::string id) { trafficId_ = std::move(id); }
    void getTrafficDetail();

    const std::vector<std::string>& titleArray() const { return titleArray_; }
    const std::optional<std::vector<std::string>>& nameArray() const { return nameArray_; }
    std::shared_ptr<ui::TableView> myTableView() const { return myTableView_; }

    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView& t, ui::IndexPath ip) override;
    std::optional<ui::IndexPath> willSelectRow(ui::TableView& t, ui::IndexPath ip) override;

private:
    std::string valueAt(int row) const;
    // The value's height in a 16-point font wrapped to 206 points (at most 1000).
    double valueHeight(int row) const;

    std::string trafficId_;
    std::vector<std::string> titleArray_;
    std::optional<std::vector<std::string>> nameArray_;
    std::shared_ptr<ui::TableView> myTableView_;
};
