/*
 * Shows the detail of one transport line as rows of title and value. The titles are set before the
 * request goes out and decide the number of rows, while the values stay blank until the reply
 * fills nameArray_ and reloads the table. The label's size and the row's height both come from the
 * same measurement, so they grow together.
 */
#include "classes/services/airport/AirPortTrafficNextVC.h"

#include <algorithm>

#include "classes/common/StringUtil.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/services/airport/AirPortGuideViews.h"
#include "classes/services/airport/AirPortHelpService.h"
#include "classes/services/airport/AirPortTrafficDetailModel.h"
#include "classes/services/airport/AirPortTrafficModel.h"
#include "classes/services/airport/AirPortTrafficNextCell.h"

namespace {
// Both the measuring width and the label width of a wrapped value, so the text breaks where it was
// measured to break.
constexpr double kValueWidth = 206;
// A measured height above this is treated as more than one line.
constexpr double kOneLine = 20;
} // namespace

void AirPortTrafficNextVC::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    addCancalHttpArrWithURLString(AirPortHelpHttpRequest::kTrafficDetailPath, Params{});
    myTableView_ = airportguide::addTable(*view(), view()->bounds(), selfAs<AirPortTrafficNextVC>());
    // The table has to exist first, because the reply handler reloads it unchecked.
    getTrafficDetail();
}

void AirPortTrafficNextVC::getTrafficDetail() {
    titleArray_ = AirPortTrafficModel::returnTitleArray();
    ProgressIndicator::showDialWithView(view());
    std::weak_ptr<AirPortTrafficNextVC> weak = selfAs<AirPortTrafficNextVC>();
    AirPortHelpService().getTrafficDetailWithTrafficId(
        trafficId_,
        [weak](const nlohmann::json& traffic) {
            auto self = weak.lock();
            if (!self) return;
            ProgressIndicator::hideDialWithView(self->view());
            self->nameArray_ = AirPortTrafficDetailModel::initWithNextDic(traffic).trafficDetailArray;
            self->myTableView_->reloadData();
        },
        airportguide::alertFailure(weak));
}

std::string AirPortTrafficNextVC::valueAt(int row) const {
    // Rows are counted by titles, so a row can be asked for before the values exist or beyond
    // their end; both cases give an empty text.
    if (!nameArray_ || row < 0 || row >= static_cast<int>(nameArray_->size())) return {};
    return (*nameArray_)[static_cast<std::size_t>(row)];
}

double AirPortTrafficNextVC::valueHeight(int row) const {
    const auto font = ui::Font::system(16);
    return std::min(1000.0, StringUtil::getHeightForValue(valueAt(row), &font, kValueWidth));
}

int AirPortTrafficNextVC::numberOfRows(ui::TableView&, int) { return static_cast<int>(titleArray_.size()); }

std::shared_ptr<ui::TableViewCell> AirPortTrafficNextVC::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    auto cell = std::dynamic_pointer_cast<AirPortTrafficNextCell>(t.dequeueReusableCell("a"));
    if (!cell) cell = AirPortTrafficNextCell::create();
    cell->titleLabel->setText(titleArray_.at(static_cast<std::size_t>(ip.row)));
    cell->nameLabel->setText(valueAt(ip.row));
    const double h = valueHeight(ip.row);
    auto frame = cell->nameLabel->frame();
    // A reused cell may still have the tall frame of an earlier value, so a short value has to set
    // the 208 by 22 size again.
    frame.size = h > kOneLine ? ui::Size{kValueWidth, h + 5} : ui::Size{208, 22};
    cell->nameLabel->setFrame(frame);
    return cell;
}

double AirPortTrafficNextVC::heightForRow(ui::TableView&, ui::IndexPath ip) {
    const double h = valueHeight(ip.row);
    // A measured height of 60 gives a label of 65 and a row of 90: the label starts at 11 and ends
    // at 76, leaving 14 below it.
    return h > kOneLine ? h + 30 : 44;
}

// Returning no index path refuses the selection, so these rows cannot be chosen.
std::optional<ui::IndexPath> AirPortTrafficNextVC::willSelectRow(ui::TableView&, ui::IndexPath) { return std::nullopt; }
