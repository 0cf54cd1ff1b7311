/*
 * Shows a paged list of applications and opens the detail of the one tapped. The header's action
 * resets the state and asks for page 1; the footer's action works out the next page from the
 * counters of the last page received. Answers go through handlePageData, which merges them into
 * expressListArray_, and then finishRefresh, which redraws the table and releases both refresh
 * views. curExpressPage_ is the shared state behind this: while it is empty, the next answer
 * counts as a first page. isFinishDownload_ decides whether an empty list shows its text or stays
 * blank.
 */
#include "classes/express/MyExpressesViewController.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

#include "classes/account/User.h"
#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/common/controls/PullRefreshViews.h"
#include "classes/express/DeliveryDataCenter.h"
#include "classes/express/DeliveryEngine.h"
#include "classes/express/ExpressCell.h"
#include "classes/express/ExpressDeliveryViewController.h"
#include "classes/express/ExpressesDetailViewController.h"
#include "platform/ui/NavigationController.h"

namespace {
// The decimal number a counter starts with; 0 for none and for a negative one.
int expressCounter(const std::string& text) {
    // Text after the digits is ignored: "12abc" gives 12 and "+7" gives 7, while "", "abc" and
    // "-3" give 0. Callers therefore can't tell a missing counter from a real zero.
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long n = 0;
    // The cast to unsigned char is needed because isdigit is undefined for a negative char, which
    // bytes of UTF-8 text can be.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && n < 1000000000; ++i) n = n * 10 + (text[i] - '0');
    return negative ? 0 : static_cast<int>(n);
}

// What load-more does with the current page: ask this page number, or nothing (0).
int expressNextPage(const ExpressPage& p) {
    const int i = expressCounter(p.pageIndex), s = expressCounter(p.pageSize), t = expressCounter(p.totalPage),
              r = expressCounter(p.totalRecord);
    // A missing page number or page total ends paging, as does a page number beyond the total.
    if (i == 0 || t == 0 || i > t) return 0;
    // With page 2 of 3 this gives 3. On page 3 of 3 with size 5 and a total of 13, two entries on
    // the page make 2 * 5 + 2 = 12, so page 3 is asked again; three entries make 13 and the result
    // is 0.
    if (i < t) return i + 1;
    // The last page: asked again while the loaded pages hold fewer than the host's total.
    return static_cast<long long>(i - 1) * s + static_cast<long long>(p.detailList.size()) < r ? i : 0;
}
} // namespace

MyExpressesViewController::MyExpressesViewController(std::string nibName) : MyNavigationViewController(std::move(nibName)) {}

MyExpressesViewController::~MyExpressesViewController() {
    // Both views are still null if viewDidLoad never ran, hence the checks.
    if (myheaders_) myheaders_->detach();
    if (myfooters_) myfooters_->detach();
}

void MyExpressesViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    view()->setExclusiveTouch(true);
    expressListArray_.clear();
    setTitle(localized("trip_expressdelivery_controller_010002", "我的快件"));
    auto self = selfAs<MyExpressesViewController>();
    const double top = getScreenHeightS();
    // The table has to exist before addHeader and addFooter, which attach their views to it, and
    // before any answer arrives, since finishRefresh uses it unchecked.
    activeTableView_ = std::make_shared<ui::TableView>(
        ui::Rect(0, top, view()->bounds().width(), view()->bounds().height() - top));
    activeTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    activeTableView_->setAlwaysBounceVertical(true);
    activeTableView_->setDataSource(self);
    activeTableView_->setDelegate(self);
    view()->addSubview(activeTableView_);
    addHeader();
    addFooter();
    registerNeedCancelURL();
}

void MyExpressesViewController::addHeader() {
    myheaders_ = PullRefreshViews::header();
    myheaders_->setAction(ifAlive(selfAs<MyExpressesViewController>(), &MyExpressesViewController::requestFirstPageExpressList));
    myheaders_->attachTo(activeTableView_);
    // Refreshing begins last, once the action is set and the view is attached, so the screen loads
    // its first page without a pull.
    myheaders_->beginRefreshing();
}

