/*
 * Shows title and value rows from one of two sources: the title and value arrays handed in by the
 * caller, or a telephone list requested when the view loads. The mode must be set before then,
 * since it decides whether the request is sent. Each value label carries its row in its tag; a tap
 * turns the tag back into a row and calls the number or passes the web address to the probe. An
 * empty or failed telephone request brings up the cover with a message.
 */
#include "classes/services/airport/AirPortCompanyDetailViewController.h"

#include "classes/common/InternationalUtil.h"
#include "classes/common/StringUtil.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/services/airport/AirPortCompanyDetailCell.h"
#include "classes/services/airport/AirPortGuideViews.h"
#include "classes/services/airport/AirPortHelpService.h"
#include "classes/services/airport/AirPortPageProbe.h"
#include "classes/services/airport/AirPortPublicData.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/WebView.h"

namespace {
// Tag bases for the two modes: row 3 is tagged 203 in airline mode and 103 in telephone mode.
constexpr int kAirLineValueTag = 200;
constexpr int kPhoneValueTag = 100;
const ui::Color kLinkColour{0, 127.0 / 255, 1, 1};
} // namespace

void AirPortCompanyDetailViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    addCancalHttpArrWithURLString(AirPortHelpHttpRequest::kPhoneListPath, Params{});
    view()->setBackgroundColor(ui::Color::white());
    myTableView_ = airportguide::addTable(*view(), view()->bounds(), selfAs<AirPortCompanyDetailViewController>());
    probe_ = std::make_shared<AirPortPageProbe>(selfAs<MyNavigationViewController>());
    auto cover = airportguide::addCover(*view(), myTableView_->frame());
    coveredView_ = cover.view;
    coveredStr_ = cover.label;
    // Comes last because the reply handlers write to the table and the cover made above.
    if (isPhoneNumber_) getPhoneRequest();
}

void AirPortCompanyDetailViewController::getPhoneRequest() {
    ProgressIndicator::showDialWithView(view());
    // Takes the airport from the shared data, replacing an id given through setAirPortId. With
    // none chosen the id is an empty text.
    airPortId_ = AirPortPublicData::shareTance()->airPortID().value_or("");
    // Both handlers hold the screen weakly: a reply that arrives after it is gone touches nothing.
    std::weak_ptr<AirPortCompanyDetailViewController> weak = selfAs<AirPortCompanyDetailViewController>();
    AirPortHelpService().getAirPortPhoneWithAirPortId(
        airPortId_,
        [weak](const nlohmann::json& list) {
            auto self = weak.lock();
            if (!self) return;
            ProgressIndicator::hideDialWithView(self->view());
            // A reply that is not an array is treated like an empty list, so the loop below sees
            // only arrays with entries.
            if (!list.is_array() || list.empty()) {
                self->showCoveredViewWithStr(localized("trip_airpoitHelp_controller_00003", "暂无该机场常用电话信息"));
                return;
            }
            for (const auto& phone : list) self->myArray_.push_back(AirPortPhoneListModel::initWithPhoneDic(phone));
            self->myTableView_->reloadData();
        },
        [weak](const std::string& text) {
            auto self = weak.lock();
            if (!self) return;
            ProgressIndicator::hideDialWithView(self->view());
            self->showCoveredViewWithStr(text);
        });
}

void AirPortCompanyDetailViewController::showCoveredViewWithStr(const std::string& text) {
    coveredStr_->setText(text);
    coveredView_->setHidden(false);
}

void AirPortCompanyDetailViewController::hidenCoveredView() { coveredView_->setHidden(true); }

void AirPortCompanyDetailViewController::callWithCallNumber(const std::string& number) {
    // The system's telephone takes a "tel:" load from a web view, with its own confirmation.
    auto web = std::make_shared<ui::WebView>(ui::Rect());
    view()->addSubview(web);
    web->loadRequest(net::URLRequest("tel:" + number));
}

void AirPortCompanyDetailViewController::toSelectOne(int row) {
    // Bounded by the values, not the titles, because a row may have a title without a value.
    if (row < 0 || row >= static_cast<int>(nameArray_.size())) return;
    const std::string& value = nameArray_[static_cast<std::size_t>(row)];
    if (value.empty()) return;
    // Rows 1 and 4 are the telephone and web positions of
    // AirPortCompanyDetailData::getNameArrayWithModel. Reordering that list means changing these
    // numbers and the link colours in cellForRow.
    if (row == 1) return callWithCallNumber(value);
    if (row == 4) {
        const std::string address = AirPortPageProbe::withScheme(value);
        probe_->start({address, title(), title(), false, 30});
    }
}

void AirPortCompanyDetailViewController::toSelectTwo(int row) {
    if (row < 0 || row >= static_cast<int>(myArray_.size())) return;
    callWithCallNumber(myArray_[static_cast<std::size_t>(row)].phoneNum);
}

int AirPortCompanyDetailViewController::numberOfRows(ui::TableView&, int) {
    // Airline mode counts the titles, so a title with no matching value still gets a row, filled
    // with an empty text by cellForRow.
    return static_cast<int>(isPhoneNumber_ ? myArray_.size() : titleArray_.size());
}

std::shared_ptr<ui::TableViewCell> AirPortCompanyDetailViewController::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    // Few rows: each its own cell, so a value's tap handler never serves another row.
    auto cell = AirPortCompanyDetailCell::create();
    const auto row = static_cast<std::size_t>(ip.row);
    std::weak_ptr<AirPortCompanyDetailViewController> weak = selfAs<AirPortCompanyDetailViewController>();
    // The reference stays valid because the cell owns the label.
    auto& value = *cell->contentLabel;
    if (isPhoneNumber_) {
        cell->titleLabel->setText(myArray_.at(row).phoneDesc);
        value.setText(myArray_.at(row).phoneNum);
        value.setTextColor(kLinkColour);
        value.setTag(kPhoneValueTag + ip.row);
    } else {
        cell->titleLabel->setText(titleArray_.at(row));
        value.setText(row < nameArray_.size() ? nameArray_[row] : "");
        // Only the colour marks a link here: each value gets the tap handler, and toSelectOne
        // ignores the other rows.
        if (row == 1 || row == 4) value.setTextColor(kLinkColour);
        value.setTag(kAirLineValueTag + ip.row);
    }
    const bool phone = isPhoneNumber_;
    // The handler belongs to a label inside this screen's own table, so a strong handle to the
    // screen would form an ownership cycle.
    auto tap = std::make_shared<ui::TapGestureRecognizer>([weak, phone](ui::GestureRecognizer& g) {
        auto self = weak.lock();
        auto label = g.view();
        if (!self || !label) return;
        // Taking the base off gives the row back: tag 102 is telephone row 2, tag 204 is airline
        // row 4.
        if (phone) self->toSelectTwo(label->tag() - kPhoneValueTag);
        else self->toSelectOne(label->tag() - kAirLineValueTag);
    });
    value.addGestureRecognizer(tap);
    airportguide::placeRowLines(*cell, ip.row, numberOfRows(t, ip.section), t.rowHeight(), false);
    return cell;
}
