/*
 * Shows the user's hotel orders in a table filled page by page. The pull-down header runs
 * getOrderInfo, which asks for page 1 and replaces the rows; the pull-up footer runs
 * backgroundRoldMore, which checks the total and lets roldMore and requestPage append the next
 * page. Both paths end in doneWithView, which reloads the table and ends the refresh view. The
 * page number and total live in the shared Paging, the rows and flags in the screen. A tap opens
 * the order's detail, and a cancellation there sets refreshOnReturn_, which viewWillAppear turns
 * into a new refresh.
 */
#include "classes/services/hotel/HotelOrderListViewController.h"

#include <stdexcept>
#include <variant>

#include "classes/common/IfAlive.h"
#include "classes/common/ProcessState.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/common/controls/PullRefreshViews.h"
#include "classes/flights/orders/AirOrderListCell.h"
#include "classes/services/hotel/HotelOrderDataCenter.h"
#include "classes/services/hotel/HotelViews.h"
#include "classes/services/hotel/HotelOrderDetailViewController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationController.h"

namespace {
// The host's total as a number; a text that is none counts as no orders.
int hotelTotal(const std::string& text) {
    // stoi throws for a text without leading digits and for a value beyond int, and both give 0.
    // Leading digits are enough: "12" and "12x" both give 12.
    try {
        return std::stoi(text);
    } catch (...) {
        return 0;
    }
}

std::string hotelListErrorText(const HotelOrderEngine::ListError& e) {
    if (const auto* text = std::get_if<std::string>(&e)) return *text;
    // With the text case gone, the dictionary is the one alternative left. A missing or non-text
    // message gives an empty string, not an exception.
    const auto& dict = std::get<nlohmann::json>(e);
    auto it = dict.find("ResponeseMessage");
    return it != dict.end() && it->is_string() ? it->get<std::string>() : std::string();
}
} // namespace

HotelOrderListViewController::Paging& HotelOrderListViewController::paging() {
    static Paging shared;
    // As the initializer of a static, the enrolment runs once, on the first call. The enrolled
    // function puts back page 1 and total -1; it needs no capture because shared is static.
    static const bool enrolled = (ProcessState::enroll(typeid(Paging), [] { shared = Paging{}; }), true);
    (void)enrolled;
    return shared;
}

HotelOrderListViewController::HotelOrderListViewController(std::string nibName)
    : MyNavigationViewController(std::move(nibName)) {}

HotelOrderListViewController::~HotelOrderListViewController() {
    if (myheaders_) myheaders_->detach();
    if (myfooters_) myfooters_->detach();
    // The indicator belongs to the whole application, so it must not stay on when the list goes
    // while a page is under way.
    if (loadingMore_) ui::Application::shared().setNetworkActivityIndicatorVisible(false);
}

void HotelOrderListViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    setTitle(localized("trip_hotel_order_controller_01001", "酒店订单"));
    view()->setBackgroundColor(ui::Color::white(1));
    addCancalHttpArrWithURLString(HotelOrderEngine::kListPath, std::nullopt);

    auto self = selfAs<HotelOrderListViewController>();
    const ui::Rect frame = view()->bounds();
    uiTableView_ = std::make_shared<ui::TableView>();
    hotelviews::fillScreen(*view(), *uiTableView_);
    uiTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    uiTableView_->setShowsVerticalScrollIndicator(false);
    uiTableView_->setShowsHorizontalScrollIndicator(false);
    uiTableView_->setAlwaysBounceVertical(true);
    if (ui::Device::systemVersionNumber() >= 7)
        uiTableView_->setTableHeaderView(std::make_shared<ui::View>(ui::Rect(0, 0, frame.width(), 0.01)));
    uiTableView_->setDataSource(self);
    uiTableView_->setDelegate(self);
    view()->addSubview(uiTableView_);

    arg_ = HotelOrderListAgument{};
    errLable_ = std::make_shared<ui::Label>(frame);
    errLable_->setTextColor(ui::Color::white(0.5));
    errLable_->setTextAlignment(ui::TextAlignment::Center);
    errLable_->setNumberOfLines(0);
    errLable_->setHidden(true);
    hotelviews::fillScreen(*view(), *errLable_);
    view()->addSubview(errLable_);

    myheaders_ = PullRefreshViews::header();
    myheaders_->setAction(ifAlive(self, [](HotelOrderListViewController& s) {
        s.hasMore_ = true;
        s.getOrderInfo(s.myheaders_.get());
    }));
    myheaders_->attachTo(uiTableView_);
    // The first load starts here, so the table, arg_, the label and the header's action must be in
    // place by now: getOrderInfo and doneWithView use them without a null check.
    myheaders_->beginRefreshing();
    myfooters_ = PullRefreshViews::footer();
    myfooters_->setAction(ifAlive(self, [](HotelOrderListViewController& s) {
        // backgroundRoldMore may have cleared hasMore_ at the last page, so a new pull starts from
        // true and lets the total decide again.
        s.hasMore_ = true;
        s.backgroundRoldMore(s.myfooters_.get());
    }));
    myfooters_->attachTo(uiTableView_);
}

