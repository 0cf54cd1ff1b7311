/*
 * Shows the check-in history as a table and opens a tapped pass on a web page. viewDidLoad builds
 * the table and the empty-list label; each appearance then refills historyArray_ and notKeptCount_
 * together, and the row methods read both, so the two must change in step. A row number is an
 * index into that array, where the passes not kept stand ahead of the stored ones. The tint of a
 * tapped row goes when a later reload fills the cell again.
 */
#include "classes/flights/checkin/CheckBoardingVC.h"

#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/StringUtil.h"
#include "classes/flights/checkin/CheckBoardingCell.h"
#include "classes/flights/checkin/CheckinHistory.h"
#include "classes/web/CommonWebViewController.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/NavigationController.h"

CheckBoardingVC::CheckBoardingVC(std::string nibName) : MyNavigationViewController(std::move(nibName)) {}

void CheckBoardingVC::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    auto self = selfAs<CheckBoardingVC>();
    const double top = getScreenHeightS();
    // The height loses the same amount as the top gains, so the table's lower edge stays on the
    // view's lower edge.
    customTableView_ = std::make_shared<ui::TableView>(
        ui::Rect(0, top, view()->bounds().width(), view()->bounds().height() - top));
    customTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    customTableView_->setDataSource(self);
    customTableView_->setDelegate(self);
    view()->addSubview(customTableView_);
    ltip_ = std::make_shared<ui::Label>(ui::Rect(60, 80, 200, 40));
    ltip_->setNumberOfLines(0);
    ltip_->setTextAlignment(ui::TextAlignment::Center);
    ltip_->setFont(ui::Font::system(16));
    ltip_->setTextColor(ui::Color::rgb(68, 68, 68));
    ltip_->setText(localized("trip_flights_controller_checkIn_CheckBoardingVC_04002", "您暂时还没有值机记录"));
    // Hidden until the first appearance has read the history, so the text does not show before it
    // is known to be true.
    ltip_->setHidden(true);
    view()->addSubview(ltip_);
}

void CheckBoardingVC::viewWillAppear(bool animated) {
    MyNavigationViewController::viewWillAppear(animated);
    setTitle(localized("trip_flights_controller_checkIn_010006", "值机记录"));
    // The passes the file refused in this run come first, marked: they are gone at a restart.
    historyArray_ = CheckinHistory::notKept();
    // Taken before the stored passes are appended, so it marks the border between the groups: with
    // 2 not kept and 5 stored, rows 0 and 1 are marked and rows 2 to 6 are not.
    notKeptCount_ = historyArray_.size();
    const auto stored = CheckinHistory::load();
    historyArray_.insert(historyArray_.end(), stored.begin(), stored.end());
    ltip_->setHidden(!historyArray_.empty());
    // The label changes at once, but the rows are redrawn after kReloadDelay. The pending call
    // holds a weak pointer, so it does not keep a closed screen alive.
    foundation::Dispatch::after(kReloadDelay, ifAlive(std::weak_ptr<CheckBoardingVC>(selfAs<CheckBoardingVC>()),
                                                      [](CheckBoardingVC& s) { s.customTableView_->reloadData(); }));
}

int CheckBoardingVC::numberOfRows(ui::TableView&, int) { return static_cast<int>(historyArray_.size()); }

std::shared_ptr<ui::TableViewCell> CheckBoardingVC::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    auto cell = std::dynamic_pointer_cast<CheckBoardingCell>(t.dequeueReusableCell(CheckBoardingCell::kIdentifier));
    if (!cell) cell = CheckBoardingCell::create();
    if (ip.row >= 0 && static_cast<std::size_t>(ip.row) < historyArray_.size()) {
        cell->setPass(historyArray_[static_cast<std::size_t>(ip.row)]);
        // Both captions are set explicitly because a reused cell may still show the other one from
        // its previous row.
        cell->lcaption->setText(static_cast<std::size_t>(ip.row) < notKeptCount_
                                    ? localized("trip_flights_controller_checkIn_CheckBoardingVC_04003", "未保存·查看登机牌")
                                    : localized("trip_flights_controller_checkIn_CheckBoardingVC_04001", "查看电子登机牌"));
    }
    return cell;
}

double CheckBoardingVC::heightForRow(ui::TableView&, ui::IndexPath) { return CheckBoardingCell::kHeight; }

void CheckBoardingVC::didSelectRow(ui::TableView& t, ui::IndexPath ip) {
    // A row outside the array is ignored; the test must stay ahead of the indexing below.
    if (ip.row < 0 || static_cast<std::size_t>(ip.row) >= historyArray_.size()) return;
    // The cast gives null when the table returns no cell of this type; the tint is then skipped
    // and the page still opens.
    if (auto cell = std::dynamic_pointer_cast<CheckBoardingCell>(t.cellForRow(ip))) cell->tint();
    const auto& pass = historyArray_[static_cast<std::size_t>(ip.row)];
    auto web = std::make_shared<CommonWebViewController>();
    web->setUrlString(pass.shareLongUrl.value_or(""));
    web->setFrom("checkIn");
    web->setMeg(pass.sendMsg.value_or(""));
    web->setTitle(localized("trip_flights_controller_checkIn_DetailsBoardingVC_04000", "电子登机牌"));
    // Everything the page needs is set before the push; without a navigation controller the page
    // is dropped and just the tint remains.
    if (auto nav = navigationController()) nav->push(web, true);
}

void CheckBoardingVC::showNotify(const std::string& text) {
    // Blank text raises no alert, so callers can pass a message on without testing it first.
    if (StringUtil::isEmpty(text)) return;
    Notify::showAlertDialog({}, text);
}
