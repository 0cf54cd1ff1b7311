/*
 * Shows the order list and keeps its two tabs, paging and search in step. Loaded orders live in
 * one array per tab, while the table reads a separate copy, currentOrderArray_, which the search
 * may narrow. A full load asks for page 1 of the unfinished and then of the finished orders; a
 * pull-up asks for the next page of the current tab and appends it. Replies come back through weak
 * references, so one arriving after the list is gone does nothing. Row indexes from the table and
 * the buy button are checked against the copy before use.
 */
#include "classes/flights/orders/AirOrderListViewController.h"

#include <algorithm>
#include <cstdio>

#include "classes/account/LoginGate.h"
#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/flights/orders/AirOrderDetailViewController.h"
#include "classes/flights/orders/AirOrderListCell.h"
#include "classes/flights/orders/AirOrderServiceDataCenter.h"
#include "classes/flights/products/IncrementServiceSelectViewController.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/Application.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationController.h"

namespace {
// The search compares with the text's ASCII letters in capitals, as order numbers and airport
// codes are written.
std::string airOrderListUpper(std::string text) {
    // Bytes outside a to z pass unchanged, so "pek" becomes "PEK" while the UTF-8 bytes of Chinese
    // city names stay whole.
    for (auto& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}
} // namespace

bool AirOrderListViewController::returnToOrderList(ui::NavigationController& nav, bool refresh) {
    for (const auto& screen : nav.viewControllers())
        if (auto list = std::dynamic_pointer_cast<AirOrderListViewController>(screen)) {
            // Set before the pop, because viewWillAppear reads the flag when the list comes back
            // into view.
            list->setIfRefresh(refresh);
            nav.popTo(list, true);
            return true;
        }
    return false;
}

void AirOrderListViewController::openThroughLoginGate(const std::shared_ptr<ui::ViewController>& caller) {
    // The cast in the callback relies on the gate handing it the screen made here, so both must
    // name the same type.
    LoginGate::open(caller, LoginGate::make<AirOrderListViewController>("AirOrderListViewController"),
                    [](ui::ViewController& list) { static_cast<AirOrderListViewController&>(list).setIfRefresh(false); });
}

AirOrderListViewController::AirOrderListViewController(std::string nibName)
    : PullRefreshTableViewController(std::move(nibName)) {
    setTitle(localized("trip_flights_controller_normal_order_01000", "订单列表"));
}

void AirOrderListViewController::viewDidLoad() {
    auto weak = selfAs<AirOrderListViewController>();
    view()->setBackgroundColor(ui::Color::white(0.94));
    mySegmentView_ = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 44));
    view()->addSubview(mySegmentView_);
    seachView_ = std::make_shared<ui::View>(ui::Rect(10, 50, 300, 32));
    seachView_->setBackgroundColor(ui::Color::white(1));
    seachView_->layer().setCornerRadius(8);
    seachView_->layer().setBorderWidth(1);
    seachView_->layer().setBorderColor(ui::Color::white(0.67));
    view()->addSubview(seachView_);
    seachTextField_ = std::make_shared<ui::TextField>(ui::Rect(10, 1, 280, 30));
    seachTextField_->setPlaceholder(
        localized("trip_flights_controller_normal_order_01004", "请输入订单号或起抵城市搜索订单"));
    seachTextField_->setReturnKeyType(ui::ReturnKeyType::Done);
    seachTextField_->setDelegate(selfAs<AirOrderListViewController>());
    seachTextField_->addAction(ui::EditingChanged,
                               ifAlive(weak, [](AirOrderListViewController& s, ui::Control&) { s.textfieldValueChanged(); }));
    seachTextField_->addAction(ui::EditingDidEnd,
                               ifAlive(weak, [](AirOrderListViewController& s, ui::Control&) { s.hideKeyBoard(); }));
    seachView_->addSubview(seachTextField_);
    // The table starts at 88, below the 44-point tab bar and the search box, which ends at 50 + 32
    // = 82.
    myTableView_ = std::make_shared<ui::TableView>(ui::Rect(0, 88, 320, view()->frame().height() - 88));
    myTableView_->setBackgroundView(std::make_shared<ui::View>());
    myTableView_->backgroundView()->setBackgroundColor(ui::Color::white(1));
    myTableView_->setShowsVerticalScrollIndicator(false);
    myTableView_->setShowsHorizontalScrollIndicator(false);
    myTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    myTableView_->setDataSource(selfAs<AirOrderListViewController>());
    myTableView_->setDelegate(selfAs<AirOrderListViewController>());
    view()->addSubview(myTableView_);
    // Must come before the base viewDidLoad, which needs to know the table.
    setUiTableView(myTableView_);
    // The base attaches the pull-down and pull-up views to the table.
    PullRefreshTableViewController::viewDidLoad();

    mySegment_ = std::make_shared<SegmentCustom>(
        mySegmentView_->bounds(),
        std::vector<std::string>{localized("trip_flights_controller_normal_order_01008", "未完成订单"),
                                 localized("trip_flights_controller_normal_order_01009", "已完成订单")});
    mySegmentView_->addSubview(mySegment_);
    mySegment_->setMyDegegate(selfAs<AirOrderListViewController>());
    mySegment_->selectItemAtIndex(1);
    currentSegmentIndex_ = 1;

    noDatalable_ = std::make_shared<ui::Label>(ui::Rect(0, 100, myTableView_->frame().width(), 100));
    noDatalable_->setTextColor(ui::Color::gray());
    noDatalable_->setTextAlignment(ui::TextAlignment::Center);
    noDatalable_->setHidden(true);
    myTableView_->addSubview(noDatalable_);

    // The controller stores these handlers itself, so they hold it weakly; a strong reference
    // would make it own itself and never be freed.
    refreshTable_back = [weak = std::weak_ptr(weak)](PullRefreshTableViewController&) {
        if (auto s = weak.lock()) s->initOrderList();
    };
    moreDataTable_back = [weak = std::weak_ptr(weak)](PullRefreshTableViewController&) {
        if (auto s = weak.lock()) s->roldMore();
    };
    addCancalHttpArrWithURLString(AirOrderEngine::kListPath, std::nullopt);
    // The first load, as if pulled down.
    initOrderList();
}

