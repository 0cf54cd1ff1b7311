#include "classes/flights/status/DynamicTableViewController.h"

#include <algorithm>

#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/flights/status/DynamicDetailViewController.h"
#include "classes/flights/status/FlightDynamicListCell.h"
#include "classes/flights/status/FlightStatusHeader.h"
#include "classes/flights/status/StatusRootView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Screen.h"

namespace {
std::string allAirlines() { return localized("dynamic_tableView_controller_01001", "全部"); }
} // namespace

DynamicTableViewController::DynamicTableViewController(std::string nibName)
    : MyNavigationViewController(std::move(nibName)) {}

void DynamicTableViewController::loadView() {
    auto root = std::make_shared<StatusRootView>(ui::Screen::bounds());
    root->setBackgroundColor(ui::Color::white());
    // The list ends where the view ends, whatever height the navigation stack gave it.
    root->onLayout = ifAlive(selfAs<DynamicTableViewController>(), [](DynamicTableViewController& s) {
        if (!s.myTableView_) return;
        const auto f = s.myTableView_->frame();
        s.myTableView_->setFrame(ui::Rect(f.x(), f.y(), f.width(), std::max(0.0, s.view()->bounds().height() - f.y())));
    });
    setView(root);
}

void DynamicTableViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    auto self = selfAs<DynamicTableViewController>();
    const double width = view()->bounds().width();

    airLineLabel_ = std::make_shared<ui::Label>(ui::Rect(10, 0, width - 20, 30));
    airLineLabel_->setText(allAirlines());
    airLineLabel_->setFont(ui::Font::system(14));
    view()->addSubview(airLineLabel_);
    auto header = FlightStatusHeader::create(30, width);
    flightNoLabel_ = header.flightNo;
    fromToLabel_ = header.fromTo;
    statusLabel_ = header.status;
    takeOffLabel_ = header.takeOff;
    view()->addSubview(header.bar);

    cityPicker_ = std::make_shared<ui::PickerView>(ui::Rect(0, 0, ui::Screen::bounds().width(), 260));
    cityPicker_->setDataSource(self);
    cityPicker_->setDelegate(self);
    cityPicker_->setShowsSelectionIndicator(true);
    pickerData_ = {allAirlines()};
    if (airLinesDic_.is_object())
        for (const auto& [name, code] : airLinesDic_.items()) pickerData_.push_back(name);

    if (!bn_) {
        bn_ = std::make_shared<ui::Button>(ui::Rect(0, 0, 50, 40));
        bn_->setTitle(localized("dynamic_tableView_controller_01002", "筛选"));
        if (InternationalUtil::userLanguage() == "en") bn_->titleLabel()->setFont(ui::Font::system(14));
        bn_->setTag(kFilterButtonTag);
        bn_->addAction(ui::TouchUpInside, ifAlive(self, [](DynamicTableViewController& s, ui::Control&) {
                           s.selectPicker();
                       }));
        navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(bn_));
    }

    const double listTop = 30 + FlightStatusHeader::kHeight;
    myTableView_ = std::make_shared<ui::TableView>(ui::Rect(0, listTop, width, view()->bounds().height() - listTop));
    myTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    myTableView_->setDataSource(self);
    myTableView_->setDelegate(self);
    view()->addSubview(myTableView_);
}

void DynamicTableViewController::viewWillAppear(bool animated) {
    MyNavigationViewController::viewWillAppear(animated);
    if (myTableView_) myTableView_->reloadData();
}

void DynamicTableViewController::selectPicker() {
    pickerActionSheet_ = std::make_shared<ZQActionSheet>(
        localized("dynamic_tableView_controller_01008", "航空公司选择"), selfAs<DynamicTableViewController>(), true,
        true);
    pickerActionSheet_->setTag(kSheetTag);
    const double width = pickerActionSheet_->bounds().width();
    cityPicker_->setFrame(ui::Rect(0, 0, width > 0 ? width : 320, 246));
    pickerActionSheet_->addContentView(cityPicker_);
    pickerActionSheet_->showInView(view());
}

void DynamicTableViewController::actionSheet(ZQActionSheet& sheet, int buttonIndex) {
    if (sheet.tag() != kSheetTag || buttonIndex != 1) return;
    const int row = cityPicker_->selectedRowInComponent(0);
    if (row < 0 || row >= static_cast<int>(pickerData_.size())) return;
    const std::string name = pickerData_[static_cast<std::size_t>(row)];
    airLineLabel_->setText(name);
    setTableArrValue(name);
}

void DynamicTableViewController::setTableArrValue(const std::string& airline) {
    dataArrCopy_.clear();
    if (airline == allAirlines()) {
        dataArrCopy_ = dataArr_;
    } else {
        std::string code;
        if (airLinesDic_.is_object())
            if (auto it = airLinesDic_.find(airline); it != airLinesDic_.end() && it->is_string()) code = *it;
        if (code.size() >= 2) {
            code = code.substr(0, 2);
            for (const auto& f : dataArr_)
                if (f && f->flightNo.size() >= 2 && f->flightNo.compare(0, 2, code) == 0) dataArrCopy_.push_back(f);
        }
    }
    myTableView_->reloadData();
}

int DynamicTableViewController::numberOfRows(ui::TableView&, int) { return static_cast<int>(dataArrCopy_.size()); }

std::shared_ptr<ui::TableViewCell> DynamicTableViewController::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    auto cell = FlightDynamicListCell::dequeueOrCreate(t);
    const auto row = static_cast<std::size_t>(ip.row);
    if (row < dataArrCopy_.size() && dataArrCopy_[row]) cell->fill(*dataArrCopy_[row], row + 1 == dataArrCopy_.size());
    return cell;
}

double DynamicTableViewController::heightForRow(ui::TableView&, ui::IndexPath) {
    return FlightDynamicListCell::kRowHeight;
}

void DynamicTableViewController::didSelectRow(ui::TableView& t, ui::IndexPath ip) {
    const auto row = static_cast<std::size_t>(ip.row);
    if (row >= dataArrCopy_.size() || !dataArrCopy_[row]) return;
    if (auto cell = t.cellForRow(ip)) cell->setBackgroundColor(ui::Color::white(0.82));
    auto detail = std::make_shared<DynamicDetailViewController>();
    detail->setFlightDynamic(dataArrCopy_[row]);
    pushIfOnTop(detail);
}

int DynamicTableViewController::numberOfComponents(ui::PickerView&) { return 1; }

int DynamicTableViewController::numberOfRows(ui::PickerView&, int) { return static_cast<int>(pickerData_.size()); }

std::string DynamicTableViewController::titleForRow(ui::PickerView&, int row, int) {
    return row >= 0 && row < static_cast<int>(pickerData_.size()) ? pickerData_[static_cast<std::size_t>(row)]
                                                                   : std::string();
}
