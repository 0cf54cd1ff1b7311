#pragma once
// "我的快件": the signed-in traveller's applications, five to a page, in the host's order.
// Pulling down reloads from the first page, pulling up loads the next; a last page that holds
// fewer than the host's total says is asked again and replaces itself at the end of the list.
// A failing first page shows the empty text without an alert. Touching an application fetches
// its waybill and opens it (only while this list is on top). Back returns to the application
// form below, past the result screen.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "classes/express/ExpressDetails.h"
#include "classes/express/ExpressPage.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/RefreshView.h"
#include "platform/ui/TableView.h"

class MyExpressesViewController : public MyNavigationViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
public:
    static constexpr int kPageSize = 5;
    static constexpr double kEmptyRowHeight = 150;

    explicit MyExpressesViewController(std::string nibName = "MyExpressesViewController");
    ~MyExpressesViewController() override;
    std::string className() const override { return "MyExpressesViewController"; }

    void viewDidLoad() override;
    void backPrePage(ui::View* sender) override;

    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView& t, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView& t, ui::IndexPath ip) override;

    void getExpressListForIndex(int pageIndex);
    void requestFirstPageExpressList();
    void requestExpressList();
    void handlePageData(const ExpressPage& page);
    void finishRefresh();

    // Whether pages beyond `page` exist by its counters (the load-more rule).
    static bool hasMorePages(const std::optional<ExpressPage>& page);

    const std::vector<std::shared_ptr<Express>>& expressListArray() const { return expressListArray_; }
    const std::optional<ExpressPage>& curExpressPage() const { return curExpressPage_; }
    bool isFinishDownload() const { return isFinishDownload_; }
    std::shared_ptr<ui::TableView> activeTableView() const { return activeTableView_; }
    std::shared_ptr<ui::RefreshView> myheaders() const { return myheaders_; }
    std::shared_ptr<ui::RefreshView> myfooters() const { return myfooters_; }

private:
    void addHeader();
    void addFooter();
    void registerNeedCancelURL();
    void openDetail(const std::shared_ptr<Express>& express);

    std::vector<std::shared_ptr<Express>> expressListArray_;
    std::optional<ExpressPage> curExpressPage_;
    bool isFinishDownload_ = false;
    std::shared_ptr<ui::TableView> activeTableView_;
    std::shared_ptr<ui::RefreshView> myheaders_, myfooters_;
};