void MyExpressesViewController::addFooter() {
    myfooters_ = PullRefreshViews::footer();
    myfooters_->setAction(ifAlive(selfAs<MyExpressesViewController>(), &MyExpressesViewController::requestExpressList));
    myfooters_->attachTo(activeTableView_);
}

void MyExpressesViewController::registerNeedCancelURL() {
    // These are the paths of the two requests this screen makes; backPrePage calls cancalHttp when
    // the user leaves.
    addCancalHttpArrWithURLString(DeliveryEngine::kListPath, std::nullopt);
    addCancalHttpArrWithURLString(DeliveryEngine::kDetailPath, std::nullopt);
}

void MyExpressesViewController::getExpressListForIndex(int pageIndex) {
    // Until an answer comes, an empty list draws a blank row instead of claiming that there are no
    // orders.
    isFinishDownload_ = false;
    const DeliveryDataCenter::Params fields = {{"usersId", User::sharedInstance()->userId()},
                                               {"pageSize", std::to_string(kPageSize)},
                                               {"pageIndex", std::to_string(pageIndex)}};
    auto self = selfAs<MyExpressesViewController>();
    DeliveryDataCenter::requestDeliveryList_DataCenter(
        fields,
        ifAlive(self, [](MyExpressesViewController& s, const ExpressPage& page) {
            // The flag is set before the table is reloaded, because the empty row reads it while
            // it is being drawn. The failure branch below keeps the same order.
            s.isFinishDownload_ = true;
            s.handlePageData(page);
        }),
        ifAlive(self, [](MyExpressesViewController& s, const std::string& text) {
            s.isFinishDownload_ = true;
            s.finishRefresh();
            // requestFirstPageExpressList clears curExpressPage_, so a failure with no page loaded
            // stays silent, while a failed load-more shows its text.
            if (s.curExpressPage_ && !text.empty()) s.alertIfOnTop({}, text);
        }));
}

void MyExpressesViewController::requestFirstPageExpressList() {
    // Clearing the page makes handlePageData replace the list rather than append to it. The table
    // is not reloaded here, so its old rows can outlive the entries until the answer arrives.
    curExpressPage_.reset();
    expressListArray_.clear();
    getExpressListForIndex(1);
}

void MyExpressesViewController::requestExpressList() {
    // Without a page there are no counters to go by, for example after a failed first load, so
    // pulling up starts at page 1.
    if (!curExpressPage_) return getExpressListForIndex(1);
    const int next = expressNextPage(*curExpressPage_);
    // With nothing to ask for, the footer must still be told to stop refreshing.
    if (next == 0) return finishRefresh();
    getExpressListForIndex(next);
}

bool MyExpressesViewController::hasMorePages(const std::optional<ExpressPage>& page) {
    return page && expressNextPage(*page) != 0;
}

void MyExpressesViewController::handlePageData(const ExpressPage& page) {
    if (!curExpressPage_) {
        expressListArray_ = page.detailList;
    } else if (curExpressPage_->pageIndex == page.pageIndex) {
        // The same page fetched again replaces its entries at the end of the list.
        std::unordered_set<const Express*> old;
        // Old entries are recognised by pointer, which works because the list holds the same
        // shared objects as the page they came from. If page 3 held two of 12 entries and now
        // returns three, two are erased and three appended, making 13.
        for (const auto& e : curExpressPage_->detailList) old.insert(e.get());
        std::erase_if(expressListArray_, [&old](const std::shared_ptr<Express>& e) { return old.count(e.get()) > 0; });
        expressListArray_.insert(expressListArray_.end(), page.detailList.begin(), page.detailList.end());
    } else if (expressCounter(page.pageIndex) > expressCounter(curExpressPage_->pageIndex)) {
        expressListArray_.insert(expressListArray_.end(), page.detailList.begin(), page.detailList.end());
    }
    // Stored after the comparisons above, which need the previous page, and before finishRefresh,
    // which takes the has-more state from it.
    curExpressPage_ = page;
    finishRefresh();
}