void AirOrderListViewController::viewWillAppear(bool animated) {
    PullRefreshTableViewController::viewWillAppear(animated);
    // The view has its size under the navigation bar only once it is on the stack.
    myTableView_->setFrame({0, 88, 320, view()->bounds().height() - 88});
    if (ifRefresh_) {
        // The tab is chosen before the load starts, because the load ends by selecting whatever
        // currentSegmentIndex_ holds at that moment.
        mySegment_->selectItemAtIndex(1);
        currentSegmentIndex_ = 1;
        ProgressIndicator::showDialWithView(view());
        initOrderList();
    }
    foundation::Dispatch::after(0.4, ifAlive(selfAs<AirOrderListViewController>(),
                                             [](AirOrderListViewController& s) { s.myTableView_->reloadData(); }));
}

// Starts both tabs over at page 1. The finished orders are asked for only after the unfinished
// ones have arrived, so the progress view and the pull-down end once, after the second reply. If
// the first request fails, the second is not sent and the finished array stays as it was.
void AirOrderListViewController::initOrderList() {
    currentPage_ = pageOfTab_[0] = pageOfTab_[1] = 1;
    auto weak = std::weak_ptr(selfAs<AirOrderListViewController>());
    auto failed = [weak](const std::string& text) {
        if (auto s = weak.lock()) s->listFailed(text, false);
    };
    auto center = AirOrderServiceDataCenter::sharedInstance();
    center->queryAirOrderList(
        1, 0, kPageSize,
        [weak, center, failed](std::vector<AirOrder> unfinished) {
            auto self = weak.lock();
            if (!self) return;
            // Replaces the array but leaves the table alone; the rows on screen are a copy and
            // change only when the second reply selects the tab.
            self->notFinishedOrderArray_ = std::move(unfinished);
            center->queryAirOrderList(
                1, 1, kPageSize,
                [weak](std::vector<AirOrder> finished) {
                    auto s = weak.lock();
                    if (!s) return;
                    ProgressIndicator::hideDialWithView(s->view());
                    s->finisedOrderArray_ = std::move(finished);
                    // Uses the tab selected now, which the user may have changed while the
                    // requests ran. It also clears the search text and takes the new total.
                    s->selectWithButtonIndex(s->currentSegmentIndex_);
                    s->stopLoading();
                    s->myTableView_->reloadData();
                },
                failed);
        },
        failed);
}

// Ends the indicator that belongs to the request: the network activity sign for a further page,
// the progress view for a full load. An empty text raises no alert, but the rest of the clean-up
// still runs.
void AirOrderListViewController::listFailed(const std::string& text, bool loadMore) {
    if (loadMore) ui::Application::shared().setNetworkActivityIndicatorVisible(false);
    else ProgressIndicator::hideDialWithView(view());
    if (!text.empty()) Notify::showAlertDialog({}, text);
    // Whatever the text, the refreshing view ends: a failed page never leaves it spinning.
    if (!loadMore) selectWithButtonIndex(currentSegmentIndex_);
    stopLoading();
}

