#pragma once
// The signed-in traveller's air orders in two tabs, unfinished and finished, each loaded page
// by page: pull down reloads both tabs, pull up loads the current tab's next page, the search
// field filters the orders already loaded by number or city text, a row opens the order's
// detail, and an order that still sells products offers them from its row. Opened from many
// places, each setting `ifRefresh`; back leaves to the home screen. Its paging state is its
// own, so two lists on one stack never share pages.
#include <memory>
#include <string>
#include <vector>

#include "classes/screens/PullRefreshTableViewController.h"
#include "classes/common/controls/SegmentCustom.h"
#include "classes/flights/orders/AirOrder.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

namespace ui {
class NavigationController;
}

class AirOrderListViewController : public PullRefreshTableViewController,
                                   public ui::TableViewDataSource,
                                   public SegmentCustomDelegate {
public:
    static constexpr int kPageSize = 5;

    // Titled at once: the login gate shows the title of the screen it holds.
    explicit AirOrderListViewController(std::string nibName = {});
    std::string className() const override { return "AirOrderListViewController"; }

    // YES: select the finished tab and reload both tabs each time the list comes into view.
    void setIfRefresh(bool v) { ifRefresh_ = v; }
    bool ifRefresh() const { return ifRefresh_; }

    // Finds the first order list on the stack, sets its `ifRefresh` and pops back to it;
    // false when the stack holds none.
    static bool returnToOrderList(ui::NavigationController& nav, bool refresh);
    // Pushes a list without its refresh on the caller's stack through the login gate.
    static void openThroughLoginGate(const std::shared_ptr<ui::ViewController>& caller);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void backPrePage(ui::View* sender) override;

    void initOrderList();
    void selectWithButtonIndex(int index) override;
    void roldMore();
    void textfieldValueChanged();
    void hideKeyBoard();
    void goBuyXpod(ui::Button& button);

    // Table.
    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView& t, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView& t, ui::IndexPath ip) override;

    int currentSegmentIndex() const { return currentSegmentIndex_; }
    const std::vector<AirOrder>& currentOrderArray() const { return currentOrderArray_; }
    std::shared_ptr<ui::TableView> myTableView() const { return myTableView_; }
    std::shared_ptr<ui::TextField> seachTextField() const { return seachTextField_; }
    std::shared_ptr<ui::Label> noDatalable() const { return noDatalable_; }

private:
    std::vector<AirOrder>& tabList(int tab) { return tab == 1 ? finisedOrderArray_ : notFinishedOrderArray_; }
    void requestPage(int tab, bool again);
    void listFailed(const std::string& text, bool loadMore);

    std::shared_ptr<SegmentCustom> mySegment_;
    std::shared_ptr<ui::View> mySegmentView_, seachView_;
    std::shared_ptr<ui::TextField> seachTextField_;
    std::shared_ptr<ui::TableView> myTableView_;
    std::shared_ptr<ui::Label> noDatalable_;
    std::vector<AirOrder> notFinishedOrderArray_, finisedOrderArray_, currentOrderArray_;
    int currentSegmentIndex_ = 1;
    bool ifRefresh_ = false;
    // Paging: the page shown of each tab, the current one, and the current tab's total.
    int pageOfTab_[2] = {1, 1};
    int currentPage_ = 1;
    int total_ = -1;
};
