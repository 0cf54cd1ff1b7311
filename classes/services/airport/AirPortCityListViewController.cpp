/*
 * Turns a JSON object of airport arrays into table sections when the view loads: each key becomes
 * a header and its array the rows below it. The arrays are pointed to, not copied, so they stay
 * valid only while myDic_ holds the object unchanged. The dictionary and the index must be set
 * before the view loads, because they are read only there. A tap hands the airport and its index
 * path to the delegate, then leaves the screen.
 */
#include "classes/services/airport/AirPortCityListViewController.h"

#include "classes/common/InternationalUtil.h"
#include "classes/common/StringUtil.h"
#include "classes/services/airport/AirPortGuideViews.h"
#include "platform/foundation/Values.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"

namespace {
// Finds the check mark again inside a reused cell.
constexpr int kCheckTag = 501;

std::string airPortNameOf(const nlohmann::json& airport) {
    return foundation::values::stringValue(foundation::values::field(airport, "airPortName"));
}
} // namespace

AirPortCityListViewController::AirPortCityListViewController() {
    setTitle(localized("trip_airpoitHelp_controller_00001", "选择机场"));
}

void AirPortCityListViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    auto root = view();
    listTableView_ = airportguide::addTable(*root, root->bounds(), selfAs<AirPortCityListViewController>());
    listTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
    if (myDic_ && !StringUtil::isEmptyByDictionary(*myDic_)) {
        // Stands in for a value that is not an array: its letter keeps a header with no rows. It
        // is static so that the stored pointer outlives this method.
        static const nlohmann::json noAirports = nlohmann::json::array();
        // A JSON object keeps its keys in ascending order.
        for (const auto& [letter, airports] : myDic_->items()) {
            // Both vectors grow together, so one section number indexes both. With
            // {"B":[x,y],"S":[z]}, section 0 is "B" with two rows and section 1 is "S" with one.
            keyArray_.push_back(letter);
            dataArray_.push_back(airports.is_array() ? &airports : &noAirports);
        }
        listTableView_->reloadData();
        // Scrolling comes after the reload, since the table must know its sections before it can
        // find the row.
        if (index_) listTableView_->scrollToRow(*index_, ui::TableViewScrollPosition::Middle, false);
    }
    auto cover = airportguide::addCover(*root, listTableView_->frame());
    coveredView_ = cover.view;
    coveredStr_ = cover.label;
    coveredStr_->setText(localized("trip_airpoitHelp_controller_00002", "暂无机场列表数据"));
    // Counts letters, not airports: a letter with an empty array still keeps the cover hidden.
    coveredView_->setHidden(!dataArray_.empty());
}

int AirPortCityListViewController::numberOfSections(ui::TableView&) { return static_cast<int>(keyArray_.size()); }

int AirPortCityListViewController::numberOfRows(ui::TableView&, int section) {
    return static_cast<int>(dataArray_.at(static_cast<std::size_t>(section))->size());
}

std::shared_ptr<ui::TableViewCell> AirPortCityListViewController::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    auto cell = t.dequeueReusableCell("airPortCityCell");
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "airPortCityCell");
        cell->textLabel()->setFont(ui::Font::system(15));
        auto check = std::make_shared<ui::ImageView>(ui::Rect(280, 14, 16, 16));
        check->setImage(ui::Image::named("Selectedend"));
        check->setTag(kCheckTag);
        cell->contentView()->addSubview(check);
    }
    const std::string name = airPortNameOf(dataArray_.at(static_cast<std::size_t>(ip.section))->at(static_cast<std::size_t>(ip.row)));
    cell->textLabel()->setText(name);
    // Set on each pass, both ways, because a reused cell carries the state of its former row. An
    // empty chosen name checks no row, even one whose airport has no name.
    if (auto check = cell->contentView()->viewWithTag(kCheckTag))
        check->setHidden(StringUtil::isEmpty(selectName_) || name != selectName_);
    return cell;
}

double AirPortCityListViewController::heightForHeader(ui::TableView&, int) { return 25; }

std::shared_ptr<ui::View> AirPortCityListViewController::viewForHeader(ui::TableView&, int section) {
    auto band = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 25));
    band->setBackgroundColor(ui::Color::rgb(235, 235, 235));
    auto letter = std::make_shared<ui::Label>(ui::Rect(15, 0, 100, 25));
    letter->setBackgroundColor(ui::Color::clear());
    letter->setText(keyArray_.at(static_cast<std::size_t>(section)));
    band->addSubview(letter);
    return band;
}

void AirPortCityListViewController::didSelectRow(ui::TableView&, ui::IndexPath ip) {
    const auto& airport = dataArray_.at(static_cast<std::size_t>(ip.section))->at(static_cast<std::size_t>(ip.row));
    // The delegate hears of the choice before the pop, while this screen still holds the JSON that
    // `airport` refers to.
    if (auto d = delegate_.lock()) d->selectAirPortWithDic(airport, ip);
    if (auto nav = navigationController()) nav->pop(true);
}