// Makes a tab current, both when the segment control reports a choice and after a load. An index
// other than 1 counts as the unfinished tab. The search text is cleared because the full tab is
// shown again.
void AirOrderListViewController::selectWithButtonIndex(int index) {
    currentSegmentIndex_ = index;
    seachTextField_->setText("");
    const int tab = index == 1 ? 1 : 0;
    // A copy, so that the search can drop rows from it without losing loaded orders.
    currentOrderArray_ = tabList(tab);
    currentPage_ = pageOfTab_[tab];
    noDatalable_->setText(tab == 1
                              ? localized("trip_flights_controller_normal_order_01014", "您目前没有已完成机票订单")
                              : localized("trip_flights_controller_normal_order_01013", "您目前没有未完成机票订单"));
    // The host's total for the tab is read from its first loaded order; an empty tab counts as 0.
    // requestPage compares it with the page position to tell a missing page from the end of the
    // list.
    total_ = currentOrderArray_.empty() ? 0 : currentOrderArray_.front().ticketOrderSum;
    noDatalable_->setHidden(!currentOrderArray_.empty());
    myTableView_->reloadData();
}

void AirOrderListViewController::roldMore() {
    const int tab = currentSegmentIndex_ == 1 ? 1 : 0;
    // The page is raised before the request, since requestPage reads it from here; the failure
    // handler there takes the step back.
    pageOfTab_[tab] += 1;
    // Drops an active search first, so the page about to arrive is added to the full list on
    // screen.
    selectWithButtonIndex(currentSegmentIndex_);
    requestPage(tab, false);
}

// Asks for the tab's current page and appends the reply. Tab and page are captured by value, so a
// reply goes to the list it was asked for even if the user has switched tabs meanwhile. `again`
// marks the single repeat after an empty page.
void AirOrderListViewController::requestPage(int tab, bool again) {
    ui::Application::shared().setNetworkActivityIndicatorVisible(true);
    auto weak = std::weak_ptr(selfAs<AirOrderListViewController>());
    const int page = pageOfTab_[tab];
    AirOrderServiceDataCenter::sharedInstance()->queryAirOrderList(
        page, tab, kPageSize,
        [weak, tab, page, again](std::vector<AirOrder> orders) {
            auto s = weak.lock();
            if (!s) return;
            ui::Application::shared().setNetworkActivityIndicatorVisible(false);
            // With a total of 12 and five orders to a page, an empty page 3 has (3 - 1) * 5 = 10
            // orders before it, fewer than 12, so it is asked again. An empty page 4 has 15 before
            // it and is taken as the end.
            if (!orders.empty()) {
                auto& list = s->tabList(tab);
                list.insert(list.end(), std::make_move_iterator(orders.begin()), std::make_move_iterator(orders.end()));
                // The rows on screen follow only if this tab is still shown and no search is
                // typed. Otherwise the orders wait in the tab's array until the tab is selected or
                // the search text changes.
                if ((s->currentSegmentIndex_ == 1 ? 1 : 0) == tab && s->seachTextField_->text().empty())
                    s->currentOrderArray_ = list;
            } else if (!again && (page - 1) * kPageSize < s->total_) {
                // An empty page short of the total is asked once more, never in a loop.
                s->requestPage(tab, true);
            }
            s->stopLoading();
            s->myTableView_->reloadData();
        },
        [weak, tab, page](const std::string& text) {
            auto s = weak.lock();
            if (!s) return;
            // The page was not had: the next pull asks it again instead of skipping it.
            if (s->pageOfTab_[tab] == page) {
                // Reached only while the tab still stands at the page that failed. If a refresh
                // has set it back to 1 meanwhile, a late failure of page 3 leaves that 1 alone.
                s->pageOfTab_[tab] = page - 1;
                if ((s->currentSegmentIndex_ == 1 ? 1 : 0) == tab) s->currentPage_ = page - 1;
            }
            s->listFailed(text, true);
        });
}

// Filters from the tab's full array at each change, not from the rows shown, so deleting a letter
// brings back orders that the longer text had excluded.
void AirOrderListViewController::textfieldValueChanged() {
    const std::string text = seachTextField_->text();
    const auto& full = tabList(currentSegmentIndex_ == 1 ? 1 : 0);
    if (text.empty()) {
        currentOrderArray_ = full;
    } else {
        const std::string wanted = airOrderListUpper(text);
        // An order stays when the typed text occurs anywhere in its origin, its destination or its
        // number. The fields themselves are compared as they stand, without changing their case.
        auto holds = [&](const std::string& field) { return !field.empty() && field.find(wanted) != std::string::npos; };
        currentOrderArray_.clear();
        for (const auto& o : full)
            if (holds(o.firstOriInfo) || holds(o.firstDestInfo) || holds(o.orderNo)) currentOrderArray_.push_back(o);
    }
    myTableView_->reloadData();
}

