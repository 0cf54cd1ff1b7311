#pragma once
// The signed-in traveller's taxi bookings as the host keeps them, eight a page: pulled down (and
// at every appearance) the list starts again from page 1, pulled up it loads the next page while
// the host's total says there is one. The page number moves on only when its page came, so a
// failed page is asked again. A row opens its booking's detail; back returns to the taxi home.
#include <memory>
#include <string>
#include <vector>

#include "classes/screens/MyNavigationViewController.h"
#include "classes/services/taxi/TaxiOrderModel.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshView.h"
#include "platform/ui/TableView.h"

class MyBookTaxiVC : public MyNavigationViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr int pageSize4 = 8;

    explicit MyBookTaxiVC(std::string nibName = "MyBookTaxiVC");
    ~MyBookTaxiVC() override;
    std::string className() const override { return "MyBookTaxiVC"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void backPrePage(ui::View* sender) override;

    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView&, ui::IndexPath) override;
    void didSelectRow(ui::TableView& t, ui::IndexPath ip) override;

    const std::vector<std::shared_ptr<TaxiOrderModel>>& orderArray() const { return orderArray_; }
    std::shared_ptr<ui::TableView> uiTableView() const { return uiTableView_; }
    std::shared_ptr<ui::RefreshView> myfooters() const { return myfooters_; }
    std::shared_ptr<ui::Label> ltip() const { return ltip_; }
    int pageNo4() const { return pageNo4_; }

private:
    void reload();
    void backgroundRoldMoreView();
    void getTaxiOrder(int pageNo, const std::shared_ptr<ui::RefreshView>& view);
    void refreshTableView(const std::shared_ptr<ui::RefreshView>& view);
    void doneWithView(const std::shared_ptr<ui::RefreshView>& view);
    void endLater(const std::shared_ptr<ui::RefreshView>& view);
    void sendClickEvent(ui::IndexPath ip);

    std::shared_ptr<ui::TableView> uiTableView_;
    std::shared_ptr<ui::Label> ltip_;
    std::vector<std::shared_ptr<TaxiOrderModel>> orderArray_;
    std::shared_ptr<ui::RefreshView> myheaders_, myfooters_;
    bool hasMore_ = true;
    bool isFirst_ = false;
    int pageNo4_ = 1;
    long long maxPageSize4_ = -1;
};
