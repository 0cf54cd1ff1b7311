/*
 * Runs an airport picker with two tables over JSON entries that must be set before the view loads.
 * viewDidLoad copies the section keys out of citys_ once, and from then on a section number is an
 * index into keys_. Typed text goes through handForSearch to filterCityWithKey, which fills
 * searchCityArray_ for the second table. The table callbacks tell the two apart by comparing the
 * caller with myTableView_. A tap in either table ends in choose, which tells the delegate and
 * then pops the screen.
 */
#include "classes/refdata/pickers/AirPortSelectViewController.h"

#include <algorithm>
#include <cctype>

#include "classes/common/InternationalUtil.h"
#include "classes/common/StringUtil.h"
#include "classes/common/controls/CustomSearchBar.h"
#include "classes/common/controls/UIViewFixedForLine.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {
constexpr int kLineTag = 10;

// Reads a field without throwing: an entry that is no object, a missing key and a value that is no
// string all give "". A cityCode stored as the number 12 reads as "", not as "12".
std::string textOf(const nlohmann::json& entry, const char* key) {
    if (!entry.is_object()) return {};
    auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}
} // namespace

AirPortSelectViewController::AirPortSelectViewController() : MyNavigationViewController("AirPortSelectView") {}

std::string AirPortSelectViewController::trim(const std::string& text) { return StringUtil::trim(text); }

// The trimmed copy serves only the blank test; other text comes back with its own spaces, which is
// what lets the gap added in rowText survive.
std::string AirPortSelectViewController::convertEmpty(const nlohmann::json& text) {
    if (!text.is_string()) return {};
    const auto& s = text.get_ref<const std::string&>();
    if (trim(s).empty() || StringUtil::lowercase(s) == "null") return {};
    return s;
}

std::string AirPortSelectViewController::rowText(const nlohmann::json& entry) {
    // get returns references, so the null it hands out for a missing field has to live here,
    // outside the lambda.
    const nlohmann::json none;
    auto get = [&](const char* key) -> const nlohmann::json& {
        if (!entry.is_object()) return none;
        auto it = entry.find(key);
        return it == entry.end() ? none : *it;
    };
    const auto& en = get("airportNameEn");
    // The two spaces go on before convertEmpty, so a blank name is dropped together with its gap:
    // "Beijing" and "Capital" give "Beijing  Capital", while "Beijing" and "" give just "Beijing".
    const std::string english = en.is_string() ? convertEmpty("  " + en.get<std::string>()) : std::string();
    return convertEmpty(get("cityName")) + english;
}

void AirPortSelectViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    auto root = view();
    const double w = root->bounds().size.width, h = root->bounds().size.height;
    auto searchView = std::make_shared<ui::View>(ui::Rect(0, 0, w, 44));
    auto bar = std::make_shared<CustomSearchBar>(ui::Rect(0, 0, w, 44));
    searchView->addSubview(bar);
    // Both tables take the same rectangle under the 44-point search strip; setSearchMode decides
    // which one is seen.
    myTableView_ = std::make_shared<ui::TableView>(ui::Rect(0, 44, w, h - 44));
    auto searchTable = std::make_shared<ui::TableView>(ui::Rect(0, 44, w, h - 44));
    searchTable->setHidden(true);
    root->addSubview(myTableView_);
    root->addSubview(searchTable);
    root->addSubview(searchView);
    // These members are weak pointers: the view tree owns the search views, so they must be added
    // to it before the local strong pointers end.
    searchView_ = searchView;
    curSearchBar_ = bar;
    searchTableView_ = searchTable;

    auto self = selfAs<AirPortSelectViewController>();
    for (const auto& t : {myTableView_, searchTable}) {
        t->setDataSource(self);
        t->setDelegate(self);
    }
    bar->setDelegate(self);

    keys_.clear();
    // The map is ordered by its text, so "A" comes before "B" here and in the section index. A
    // setCitys after this point doesn't update keys_.
    for (const auto& [key, list] : citys_) keys_.push_back(key);
    if (ui::Device::systemVersionNumber() >= 7) myTableView_->setSectionIndexBackgroundColor(ui::Color::clear());
    searchCityArray_.clear();
    if (toOrFromTag_ == 1) bar->setPlaceholder(localized("trip_flights_controller_04011", "从哪儿出发？"));
    else if (toOrFromTag_ == 2) bar->setPlaceholder(localized("trip_flights_controller_04012", "到哪儿去呢？"));
    myTableView_->reloadData();
}

