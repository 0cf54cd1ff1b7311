/*
 * Loads the transport lines for an airport, terminal and transport type, and shows them as table
 * rows. The request goes out when the view loads; its reply is turned into models in
 * trafficArray_, and the table is reloaded from that vector. Row count, cells and selection all
 * read the same vector, so a row number is an index into it. Tapping a row pushes the detail
 * screen with the line's id.
 */
#include "classes/services/airport/AirPortTrafficDetailVC.h"

#include "classes/common/InternationalUtil.h"
#include "platform/ui/NavigationController.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/services/airport/AirPortGuideViews.h"
#include "classes/services/airport/AirPortHelpService.h"
#include "classes/services/airport/AirPortTrafficDetailCell.h"
#include "classes/services/airport/AirPortTrafficNextVC.h"
#include "platform/ui/Label.h"

void AirPortTrafficDetailVC::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    addCancalHttpArrWithURLString(AirPortHelpHttpRequest::kTrafficListPath, Params{});
    myTableView_ = airportguide::addTable(*view(), view()->bounds(), selfAs<AirPortTrafficDetailVC>());
    // The request comes after the table is made, because the reply handler reloads myTableView_
    // without a null check.
    getTrafficTypeList();
}

void AirPortTrafficDetailVC::viewWillAppear(bool animated) {
    MyNavigationViewController::viewWillAppear(animated);
    if (myTableView_) myTableView_->reloadData();
}

void AirPortTrafficDetailVC::getTrafficTypeList() {
    ProgressIndicator::showDialWithView(view());
    // The handler holds the screen weakly, so a reply that comes after the screen is gone neither
    // keeps it alive nor touches it.
    std::weak_ptr<AirPortTrafficDetailVC> weak = selfAs<AirPortTrafficDetailVC>();
    AirPortHelpService().getTrafficWithAirPortId(
        airPortId_, terId_, trafficTypeId_,
        [weak](const nlohmann::json& list) {
            auto self = weak.lock();
            if (!self) return;
            ProgressIndicator::hideDialWithView(self->view());
            // A reply that is not an array adds no rows. Lines are appended and the vector is not
            // cleared first, so each line appears once as long as this load runs once, as
            // viewDidLoad has it.
            if (list.is_array())
                for (const auto& line : list) self->trafficArray_.push_back(AirPortTrafficDetailModel::initWithDetailDic(line));
            self->myTableView_->reloadData();
        },
        airportguide::alertFailure(weak));
}

int AirPortTrafficDetailVC::numberOfRows(ui::TableView&, int) { return static_cast<int>(trafficArray_.size()); }

std::shared_ptr<ui::TableViewCell> AirPortTrafficDetailVC::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    // The dequeue can yield nothing, for example before any row has scrolled away; a new cell is
    // made then.
    auto cell = std::dynamic_pointer_cast<AirPortTrafficDetailCell>(t.dequeueReusableCell("AirPortTrafficDetailCell"));
    if (!cell) cell = AirPortTrafficDetailCell::create();
    // Throws std::out_of_range for a row beyond the vector; numberOfRows reports the vector's
    // size, which keeps the rows in range after a reload.
    const auto& line = trafficArray_.at(static_cast<std::size_t>(ip.row));
    cell->lineNameLabel->setText(line.lineName);
    cell->fromLabel->setText(line.trafficFrom);
    cell->toLabel->setText(line.trafficTo);
    cell->operTimeLabel->setText(line.operTime);
    return cell;
}

// Must stay equal to the height of the band built in viewForHeader.
double AirPortTrafficDetailVC::heightForHeader(ui::TableView&, int) { return 30; }

std::shared_ptr<ui::View> AirPortTrafficDetailVC::viewForHeader(ui::TableView&, int) {
    auto band = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 30));
    band->setBackgroundColor(ui::Color::rgb(230, 230, 230));
    // The x values repeat the column starts in AirPortTrafficDetailCell, so each caption stands
    // over its column; change both together.
    const std::pair<double, std::string> captions[] = {
        {15, localized("trip_airpoitHelp_controller_00010", "线路名")},
        {85, localized("trip_airpoitHelp_controller_00011", "起点站")},
        {170, localized("trip_airpoitHelp_controller_00012", "终点站")},
        {250, localized("trip_airpoitHelp_controller_00028", "营业时间")},
    };
    for (const auto& [x, text] : captions) {
        auto label = std::make_shared<ui::Label>(ui::Rect(x, 0, 70, 30));
        label->setFont(ui::Font::system(12));
        label->setTextColor(ui::Color::black());
        label->setBackgroundColor(ui::Color::clear());
        label->setText(text);
        band->addSubview(label);
    }
    return band;
}

void AirPortTrafficDetailVC::didSelectRow(ui::TableView& t, ui::IndexPath ip) {
    t.deselectRow(ip, true);
    const auto& line = trafficArray_.at(static_cast<std::size_t>(ip.row));
    auto detail = std::make_shared<AirPortTrafficNextVC>();
    detail->setTitle(line.lineName);
    // The id is all the next screen needs to fetch the detail; the line's name serves only as its
    // title.
    detail->setTrafficId(line.trafficId);
    navigationController()->push(detail, true);
}
