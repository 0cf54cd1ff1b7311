#pragma once
// "酒店订单": the signed-in traveller's hotel orders, five to a page, in the host's order.
// Pulling down reloads from the first page; pulling up loads the next while page number × 5 is
// below the host's total. The paging values are the process's, shared by every list (a new list
// starts with the last total until its first refresh returns orders). The page number moves
// only when a page arrives, so a failed page is asked again; one further page is fetched at a
// time, by a flag that every ending clears (a lock held across a request could block the main
// thread). A refused first page shows the host's text over the list; other failures alert.
#include <memory>
#include <string>
#include <vector>

#include "classes/screens/MyNavigationViewController.h"
#include "classes/services/hotel/HotelOrderListAgument.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshView.h"
#include "platform/ui/TableView.h"

class HotelOrderListViewController : public MyNavigationViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate {
public:
    static constexpr int kPageSize = 5;
    static constexpr double kRowHeight = 120;

    explicit HotelOrderListViewController(std::string nibName = "HotelOrderListViewController");
    ~HotelOrderListViewController() override;
    std::string className() const override { return "HotelOrderListViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void cancalHttp() override;

    void getOrderInfo(ui::RefreshView* view);
    void backgroundRoldMore(ui::RefreshView* view);
    void roldMore(ui::RefreshView* view);
    void doneWithView(ui::RefreshView* view);

    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView& t, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView& t, ui::IndexPath ip) override;

    // The process-wide paging values.
    struct Paging {
        int pageNo = 1;
        int total = -1;
    };
    static Paging& paging();

    const std::vector<HotelOrderListAgument>& orderArray() const { return orderArray_; }
    std::shared_ptr<ui::TableView> uiTableView() const { return uiTableView_; }
    std::shared_ptr<ui::Label> errLable() const { return errLable_; }
    std::shared_ptr<ui::RefreshView> myheaders() const { return myheaders_; }
    std::shared_ptr<ui::RefreshView> myfooters() const { return myfooters_; }
    bool hasMore() const { return hasMore_; }
    bool isLoadingMore() const { return loadingMore_; }

private:
    void endLoadingMore();
    void requestPage(int next, ui::RefreshView* view);

    std::shared_ptr<ui::TableView> uiTableView_;
    std::vector<HotelOrderListAgument> orderArray_;
    HotelOrderListAgument arg_;
    bool hasMore_ = true;
    bool loadingMore_ = false;
    bool refreshOnReturn_ = false;
    std::shared_ptr<ui::Label> errLable_;
    std::shared_ptr<ui::RefreshView> myheaders_, myfooters_;
};