// Gives null for a section or row out of range and for a list that is no array. The pointer leads
// into citys_ and is good only while that map is unchanged.
const nlohmann::json* AirPortSelectViewController::entry(int section, int row) const {
    if (section < 0 || section >= static_cast<int>(keys_.size())) return nullptr;
    auto it = citys_.find(keys_[section]);
    if (it == citys_.end() || !it->second.is_array() || row < 0 || row >= static_cast<int>(it->second.size()))
        return nullptr;
    return &it->second[row];
}

int AirPortSelectViewController::numberOfSections(ui::TableView& t) {
    return &t == myTableView_.get() ? static_cast<int>(keys_.size()) : 1;
}

int AirPortSelectViewController::numberOfRows(ui::TableView& t, int section) {
    if (&t != myTableView_.get()) {
        // A hidden search table reports no rows, so it has to be shown before it is reloaded.
        if (t.isHidden()) return 0;
        // An empty result still counts one row, which cellForRow fills with the empty-search cell.
        return searchCityArray_.empty() ? 1 : static_cast<int>(searchCityArray_.size());
    }
    if (section >= static_cast<int>(keys_.size())) return 0;
    auto it = citys_.find(keys_[section]);
    return it != citys_.end() && it->second.is_array() ? static_cast<int>(it->second.size()) : 0;
}

std::shared_ptr<ui::TableViewCell> AirPortSelectViewController::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    if (&t == myTableView_.get()) {
        // The id names section and row, as in "CitySelectTableCell_2_5", so a cell is reused only
        // at its own position. The text is set again all the same.
        const std::string id = "CitySelectTableCell_" + std::to_string(ip.section) + "_" + std::to_string(ip.row);
        auto cell = t.dequeueReusableCell(id);
        if (!cell) {
            cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, id);
            cell->textLabel()->setFont(ui::Font::system(14));
            cell->textLabel()->setHighlightedTextColor(ui::Color::black());
            cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        }
        const auto* e = entry(ip.section, ip.row);
        cell->textLabel()->setText(e ? rowText(*e) : std::string());
        return cell;
    }
    if (searchCityArray_.empty()) return emptySearchCell(t);
    auto cell = t.dequeueReusableCell("SearchCell");
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "SearchCell");
        cell->textLabel()->setFont(ui::Font::system(14));
        cell->textLabel()->setHighlightedTextColor(ui::Color::black());
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        auto sep = UIViewFixedForLine::horizontalLine(ui::Rect(15, 43, 305, 1));
        sep->setTag(kLineTag);
        cell->contentView()->addSubview(sep);
    }
    // A new cell may have no width yet, so 320 stands in. With that width the line runs from 15
    // for 305 points, and under the last row from 0 for the full 320.
    const double h = 44, w = cell->frame().size.width > 0 ? cell->frame().size.width : 320;
    const bool last = ip.row == static_cast<int>(searchCityArray_.size()) - 1;
    if (auto sep = cell->contentView()->viewWithTag(kLineTag))
        sep->setFrame(last ? ui::Rect(0, h - 1, w, 1) : ui::Rect(15, h - 1, w - 15, 1));
    cell->textLabel()->setText(ip.row < static_cast<int>(searchCityArray_.size()) ? rowText(searchCityArray_[ip.row])
                                                                                 : std::string());
    return cell;
}

std::string AirPortSelectViewController::titleForHeader(ui::TableView& t, int section) {
    if (&t != myTableView_.get() || section >= static_cast<int>(keys_.size())) return {};
    return keys_[section];
}

std::vector<std::string> AirPortSelectViewController::sectionIndexTitles(ui::TableView& t) {
    return &t == myTableView_.get() ? keys_ : std::vector<std::string>{};
}