void MyExpressesViewController::finishRefresh() {
    activeTableView_->reloadData();
    const bool more = hasMorePages(curExpressPage_);
    // addHeader begins refreshing before addFooter creates the footer, so a view may still be null
    // here.
    for (const auto& v : {myheaders_, myfooters_}) {
        if (!v) continue;
        v->setHasMore(more);
        v->endRefreshing();
    }
}

int MyExpressesViewController::numberOfRows(ui::TableView&, int) {
    // An empty list still has one row, which carries the empty text; the other row callbacks test
    // for emptiness first for the same reason.
    return expressListArray_.empty() ? 1 : static_cast<int>(expressListArray_.size());
}

std::shared_ptr<ui::TableViewCell> MyExpressesViewController::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    if (expressListArray_.empty()) {
        auto cell = t.dequeueReusableCell("EmptyCell");
        if (!cell) {
            cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "EmptyCell");
            cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
            auto label = std::make_shared<ui::Label>(ui::Rect(0, 0, t.bounds().width(), kEmptyRowHeight));
            label->setTextAlignment(ui::TextAlignment::Center);
            label->setTag(1);
            cell->contentView()->addSubview(label);
        }
        // The text is set on reused cells too, since the flag may have changed since the cell was
        // made.
        if (auto label = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(1)))
            label->setText(isFinishDownload_ ? localized("trip_expressdelivery_controller_020005", "您目前暂无订单信息") : "");
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<ExpressCell>(t.dequeueReusableCell(ExpressCell::kIdentifier));
    if (!cell) cell = ExpressCell::create();
    cell->setCurExpress(expressListArray_.at(static_cast<std::size_t>(ip.row)));
    // A reused cell still has the layout of its former entry, so it is laid out again after the
    // new one is set.
    cell->layoutWithExpress();
    return cell;
}

double MyExpressesViewController::heightForRow(ui::TableView&, ui::IndexPath ip) {
    // Has to branch as cellForRow does: the placeholder row has no entry, and at() would throw for
    // it.
    if (expressListArray_.empty()) return kEmptyRowHeight;
    return ExpressCell::heightFor(*expressListArray_.at(static_cast<std::size_t>(ip.row)));
}

void MyExpressesViewController::didSelectRow(ui::TableView&, ui::IndexPath ip) {
    // Ignores a tap on the placeholder row, and on a row whose entry is already gone from the
    // list.
    if (expressListArray_.empty() || ip.row < 0 || static_cast<std::size_t>(ip.row) >= expressListArray_.size()) return;
    openDetail(expressListArray_[static_cast<std::size_t>(ip.row)]);
}

void MyExpressesViewController::openDetail(const std::shared_ptr<Express>& express) {
    ProgressIndicator::showDialWithView(view());
    auto self = selfAs<MyExpressesViewController>();
    DeliveryDataCenter::requestDeliveryDetail_DataCenter(
        {{"usersId", User::sharedInstance()->userId()}, {"expressNo", express->expressNo}},
        ifAlive(self, [express](MyExpressesViewController& s, const ExpressDetails& details) {
            ProgressIndicator::hideDialWithView(s.view());
            auto detail = std::make_shared<ExpressesDetailViewController>("ExpressesDetailViewController");
            // Both parts are set before the push, because the detail screen builds its rows once
            // from them.
            detail->setCurExpress(express);
            detail->setCurExpressDetails(details);
            s.pushIfOnTop(detail);
        }),
        ifAlive(self, [](MyExpressesViewController& s, const std::string& text) {
            ProgressIndicator::hideDialWithView(s.view());
            if (!text.empty()) s.alertIfOnTop({}, text);
        }));
}

void MyExpressesViewController::backPrePage(ui::View*) {
    // Does nothing unless this screen is on top, so a repeated back tap during the transition
    // can't pop a further screen.
    if (!isOnTop()) return;
    cancalHttp();
    auto nav = navigationController();
    if (!nav) return;
    // With the form, the result screen and this list on the stack, this goes back two screens at
    // once. If there is no form below, a plain pop goes back one.
    for (const auto& vc : nav->viewControllers())
        if (std::dynamic_pointer_cast<ExpressDeliveryViewController>(vc)) {
            nav->popTo(vc, true);
            return;
        }
    nav->pop(true);
}