void HotelOrderListViewController::viewWillAppear(bool animated) {
    MyNavigationViewController::viewWillAppear(animated);
    if (uiTableView_) hotelviews::fillScreen(*view(), *uiTableView_);
    if (errLable_) hotelviews::fillScreen(*view(), *errLable_);
    // Back from an order cancelled on its detail: the list reads the orders again.
    if (refreshOnReturn_ && myheaders_) {
        // Cleared before the refresh, so one cancellation causes one reload and not one at each
        // later appearance.
        refreshOnReturn_ = false;
        myheaders_->beginRefreshing();
    }
    std::weak_ptr<HotelOrderListViewController> weak = selfAs<HotelOrderListViewController>();
    // The reload runs cellForRow again, which gives a row greyed by didSelectRow its white
    // background back. The weak pointer keeps the timer from holding a closed list in memory.
    foundation::RunLoop::main().after(0.4, [weak] {
        if (auto s = weak.lock(); s && s->uiTableView_) s->uiTableView_->reloadData();
    });
}

void HotelOrderListViewController::getOrderInfo(ui::RefreshView* view) {
    paging().pageNo = 1;
    arg_.pageSize = std::to_string(kPageSize);
    arg_.pageNo = "1";
    auto self = selfAs<HotelOrderListViewController>();
    // Both handlers finish through this, so the dial goes and the refresh ends after a failure as
    // well as after a success.
    auto done = [view](HotelOrderListViewController& s) {
        ProgressIndicator::hideDialWithView(s.view());
        s.doneWithView(view);
    };
    HotelOrderDataCenter::getHotelListData(
        arg_,
        ifAlive(self, [done](HotelOrderListViewController& s, const std::shared_ptr<HotelListResult>& result) {
            // The old rows are dropped only once a reply is in; while the request runs, or when it
            // fails, they stay in the table.
            s.orderArray_.clear();
            if (!result->dataList.empty()) {
                paging().total = hotelTotal(result->totalRecord);
                s.orderArray_ = result->dataList;
            }
            done(s);
        }),
        ifAlive(self, [done](HotelOrderListViewController& s, const HotelOrderEngine::ListError& e) {
            if (std::holds_alternative<nlohmann::json>(e)) {
                s.errLable_->setText(hotelListErrorText(e));
                s.errLable_->setHidden(false);
            } else {
                s.alertIfOnTop({}, hotelListErrorText(e));
            }
            done(s);
        }));
}

void HotelOrderListViewController::backgroundRoldMore(ui::RefreshView* view) {
    // With a total of 12, page 1 gives 5 and page 2 gives 10, both below 12, so another page is
    // loaded; page 3 gives 15 and stops. The starting total of -1 loads nothing. The product is
    // taken in long long so that a large page number cannot overflow int.
    if (static_cast<long long>(paging().pageNo) * kPageSize < paging().total) return roldMore(view);
    hasMore_ = false;
    doneWithView(view);
}

void HotelOrderListViewController::roldMore(ui::RefreshView* view) {
    // A pull during a running page sends nothing; the handler of that page ends the refresh.
    if (loadingMore_) return;
    loadingMore_ = true;
    const int next = paging().pageNo + 1;
    ui::Application::shared().setNetworkActivityIndicatorVisible(true);
    arg_.pageSize = std::to_string(kPageSize);
    arg_.pageNo = std::to_string(next);
    try {
        requestPage(next, view);
    } catch (const std::exception& e) {
        // Nothing was sent: the flag ends here, or no further page could ever be asked.
        alertIfOnTop({}, localized("trip_hotel_controller_001", "提示"), std::string(e.what()));
        endLoadingMore();
        doneWithView(view);
    }
}