std::shared_ptr<ui::View> AirPortSelectViewController::viewForHeader(ui::TableView& t, int section) {
    if (&t != myTableView_.get() || section >= static_cast<int>(keys_.size())) return nullptr;
    auto header = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 30));
    header->setBackgroundColor(ui::Color::rgb(239, 239, 244));
    auto label = std::make_shared<ui::Label>(ui::Rect(10, 0, 80, 30));
    label->setFont(ui::Font::boldSystem(15));
    label->setTextColor(ui::Color::gray());
    label->setBackgroundColor(ui::Color::clear());
    label->setText(keys_[section]);
    header->addSubview(label);
    // One line at the top edge and one at the bottom of the 30-point header; heightForHeader has
    // to agree with that height.
    for (double y : {0.0, 29.0}) {
        auto sep = std::make_shared<ui::View>(ui::Rect(0, y, 320, 1));
        sep->setBackgroundColor(ui::Color::rgb(200, 199, 204));
        header->addSubview(sep);
    }
    return header;
}

double AirPortSelectViewController::heightForHeader(ui::TableView& t, int) {
    return &t == myTableView_.get() ? 30 : 0;
}

void AirPortSelectViewController::didSelectRow(ui::TableView& t, ui::IndexPath ip) {
    if (&t != myTableView_.get()) {
        hideKeyborad();
        // With no results the one row shown is the empty-search cell, which has no entry behind
        // it.
        if (searchCityArray_.empty() || ip.row >= static_cast<int>(searchCityArray_.size())) return;
        choose(searchCityArray_[ip.row]);
        return;
    }
    if (auto cell = t.cellForRow(ip)) cell->setBackgroundColor(ui::Color{0.82, 0.82, 0.82, 1});
    if (const auto* e = entry(ip.section, ip.row)) choose(*e);
}

void AirPortSelectViewController::choose(const nlohmann::json& picked) {
    const nlohmann::json e = picked; // the lists go away with the screen
    // Holds the controller until the end of the method, since the delegate call or the pop may let
    // go of the last other reference.
    auto keep = selfAs<AirPortSelectViewController>();
    if (delegate_) delegate_->GoBackSelect(textOf(e, "cityName"), textOf(e, "cityCode"));
    if (auto nav = navigationController()) nav->pop(true);
}

void AirPortSelectViewController::setSearchMode(bool on) {
    auto search = searchTableView_.lock();
    myTableView_->setHidden(on);
    if (search) {
        // Shown before the reload, because numberOfRows answers 0 for a hidden search table.
        search->setHidden(!on);
        if (on) search->reloadData();
    }
}

// Trims the typed text at its ends, filters, then reloads; a bar that is gone counts as empty text
// and so clears the results.
void AirPortSelectViewController::handForSearch() {
    auto bar = curSearchBar_.lock();
    filterCityWithKey(bar ? StringUtil::trimForSide(bar->text()) : std::string());
    if (auto search = searchTableView_.lock()) search->reloadData();
}

// Fills searchCityArray_ with the entries whose city name or English airport name contains the
// key, ignoring case. An empty key leaves no results rather than all entries.
void AirPortSelectViewController::filterCityWithKey(const std::string& key) {
    searchCityArray_.clear();
    if (key.empty()) return;
    const std::string k = StringUtil::lowercase(key);
    // One entry can stand under several index texts; FirstSeen lets it into the results only the
    // first time.
    foundation::values::FirstSeen listed;
    for (const auto& [index, list] : citys_) {
        if (!list.is_array()) continue;
        for (const auto& e : list) {
            const bool hit = StringUtil::lowercase(textOf(e, "cityName")).find(k) != std::string::npos ||
                             StringUtil::lowercase(textOf(e, "airportNameEn")).find(k) != std::string::npos;
            if (hit && listed.firstTime(e)) searchCityArray_.push_back(e);
        }
    }
}

void AirPortSelectViewController::backPrePage(ui::View* sender) {
    hideKeyborad();
    MyNavigationViewController::backPrePage(sender);
}

// Clears the data and the strongly held views; the search views are weak and go with the view
// tree. setSearchMode uses myTableView_ unchecked, so it must not be called after this until
// viewDidLoad has run again.
void AirPortSelectViewController::unLoadViews() {
    citys_.clear();
    keys_.clear();
    toCity_.clear();
    tableRoundView_.reset();
    myTableView_.reset();
}
