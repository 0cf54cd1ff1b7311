/*
 * Declares a screen that acts as data source and delegate of its own table. Whoever creates it
 * sets the three ids before the view loads, since viewDidLoad sends the request with them. The
 * reply fills the vector of lines, and the table callbacks read from it.
 */
#pragma once
// The lines of one transport type at one terminal, in four columns under a caption band; a
// line opens its detail.
#include <memory>
#include <string>
#include <vector>

#include "classes/screens/MyNavigationViewController.h"
#include "classes/services/airport/AirPortTrafficDetailModel.h"
#include "platform/ui/TableView.h"

class AirPortTrafficDetailVC : public MyNavigationViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
public:
    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "AirPortTrafficDetailVC"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // An id changed after the view has loaded has no effect until getTrafficTypeList is called
    // again.
    void setAirPortId(std::string id) { airPortId_ = std::move(id); }
    void setTerId(std::string id) { terId_ = std::move(id); }
    void setTrafficTypeId(std::string id) { trafficTypeId_ = std::move(id); }
    // Sends the request with the ids held at that moment; rows appear when its success handler
    // reloads the table.
    void getTrafficTypeList();

    const std::vector<AirPortTrafficDetailModel>& trafficArray() const { return trafficArray_; }
    std::shared_ptr<ui::TableView> myTableView() const { return myTableView_; }

    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForHeader(ui::TableView& t, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& t, int section) override;
    void didSelectRow(ui::TableView& t, ui::IndexPath ip) override;

private:
    std::string airPortId_, terId_, trafficTypeId_;
    // Empty until the reply arrives; element n is row n of the table.
    std::vector<AirPortTrafficDetailModel> trafficArray_;
    // Null until viewDidLoad has run.
    std::shared_ptr<ui::TableView> myTableView_;
};
