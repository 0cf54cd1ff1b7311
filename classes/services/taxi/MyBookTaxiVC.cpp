/*
 * Loads the bookings page by page into orderArray_ and shows them in a table with a pull-down
 * header and a pull-up footer. Both pulls end in getTaxiOrder, whose reply is appended to the
 * array and then shown by refreshTableView on the main queue. Success, failure and the end of the
 * list all pass through endLater and doneWithView, which stop the refresh view that started the
 * load. A tapped order is handed to the detail screen through the shared BookTaxiModel.
 */
#include "classes/services/taxi/MyBookTaxiVC.h"

#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/controls/PullRefreshViews.h"
#include "classes/services/taxi/BookTaxiModel.h"
#include "classes/services/taxi/HomeBookTaxiVC.h"
#include "classes/services/taxi/MyBookTaxiCell.h"
#include "classes/services/taxi/OrderDetailsVC.h"
#include "classes/services/taxi/TaxiService.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Values.h"

MyBookTaxiVC::MyBookTaxiVC(std::string nibName) : MyNavigationViewController(std::move(nibName)) {}

MyBookTaxiVC::~MyBookTaxiVC() {
    // Both refresh views are still null when the view was never loaded.
    if (myheaders_) myheaders_->detach();
    if (myfooters_) myfooters_->detach();
}

void MyBookTaxiVC::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    auto self = selfAs<MyBookTaxiVC>();
    const double top = getScreenHeightS();
    const double width = view()->bounds().width(), height = view()->bounds().height();
    uiTableView_ = std::make_shared<ui::TableView>(ui::Rect(0, top, width, height - top));
    uiTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    uiTableView_->setAlwaysBounceVertical(true);
    uiTableView_->setDataSource(self);
    uiTableView_->setDelegate(self);
    view()->addSubview(uiTableView_);
    ltip_ = std::make_shared<ui::Label>(ui::Rect(0, top + 60, width, 30));
    ltip_->setTextAlignment(ui::TextAlignment::Center);
    ltip_->setText(localized("trip_taxi_controller_MyBookTaxi_04009", "您目前还没有预约记录"));
    ltip_->setHidden(true);
    view()->addSubview(ltip_);
    setTitle(localized("trip_taxi_controller_MyBookTaxi_04008", "我的预约"));
    addCancalHttpArrWithURLString(TaxiNetwork::kListPath, std::nullopt);

    myheaders_ = PullRefreshViews::header();
    myheaders_->setAction(ifAlive(self, &MyBookTaxiVC::reload));
    myheaders_->attachTo(uiTableView_);
    myfooters_ = PullRefreshViews::footer();
    myfooters_->setAction(ifAlive(self, [](MyBookTaxiVC& s) {
        // An earlier pull may have left this false at the end of the list, so each pull starts
        // from true and lets the total decide again.
        s.hasMore_ = true;
        s.backgroundRoldMoreView();
    }));
    myfooters_->attachTo(uiTableView_);
    myheaders_->beginRefreshing();
}

void MyBookTaxiVC::viewWillAppear(bool animated) {
    MyNavigationViewController::viewWillAppear(animated);
    // Despite its name the flag means that the screen has appeared before: it is false on the
    // first appearance, where viewDidLoad has already started the header, and true on later ones.
    if (isFirst_) reload();
    isFirst_ = true;
}

void MyBookTaxiVC::reload() {
    pageNo4_ = 1;
    // -1 means that the total is not known yet.
    maxPageSize4_ = -1;
    orderArray_.clear();
    // The table has to drop its rows along with the array, or cellForRow could be asked for an
    // order that is gone.
    uiTableView_->reloadData();
    getTaxiOrder(1, myheaders_);
}

void MyBookTaxiVC::backgroundRoldMoreView() {
    // Without a total no page with orders has come yet, so the current page is asked for instead
    // of the next one.
    if (maxPageSize4_ == -1) return getTaxiOrder(pageNo4_, myfooters_);
    // With 20 bookings, page 1 gives 8 < 20 and page 2 gives 16 < 20, so pages 2 and 3 are loaded;
    // after page 3, 24 < 20 fails and the list has ended. The product is formed as long long so
    // that it cannot overflow an int.
    if (static_cast<long long>(pageNo4_) * pageSize4 < maxPageSize4_) return getTaxiOrder(pageNo4_ + 1, myfooters_);
    hasMore_ = false;
    endLater(myfooters_);
}