void HotelOrderListViewController::requestPage(int next, ui::RefreshView* view) {
    auto self = selfAs<HotelOrderListViewController>();
    HotelOrderDataCenter::getHotelListData(
        arg_,
        ifAlive(self, [next, view](HotelOrderListViewController& s, const std::shared_ptr<HotelListResult>& result) {
            // With page 2 loaded, a failed request for 3 never gets here, so the number stays 2
            // and the next pull asks for 3 again.
            paging().pageNo = next;
            s.orderArray_.insert(s.orderArray_.end(), result->dataList.begin(), result->dataList.end());
            // The flag drops before the footer ends its refresh, so a pull that follows at once is
            // not turned away by roldMore.
            s.endLoadingMore();
            s.doneWithView(view);
        }),
        ifAlive(self, [view](HotelOrderListViewController& s, const HotelOrderEngine::ListError& e) {
            s.alertIfOnTop({}, localized("trip_hotel_controller_001", "提示"), hotelListErrorText(e));
            s.endLoadingMore();
            s.doneWithView(view);
        }));
}

void HotelOrderListViewController::endLoadingMore() {
    loadingMore_ = false;
    ui::Application::shared().setNetworkActivityIndicatorVisible(false);
}

void HotelOrderListViewController::cancalHttp() {
    MyNavigationViewController::cancalHttp();
    // A cancelled page calls no handler: its flag ends here.
    if (loadingMore_) endLoadingMore();
}

// A null view is allowed: the table is reloaded and there is no refresh view to end. hasMore_ is
// handed over before the refresh ends, so the view closes with the right state.
void HotelOrderListViewController::doneWithView(ui::RefreshView* view) {
    uiTableView_->reloadData();
    if (!view) return;
    view->setHasMore(hasMore_);
    view->endRefreshing();
}

int HotelOrderListViewController::numberOfRows(ui::TableView&, int) { return static_cast<int>(orderArray_.size()); }

double HotelOrderListViewController::heightForRow(ui::TableView&, ui::IndexPath) { return kRowHeight; }

std::shared_ptr<ui::TableViewCell> HotelOrderListViewController::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    // The position is part of the identifier, as in "AirOrderListCell_0_3", so a cell is reused
    // only for the same section and row. The texts and colours are still set each time, since
    // another order may now stand at that position.
    const std::string identifier = "AirOrderListCell_" + std::to_string(ip.section) + "_" + std::to_string(ip.row);
    auto cell = std::dynamic_pointer_cast<AirOrderListCell>(t.dequeueReusableCell(identifier));
    if (!cell) cell = AirOrderListCell::create(identifier);
    const auto& row = orderArray_.at(static_cast<std::size_t>(ip.row));
    cell->bgView->setBackgroundColor(ui::Color::white(1));
    cell->titleLab->setText(row.hotelNmae);
    cell->orderNoLab->setText(row.reservationId);
    cell->dateLab->setText(row.resvDate);
    cell->priceLab->setText(row.orderamout);
    cell->priceLab->setTextColor(AirOrderListCell::emphasis());
    cell->statusLab->setText(row.orderStatus);
    // The status is compared with the host's own Chinese text, not a localized one, so this
    // literal and the one below must match the reply exactly, punctuation included.
    cell->statusLab->setTextColor(row.orderStatus == "未支付" ? AirOrderListCell::emphasis() : ui::Color::black());
    cell->statusLab->setFont(ui::Font::system(row.orderStatus == "已支付,确认中" ? 10 : 14));
    cell->changeLab->setText("");
    cell->changeLab->setHidden(true);
    return cell;
}

void HotelOrderListViewController::didSelectRow(ui::TableView& t, ui::IndexPath ip) {
    // The rows may have been replaced since the table was drawn, so the index is checked against
    // the present array.
    if (ip.row < 0 || static_cast<std::size_t>(ip.row) >= orderArray_.size()) return;
    if (auto cell = std::dynamic_pointer_cast<AirOrderListCell>(t.cellForRow(ip)))
        cell->bgView->setBackgroundColor(ui::Color::white(0.82));
    const auto& row = orderArray_[static_cast<std::size_t>(ip.row)];
    try {
        auto detail = std::make_shared<HotelOrderDetailViewController>("HotelOrderDetailViewController");
        detail->setReservationId(row.reservationId);
        detail->setMarketingChannel(row.marketingChannel);
        std::weak_ptr<HotelOrderListViewController> weak = selfAs<HotelOrderListViewController>();
        // The detail holds the list weakly and just sets a flag; the reload waits until
        // viewWillAppear runs for the list again.
        detail->setOnCancelled([weak] {
            if (auto s = weak.lock()) s->refreshOnReturn_ = true;
        });
        pushIfOnTop(detail);
    } catch (const std::exception& e) {
        // The detail could not be opened: say why and leave the list.
        alertIfOnTop({}, std::string(e.what()));
        if (auto nav = navigationController(); nav && isOnTop()) nav->pop(true);
    }
}
