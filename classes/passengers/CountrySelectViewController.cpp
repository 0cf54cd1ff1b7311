/*
 * Shows countries in a table, one section per first letter of the English name, and hands the
 * tapped one to the opener. A list set before the view loads is grouped at once; otherwise the
 * lookup registered with Country fills it. Grouping rebuilds the map and the section keys
 * together, and the table takes its sections and rows from those two, so a changed list shows only
 * after regrouping.
 */
#include "classes/passengers/CountrySelectViewController.h"

#include <cctype>

#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/common/controls/TableViewSeparatorColorView.h"
#include "classes/passengers/CardTypeSelectViewController.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationController.h"

namespace {
constexpr int kCountryPickerHeaderLabelTag = 10;

// Section key: the upper-cased first byte of the English name, so "france" goes under F. An absent
// or empty name goes under #, which sorts ahead of the letters.
std::string countryPickerKey(const Country& c) {
    const std::string name = c.countryNameEN.value_or("");
    if (name.empty()) return "#";
    return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(name[0]))));
}
} // namespace

void CountryPickerViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    addCancalHttpArrWithURLString("tovane3g/wl/tnew/queryCountrys.wl?", std::nullopt);
    auto self = selfAs<CountryPickerViewController>();
    myTableView_ = std::make_shared<ui::TableView>(view()->bounds());
    myTableView_->setSeparatorColor(ui::Color::clear());
    if (ui::Device::systemVersionNumber() >= 7) myTableView_->setSectionIndexBackgroundColor(ui::Color::clear());
    myTableView_->setDataSource(self);
    myTableView_->setDelegate(self);
    view()->addSubview(myTableView_);
    headSectionDict_.clear();
    if (!countryList_.empty()) {
        initCoutryDataFirstLetter();
    } else {
        ProgressIndicator::showDialWithView(view());
        getNationalityData();
    }
}

void CountryPickerViewController::getNationalityData() {
    const auto sources = Country::bookingSources();
    // With no lookup registered there is nothing to wait for, so the indicator goes away and the
    // picker reports a failure without a message.
    if (!sources.getCountry) {
        ProgressIndicator::hideDialWithView(view());
        return noCountries(true, {});
    }
    sources.getCountry(ifAlive(selfAs<CountryPickerViewController>(),
                               [](CountryPickerViewController& me, Result<Country::List> r) {
                                   ProgressIndicator::hideDialWithView(me.view());
                                   if (!r) return me.noCountries(true, r.error());
                                   if (r->empty()) return me.noCountries(false, {});
                                   // Booking gets the list before the next line moves it into the
                                   // picker; in the other order it would be handed a moved-from
                                   // list.
                                   if (auto keep = Country::bookingSources().setNationalityList) keep(*r);
                                   me.countryList_ = std::move(*r);
                                   me.initCoutryDataFirstLetter();
                               }));
}

// Countries keep their list order within a section. The map is sorted, so the keys copied from it
// give the sections in order. Reloading comes last, so the table does not ask for rows of a
// half-built grouping.
void CountryPickerViewController::initCoutryDataFirstLetter() {
    countryFirstLetter_.clear();
    for (const auto& c : countryList_) countryFirstLetter_[countryPickerKey(c)].push_back(c);
    keys_.clear();
    for (const auto& [key, list] : countryFirstLetter_) keys_.push_back(key);
    myTableView_->reloadData();
}

int CountryPickerViewController::numberOfRows(ui::TableView&, int section) {
    if (section < 0 || section >= static_cast<int>(keys_.size())) return 0;
    return static_cast<int>(countryFirstLetter_.at(keys_[static_cast<std::size_t>(section)]).size());
}

const Country& CountryPickerViewController::countryAt(ui::IndexPath ip) const {
    return countryFirstLetter_.at(keys_.at(static_cast<std::size_t>(ip.section))).at(static_cast<std::size_t>(ip.row));
}