void MyBookTaxiVC::getTaxiOrder(int pageNo, const std::shared_ptr<ui::RefreshView>& view) {
    auto self = selfAs<MyBookTaxiVC>();
    std::weak_ptr<ui::RefreshView> weakView = view;
    TaxiService::getUserBooktaxiOrderListIndex(
        std::to_string(pageNo), std::to_string(pageSize4),
        ifAlive(self, [pageNo, weakView](MyBookTaxiVC& s, const nlohmann::json& reply) {
            if (!reply.is_object()) {
                s.alertIfOnTop({}, localized("trip_taxi_infrastructure_TaxiNetwork_04000", "返回数据格式错误"));
                return s.endLater(weakView.lock());
            }
            // The page counts as loaded once its reply came; a failed page is asked again.
            s.pageNo4_ = pageNo;
            const auto& list = foundation::values::field(reply, "detaliList");
            // An empty or missing list leaves the total as it was, so after a reload it stays at
            // -1.
            if (list.is_array() && !list.empty()) {
                s.maxPageSize4_ = foundation::values::longLongValue(foundation::values::field(reply, "totalRecord"));
                for (const auto& element : list) {
                    auto order = std::make_shared<TaxiOrderModel>();
                    order->bindTaxiOrderData(element);
                    s.orderArray_.push_back(order);
                }
            }
            foundation::Dispatch::mainAsync(ifAlive(s.selfAs<MyBookTaxiVC>(), [weakView](MyBookTaxiVC& me) {
                me.refreshTableView(weakView.lock());
            }));
        }),
        ifAlive(self, [weakView](MyBookTaxiVC& s, const std::string& text) {
            // An empty error text raises no alert, but the refresh view still has to be stopped.
            if (!text.empty()) s.alertIfOnTop({}, text);
            s.endLater(weakView.lock());
        }));
}

void MyBookTaxiVC::refreshTableView(const std::shared_ptr<ui::RefreshView>& view) {
    uiTableView_->setScrollEnabled(!orderArray_.empty());
    // The tip appears only after a valid reply that leaves the array empty; a failed request does
    // not come through here.
    ltip_->setHidden(!orderArray_.empty());
    uiTableView_->reloadData();
    hasMore_ = true;
    endLater(view);
}

void MyBookTaxiVC::endLater(const std::shared_ptr<ui::RefreshView>& view) {
    std::weak_ptr<ui::RefreshView> weakView = view;
    // hasMore_ is read when the second is over, not when the call is made. The weak pointer keeps
    // the delay from holding the refresh view alive.
    foundation::Dispatch::after(1.0, ifAlive(selfAs<MyBookTaxiVC>(), [weakView](MyBookTaxiVC& s) {
                                    s.doneWithView(weakView.lock());
                                }));
}

void MyBookTaxiVC::doneWithView(const std::shared_ptr<ui::RefreshView>& view) {
    if (!view) return;
    view->setHasMore(hasMore_);
    view->endRefreshing();
}

int MyBookTaxiVC::numberOfRows(ui::TableView&, int) { return static_cast<int>(orderArray_.size()); }

double MyBookTaxiVC::heightForRow(ui::TableView&, ui::IndexPath) { return MyBookTaxiCell::kHeight; }

std::shared_ptr<ui::TableViewCell> MyBookTaxiVC::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    // The cast gives null both for an empty reuse pool and for a cell of another class; either way
    // a new cell is built.
    auto cell = std::dynamic_pointer_cast<MyBookTaxiCell>(t.dequeueReusableCell(MyBookTaxiCell::kIdentifier));
    if (!cell) cell = MyBookTaxiCell::create();
    cell->show(*orderArray_.at(static_cast<std::size_t>(ip.row)));
    return cell;
}

void MyBookTaxiVC::didSelectRow(ui::TableView&, ui::IndexPath ip) { sendClickEvent(ip); }

void MyBookTaxiVC::sendClickEvent(ui::IndexPath ip) {
    // A tap may name a row that a reload has just removed.
    if (ip.row < 0 || static_cast<std::size_t>(ip.row) >= orderArray_.size()) return;
    if (auto cell = std::dynamic_pointer_cast<MyBookTaxiCell>(uiTableView_->cellForRow(ip)))
        cell->cellBG->setBackgroundColor(ui::Color::white(0.82));
    // This must be set before the push, because OrderDetailsVC reads the order from the shared
    // model when its view loads.
    BookTaxiModel::shareInstance()->taxiOrderModel = orderArray_[static_cast<std::size_t>(ip.row)];
    pushIfOnTop(std::make_shared<OrderDetailsVC>());
}

void MyBookTaxiVC::backPrePage(ui::View* sender) {
    // If popBackTo finds no screen to return to, the ordinary back step takes over; otherwise the
    // requests are cancelled here.
    if (!HomeBookTaxiVC::popBackTo(*this)) return MyNavigationViewController::backPrePage(sender);
    cancalHttp();
}
