/*
 * Holds the ids a request needs, the shops it returns and the table that shows them. The opener
 * sets the three ids first; loading the view sends them and fills the list.
 */
#pragma once
// The shops or lodgings of one category at one terminal; each opens its detail.
#include <memory>
#include <string>
#include <vector>

#include "classes/screens/MyNavigationViewController.h"
#include "classes/services/airport/ShopingDetailList.h"
#include "platform/ui/TableView.h"

class ShoppingDetailViewController : public MyNavigationViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate {
public:
    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "ShoppingDetailViewController"; }
    void viewDidLoad() override;

    // The ids are read once, in viewDidLoad, so setting one later does not ask again.
    void setTypeId(std::string id) { typeId_ = std::move(id); }
    void setAirportId(std::string id) { airportId_ = std::move(id); }
    void setTerId(std::string id) { terId_ = std::move(id); }
    const std::vector<ShopingDetailList>& shopList() const { return shopList_; }
    // Null until the view has loaded.
    std::shared_ptr<ui::TableView> myTableView() const { return myTableView_; }

    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView& t, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView& t, ui::IndexPath ip) override;

private:
    std::string typeId_, airportId_, terId_;
    // In the order of the reply; a row number is an index into it.
    std::vector<ShopingDetailList> shopList_;
    std::shared_ptr<ui::TableView> myTableView_;
};