// Runs when editing ends. With the field empty it restores the full tab; a typed search keeps its
// filtered rows.
void AirOrderListViewController::hideKeyBoard() {
    seachTextField_->resignFirstResponder();
    if (seachTextField_->text().empty()) {
        currentOrderArray_ = tabList(currentSegmentIndex_ == 1 ? 1 : 0);
        myTableView_->reloadData();
    }
}

void AirOrderListViewController::backPrePage(ui::View*) {
    cancalHttp();
    view()->endEditing(true);
    if (auto nav = navigationController()) nav->popToRoot(true);
}

int AirOrderListViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(currentOrderArray_.size());
}

// Chooses by the same flag as cellForRow, so the height fits the kind of cell: 148 with the buying
// strip, 120 without. Change the two together.
double AirOrderListViewController::heightForRow(ui::TableView&, ui::IndexPath ip) {
    if (ip.row < 0 || ip.row >= static_cast<int>(currentOrderArray_.size())) return AirOrderListCell::kHeight;
    return currentOrderArray_[ip.row].orderCanBuyXprod ? AirOrderListCanBuyXpodCell::kHeight : AirOrderListCell::kHeight;
}

std::shared_ptr<ui::TableViewCell> AirOrderListViewController::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    if (ip.row < 0 || ip.row >= static_cast<int>(currentOrderArray_.size())) return nullptr;
    const AirOrder& order = currentOrderArray_[ip.row];
    char id[64];
    // The identifier carries the position, as in "AirOrderListCell_0_3", so a cell is reused for
    // the same row. The prefix and two full-length ints take 40 characters, well within the
    // buffer.
    std::snprintf(id, sizeof id, "AirOrderListCell_%d_%d", ip.section, ip.row);
    auto reused = std::dynamic_pointer_cast<AirOrderListCell>(t.dequeueReusableCell(id));
    const bool wantsBuy = order.orderCanBuyXprod;
    // The order at a position can change with the tab, the search or a reload, so a cell of the
    // wrong kind is replaced by a new one instead of being filled.
    if (!reused || (std::dynamic_pointer_cast<AirOrderListCanBuyXpodCell>(reused) != nullptr) != wantsBuy) {
        if (wantsBuy) {
            auto buy = AirOrderListCanBuyXpodCell::create(id);
            auto weak = std::weak_ptr(selfAs<AirOrderListViewController>());
            // The action is added once, when the cell is made. It holds the controller weakly,
            // because the controller owns the table that holds the cell.
            buy->buyXpodButton->addAction(ui::TouchUpInside, [weak](ui::Control& c) {
                if (auto s = weak.lock()) s->goBuyXpod(static_cast<ui::Button&>(c));
            });
            reused = buy;
        } else {
            reused = AirOrderListCell::create(id);
        }
    }
    // The tag is how goBuyXpod finds the order: it is an index into currentOrderArray_.
    if (auto buy = std::dynamic_pointer_cast<AirOrderListCanBuyXpodCell>(reused)) buy->buyXpodButton->setTag(ip.row);
    reused->fill(order);
    return reused;
}

void AirOrderListViewController::didSelectRow(ui::TableView& t, ui::IndexPath ip) {
    if (ip.row < 0 || ip.row >= static_cast<int>(currentOrderArray_.size())) return;
    seachTextField_->resignFirstResponder();
    if (auto cell = std::dynamic_pointer_cast<AirOrderListCell>(t.cellForRow(ip)))
        cell->bgView->setBackgroundColor(ui::Color::white(0.82));
    // Checked before the detail is built, so a tap that arrives when another screen is on top
    // opens nothing.
    if (!isOnTop()) return;
    auto detail = std::make_shared<AirOrderDetailViewController>("AirOrderDetailViewController");
    detail->setJumpOrderNo(currentOrderArray_[ip.row].orderNo);
    // The tab index doubles as the pay flag: 0 for unfinished and 1 for finished, the same values
    // the list request sends.
    detail->setPayFlag(currentSegmentIndex_);
    pushIfOnTop(detail);
}

// Reads the row from the button's tag and checks its range again, as the shown array can have
// become shorter since the cell was filled.
void AirOrderListViewController::goBuyXpod(ui::Button& button) {
    const int row = button.tag();
    if (row < 0 || row >= static_cast<int>(currentOrderArray_.size())) return;
    const AirOrder& order = currentOrderArray_[row];
    if (!isOnTop()) return;
    auto buy = std::make_shared<IncrementServiceSelectViewController>();
    // The same class id is handed over twice, here as text and below as a number.
    buy->setMoneyClassId(std::to_string(order.convertMoneyClassId));
    buy->setOrderNo(order.orderNo);
    buy->setCovertMoneyClassId(order.convertMoneyClassId);
    pushIfOnTop(buy);
}