std::shared_ptr<ui::TableViewCell> CountryPickerViewController::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    auto cell = std::make_shared<ui::TableViewCell>();
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->textLabel()->setFont(ui::Font::system(16));
    cell->textLabel()->setText(countryAt(ip).countryNameEN.value_or(""));
    const double width = t.bounds().size.width;
    const bool lastSection = ip.section + 1 == static_cast<int>(keys_.size());
    const bool lastRow = ip.row + 1 == numberOfRows(t, ip.section);
    // Rows are 44 high, so a line at 43 is the bottom edge. In the last section each row gets a
    // full-width line; elsewhere lines start at 15 and the last row has none, since the next
    // header draws its own line at the top.
    if (lastSection) cell->addSubview(TableViewSeparatorColorView::setTableViewSeparatorColor(ui::Rect(0, 43, width, 1)));
    else if (!lastRow)
        cell->addSubview(TableViewSeparatorColorView::setTableViewSeparatorColor(ui::Rect(15, 43, width - 15, 1)));
    return cell;
}

std::shared_ptr<ui::View> CountryPickerViewController::viewForHeader(ui::TableView& t, int section) {
    const std::string letter = section >= 0 && section < static_cast<int>(keys_.size())
                                   ? keys_[static_cast<std::size_t>(section)]
                                   : std::string();
    if (keepsHeaders()) {
        if (auto it = headSectionDict_.find(section); it != headSectionDict_.end()) {
            // A kept header carries the letter it was last given, so it is set again in case the
            // section now stands for another one.
            if (auto label = std::dynamic_pointer_cast<ui::Label>(it->second->viewWithTag(kCountryPickerHeaderLabelTag)))
                label->setText(letter);
            return it->second;
        }
    }
    const double width = t.bounds().size.width;
    auto header = std::make_shared<ui::View>(ui::Rect(0, 0, width, 30));
    header->setBackgroundColor(ui::Color::rgb(239, 239, 244));
    auto label = std::make_shared<ui::Label>(ui::Rect(10, 0, width - 20, 30));
    label->setTag(kCountryPickerHeaderLabelTag);
    label->setFont(ui::Font::system(13));
    label->setTextColor(ui::Color::darkGray());
    label->setBackgroundColor(ui::Color::clear());
    label->setText(letter);
    header->addSubview(label);
    header->addSubview(TableViewSeparatorColorView::setTableViewSeparatorColor(ui::Rect(0, 0, width, 1)));
    header->addSubview(TableViewSeparatorColorView::setTableViewSeparatorColor(ui::Rect(0, 22, width, 1)));
    if (keepsHeaders()) headSectionDict_[section] = header;
    return header;
}

void CountryPickerViewController::didSelectRow(ui::TableView&, ui::IndexPath ip) {
    // The opener is held weakly: if it is gone the answer is dropped, but the picker still closes.
    if (auto d = callBackDelegate_.lock()) answer(*d, countryAt(ip));
    if (auto nav = navigationController()) nav->pop(true);
}

void CountrySelectViewController::viewDidLoad() {
    // The label is made before the base method runs, because that can call noCountries() straight
    // away when no lookup is registered, and noCountries() uses the label unchecked. It is added
    // to the view afterwards so that it lies above the table the base method adds.
    haveNoCountryLabel_ =
        pickerNothingFoundLabel(localized("trip_flights_controller_normal_order_BirthdayAddVC_01005", "没有查询到国家信息"));
    CountryPickerViewController::viewDidLoad();
    view()->addSubview(haveNoCountryLabel_);
}

void CountrySelectViewController::noCountries(bool, const std::string&) {
    haveNoCountryLabel_->setHidden(false);
    myTableView_->setHidden(true);
}

void CountryOfCardIssueViewController::noCountries(bool failed, const std::string& message) {
    if (failed) Notify::showAlertDialog({}, message);
}
