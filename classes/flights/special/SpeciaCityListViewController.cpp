/*
 * Runs in one of two modes, picked by isEndCity_, which the owner sets together with the city data
 * before the view loads. viewDidLoad builds a main table and a hidden result table, then has
 * SpecialModel turn the raw cities into a letter list and name arrays that share one [group][row]
 * position. Both tables use this object as data source and delegate, so the callbacks tell them
 * apart by address. Typing fills searchCityArray_ from the same arrays, and a tapped result is
 * translated back into a main-list position. Both ways of picking therefore end in choose(), which
 * informs the delegate and pops the screen.
 */
#include "classes/flights/special/SpeciaCityListViewController.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/StringUtil.h"
#include "classes/common/controls/CustomSearchBar.h"
#include "classes/common/controls/TableViewSeparatorColorView.h"
#include "classes/flights/special/SpecialModel.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Values.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {
using nlohmann::json;

std::string pickerAllWord() { return localized("trip_flights_controller_special_city_010012", "所有"); }
std::string pickerAllArrivals() { return localized("trip_flights_controller_special_city_01004", "所有到达城市"); }

constexpr int kPickerArrivalOffset = 2; // arrival sections: all cities, themes, then the letters

// The rows' thin lines: over a section's first row, indented under the others of the section,
// full width under the list's very last row.
constexpr int kPickerTopLine = 301, kPickerInsetLine = 302, kPickerLastLine = 303;

// The frames assume a row 44 high and 320 wide: a line at 43.5 with height 0.5 ends exactly on the
// bottom edge, and the inset one spans 15 to 320. A section's last row gets no bottom line unless
// it also ends the list. The tags let didSelectRow find a line again.
void pickerRowLines(ui::TableViewCell& cell, bool firstOfSection, bool lastOfSection, bool lastOfList) {
    auto line = [&](int tag, ui::Rect frame) {
        auto v = TableViewSeparatorColorView::setTableViewSeparatorColor(frame);
        v->setTag(tag);
        cell.contentView()->addSubview(v);
    };
    if (firstOfSection) line(kPickerTopLine, ui::Rect(0, 0, 320, 0.5));
    if (!lastOfSection) line(kPickerInsetLine, ui::Rect(15, 43.5, 305, 0.5));
    else if (lastOfList) line(kPickerLastLine, ui::Rect(0, 43.5, 320, 0.5));
}
} // namespace

SpeciaCityListViewController::SpeciaCityListViewController() : MyNavigationViewController("SpeciaCityListViewController") {}

// An entry that is not an array still leaves an empty group behind, so group positions keep
// matching the letters in keyArray_. For example [["a"], null, ["b"]] becomes {a}, {}, {b}, and
// "b" stays at group 2.
std::vector<std::vector<std::string>> SpeciaCityListViewController::groups(const json& arrays) {
    std::vector<std::vector<std::string>> out;
    if (!arrays.is_array()) return out;
    for (const auto& g : arrays) {
        out.emplace_back();
        if (g.is_array())
            for (const auto& s : g) out.back().push_back(foundation::values::stringValue(s));
    }
    return out;
}

// An index past the end or a name that is not a string gives an empty text, which callers treat as
// a row without a name: it is never ticked and never found by a search.
std::string SpeciaCityListViewController::themeName(std::size_t i) const {
    if (!themArray_.is_array() || i >= themArray_.size()) return {};
    const auto& name = foundation::values::field(themArray_[i], "themeName");
    return name.is_string() ? name.get<std::string>() : std::string();
}

// The mode, city data, themes and departure code must be set before this runs, because the title,
// the placeholder and the choice of index are settled here once.
void SpeciaCityListViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    auto self = selfAs<SpeciaCityListViewController>();
    const auto bounds = view()->bounds();
    searchBarBGView_ = std::make_shared<ui::View>(ui::Rect(0, 0, bounds.width(), 44));
    searchBarBGView_->setBackgroundColor(ui::Color::clear());
    searchBarBGView_->setHidden(true);
    curSearchBar_ = std::make_shared<CustomSearchBar>(ui::Rect(0, 0, bounds.width(), 44));
    curSearchBar_->setDelegate(self);
    curSearchBar_->setPlaceholder(isEndCity_ ? localized("trip_flights_controller_04012", "到哪儿去呢？")
                                             : localized("trip_flights_controller_04011", "从哪儿出发？"));
    searchBarBGView_->addSubview(curSearchBar_);
    view()->addSubview(searchBarBGView_);

    const ui::Rect below(0, 44, bounds.width(), bounds.height() - 44);
    searchTableView_ = std::make_shared<ui::TableView>(below);
    searchTableView_->setHidden(true);
    searchTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    searchTableView_->setDataSource(self);
    searchTableView_->setDelegate(self);
    view()->addSubview(searchTableView_);
    searchCityArray_.clear();

    // Without a search bar the list takes the whole view instead of starting 44 points down.
    listTableView_ = std::make_shared<ui::TableView>(hasSearchBar() ? below : bounds);
    listTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    if (ui::Device::systemVersionNumber() >= 7.0) listTableView_->setSectionIndexBackgroundColor(ui::Color::clear());
    listTableView_->setDataSource(self);
    listTableView_->setDelegate(self);
    view()->addSubview(listTableView_);
    searchBarBGView_->setHidden(!hasSearchBar());

    setTitle(isEndCity_ ? localized("trip_flights_controller_special_city_01003", "到达")
                        : localized("trip_flights_controller_special_city_010011", "选择出发城市"));
    // Loading comes last because toreload() needs listTableView_. With no arrival cities no index
    // is built: keyArray_ stays empty and the table shows just its two fixed sections, the first
    // without rows and the second with the themes.
    if (isEndCity_) {
        if (!endCity_.empty()) getEndCityList();
        else listTableView_->reloadData();
    } else {
        getStartCity();
    }
}

// The frames are worked out again from the current bounds, which can differ from those seen in
// viewDidLoad.
void SpeciaCityListViewController::viewWillAppear(bool animated) {
    MyNavigationViewController::viewWillAppear(animated);
    const auto bounds = view()->bounds();
    const ui::Rect below(0, 44, bounds.width(), bounds.height() - 44);
    searchTableView_->setFrame(below);
    listTableView_->setFrame(hasSearchBar() ? below : bounds);
}

// The model's answer has to carry all three keys read here, since the index operator of a const
// json does not tolerate a missing one. The reload follows once every array is filled, because the
// table callbacks read them side by side.
void SpeciaCityListViewController::getStartCity() {
    const json index = SpecialModel().returnFCityKeyFromDic(startCity_);
    keyArray_.clear();
    for (const auto& k : index["keyArray"]) keyArray_.push_back(foundation::values::stringValue(k));
    cityArray_ = groups(index["nameArray"]);
    cityPinyinArray_ = groups(index["oriCityEName"]);
    foundation::Dispatch::mainSync([this] { toreload(); });
}

// Three arrays describe the same cities: cityAndPinYinArray_ is what rows show and search looks
// through, cityArray_ is what the delegate receives, and cityPinyinArray_ goes to analytics. Row
// counts come from the first alone, so the other two must have the same shape or choose() would
// read past their end.
void SpeciaCityListViewController::getEndCityList() {
    const json index = SpecialModel().returnEndCityKeyFromDic(endCity_);
    keyArray_.clear();
    for (const auto& k : index["keyArray"]) keyArray_.push_back(foundation::values::stringValue(k));
    cityArray_ = groups(index["nameArray"]);
    cityAndPinYinArray_ = groups(index["nameAndPinYin"]);
    cityPinyinArray_ = groups(index["endPinYin"]);
    foundation::Dispatch::mainSync([this] { toreload(); });
}

// Reloading precedes the range check so that the counts compared with index_ belong to the new
// data. The arrival side, or a departure side without a remembered row, stops after the reload.
void SpeciaCityListViewController::toreload() {
    try {
        listTableView_->reloadData();
        if (isEndCity_ || !index_) return;
        // A remembered row the list no longer has is a failure to report, not a place to scroll.
        const auto ip = *index_;
        // The section is tested before its rows are counted, so the count is never asked for a
        // section that does not exist. With 20 letters, section 19 passes and section 20 is
        // refused.
        if (ip.section < 0 || ip.section >= listTableView_->numberOfSections() || ip.row < 0 ||
            ip.row >= listTableView_->numberOfRowsInSection(ip.section))
            throw std::out_of_range("index path beyond the list");
        listTableView_->scrollToRow(ip, ui::TableViewScrollPosition::Middle, false);
    } catch (const std::exception& e) {
        // An exception thrown by the reload itself ends up here as well, not just the range
        // failure above.
        Notify::showAlertDialog({}, std::string(e.what()));
    }
}

// ---- lists ------------------------------------------------------------------------------------

int SpeciaCityListViewController::numberOfSections(ui::TableView& t) {
    if (&t == searchTableView_.get()) return 1;
    // With 20 letters the departure list has 20 sections and the arrival list 22; without letters
    // the arrival list still has its 2 fixed ones.
    return static_cast<int>(keyArray_.size()) + (isEndCity_ ? kPickerArrivalOffset : 0);
}

int SpeciaCityListViewController::numberOfRows(ui::TableView& t, int section) {
    if (&t == searchTableView_.get()) {
        if (searchTableView_->isHidden()) return 0;
        // An empty result still counts one row, which cellForRow uses for a message.
        return searchCityArray_.empty() ? 1 : static_cast<int>(searchCityArray_.size());
    }
    // Sections are counted from keyArray_ but rows from cityArray_, so a letter without a matching
    // group gets 0 rows instead of an out-of-range read.
    if (!isEndCity_) return section < static_cast<int>(cityArray_.size()) ? static_cast<int>(cityArray_[section].size()) : 0;
    if (section == 0) return endCity_.empty() ? 0 : 1;
    // An empty theme list keeps one placeholder row. heightForRow shrinks it to 0, cellForRow
    // leaves it blank and choose() ignores it, so these four places have to change together.
    if (section == 1) return themArray_.empty() ? 1 : static_cast<int>(themArray_.size());
    // Section 5 on the arrival side is letter group 3.
    const int i = section - kPickerArrivalOffset;
    return i < static_cast<int>(cityAndPinYinArray_.size()) ? static_cast<int>(cityAndPinYinArray_[i].size()) : 0;
}

double SpeciaCityListViewController::heightForRow(ui::TableView& t, ui::IndexPath ip) {
    if (&t == listTableView_.get() && isEndCity_ && ip.section == 1 && themArray_.empty()) return 0;
    return 44;
}

std::string SpeciaCityListViewController::titleForHeader(ui::TableView& t, int section) {
    if (&t == searchTableView_.get()) return {};
    if (!isEndCity_) return section < static_cast<int>(keyArray_.size()) ? keyArray_[section] : "";
    if (section == 0) return {};
    if (section == 1) return themArray_.empty() ? "" : localized("trip_flights_controller_special_city_01005", "目的地主題");
    const int i = section - kPickerArrivalOffset;
    return i < static_cast<int>(keyArray_.size()) ? keyArray_[i] : "";
}

// The sections given no height here are the ones titleForHeader leaves without a title; keep the
// two conditions in step.
double SpeciaCityListViewController::heightForHeader(ui::TableView& t, int section) {
    if (&t == searchTableView_.get()) return 0;
    if (isEndCity_ && (section == 0 || (section == 1 && themArray_.empty()))) return 0;
    return 25;
}

std::vector<std::string> SpeciaCityListViewController::sectionIndexTitles(ui::TableView& t) {
    if (&t == searchTableView_.get()) return {};
    if (isEndCity_ && keyArray_.size() < 4) return {};
    return keyArray_;
}

// The index strip holds letters only, so its entry 0 has to jump to table section 2 on the arrival
// side. The position decides, not the title.
int SpeciaCityListViewController::sectionForSectionIndexTitle(ui::TableView&, const std::string&, int index) {
    return index + (isEndCity_ ? kPickerArrivalOffset : 0);
}

// A new cell is made for each call instead of reusing one, so separator lines and ticks added here
// cannot pile up from an earlier row.
std::shared_ptr<ui::TableViewCell> SpeciaCityListViewController::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "SpecialCityCell");
    auto label = cell->textLabel();
    label->setFont(ui::Font::system(15));
    label->setTextColor(ui::Color::rgb(68, 68, 68));
    auto selected = std::make_shared<ui::View>();
    selected->setBackgroundColor(ui::Color::rgb(217, 217, 217));
    cell->setSelectedBackgroundView(selected);
    if (&t == searchTableView_.get()) {
        // The text is trimmed just as in handForSearch(), so a bar holding only spaces asks for a
        // keyword instead of claiming that no city was found.
        if (searchCityArray_.empty()) {
            label->setFont(ui::Font::named("Arial", 15));
            label->setTextAlignment(ui::TextAlignment::Center);
            label->setText(StringUtil::trimForSide(curSearchBar_->text()).empty()
                               ? localized("trip_flights_controller_04014", "请输入检索关键字")
                               : localized("trip_flights_controller_04013", "暂无该城市"));
            cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        } else {
            label->setText(searchCityArray_[static_cast<std::size_t>(ip.row)]);
        }
        return cell;
    }
    // Each branch sets the text to display and the text that earns the tick; the tick appears when
    // the two are equal. Where the remembered name differs from the displayed text, the branch
    // compares on its own and then copies shown into ticked.
    std::string shown, ticked;
    if (!isEndCity_) {
        shown = cityArray_[ip.section][ip.row];
        ticked = startCityName_;
    } else if (ip.section == 0) {
        shown = pickerAllArrivals();
        // choose() reports the short word for this row while the row displays the longer phrase,
        // so the remembered name is compared with the short word.
        if (endCityName_ == pickerAllWord()) ticked = shown;
    } else if (ip.section == 1) {
        if (themArray_.empty()) return cell;
        shown = themeName(static_cast<std::size_t>(ip.row));
        ticked = endCityName_;
    } else {
        const auto i = static_cast<std::size_t>(ip.section - kPickerArrivalOffset);
        shown = cityAndPinYinArray_[i][ip.row];
        // endCityName_ is matched against the plain name at the same position, since the displayed
        // text comes from a different array.
        if (endCityName_ == cityArray_[i][ip.row]) ticked = shown;
    }
    label->setText(shown);
    const int rows = numberOfRows(t, ip.section);
    const int lastSection = numberOfSections(t) - 1;
    // In a last section of three rows, row 0 gets the top and the inset line, row 1 the inset
    // line, and row 2 the full-width one.
    pickerRowLines(*cell, ip.row == 0, ip.row == rows - 1, ip.section == lastSection && ip.row == rows - 1);
    // Without the empty check, a nameless row would be ticked whenever no city has been
    // remembered.
    if (!shown.empty() && shown == ticked) {
        auto tick = std::make_shared<ui::ImageView>(ui::Image::named("Selectedend"));
        tick->setFrame({0, 0, 15, 15});
        tick->setAccessibilityIdentifier("Selectedend");
        cell->setAccessoryView(tick);
    }
    return cell;
}

void SpeciaCityListViewController::didSelectRow(ui::TableView& t, ui::IndexPath ip) {
    t.deselectRow(ip, false);
    if (&t == searchTableView_.get()) {
        hideKeyborad();
        // The message row of an empty result is not a choice, so a tap on it only puts the
        // keyboard away.
        if (searchCityArray_.empty() || ip.row >= static_cast<int>(searchCityArray_.size())) return;
        // If the text no longer matches a main-list row, nothing is reported and the screen stays
        // open.
        if (auto found = indexPathForName(searchCityArray_[static_cast<std::size_t>(ip.row)])) choose(*found);
        return;
    }
    // A highlighted row hides the line next to it; the row above keeps its line once chosen.
    if (ip.row > 0)
        if (auto above = t.cellForRow({ip.section, ip.row - 1}))
            if (auto line = above->viewWithTag(kPickerInsetLine)) line->setHidden(false);
    choose(ip);
}

// Expects a main-list position, never one from the result table. The delegate is held weakly: if
// it is gone, the screen still closes. It is told before the pop, and only city rows send an
// analytics event.
void SpeciaCityListViewController::choose(ui::IndexPath ip) {
    auto delegate = delegate_.lock();
    if (!isEndCity_) {
        if (delegate) delegate->textFromeIndex(cityArray_[ip.section][ip.row], false, ip);
        sdk::Analytics::event(" /Special_startCity ", {{"description", "choose_Special_startCity"},
                                                       {"type", "click"},
                                                       {"Special_StartCity", cityPinyinArray_[ip.section][ip.row]}});
    } else if (ip.section == 0) {
        if (delegate) delegate->textFromeIndex(pickerAllWord(), true, {0, 0});
    } else if (ip.section == 1) {
        // The empty row of a list without themes reports nothing, and stays open.
        if (themArray_.empty()) return;
        // The row is in range because numberOfRows takes its count from themArray_ once that is
        // not empty.
        const auto& theme = themArray_[static_cast<std::size_t>(ip.row)];
        if (delegate) delegate->textFromeTitleArray(foundation::values::field(theme, "themeDestCityList"),
                                                    themeName(static_cast<std::size_t>(ip.row)), true);
    } else {
        const auto i = static_cast<std::size_t>(ip.section - kPickerArrivalOffset);
        if (delegate) delegate->textFromeIndex(cityArray_[i][ip.row], true, ip);
        sdk::Analytics::event(" /Special_arriveCity ", {{"description", "choose_Special_arriveCity"},
                                                        {"type", "click"},
                                                        {"Special_arriveCity", cityPinyinArray_[i][ip.row]}});
    }
    if (auto nav = navigationController()) nav->pop(true);
}

// ---- search -------------------------------------------------------------------------------------

void SpeciaCityListViewController::filterCityWithKey(const std::string& key) {
    searchCityArray_.clear();
    // An empty needle is found in every string, so without this return a cleared bar would list
    // all cities.
    if (key.empty()) return;
    const std::string needle = StringUtil::lowercase(key);
    std::unordered_set<std::string> lowered; // the results so far, in lower case
    // Matches any part of the text regardless of case: the key "HA" becomes "ha" and is found in
    // "shanghai". Of texts equal in lower case, the first one met is kept in its own spelling.
    auto consider = [&](const std::string& candidate) {
        std::string lower = StringUtil::lowercase(candidate);
        if (lower.find(needle) == std::string::npos) return;
        if (!lowered.insert(std::move(lower)).second) return;
        searchCityArray_.push_back(candidate);
    };
    // The order here, all cities, themes, then letter groups, is also the order indexPathForName()
    // searches in, so a result leads back to the very row it was taken from.
    if (isEndCity_) {
        consider(pickerAllArrivals());
        for (std::size_t i = 0; i < themArray_.size(); ++i) consider(themeName(i));
        for (const auto& g : cityAndPinYinArray_)
            for (const auto& s : g) consider(s);
    } else {
        for (const auto& g : cityArray_)
            for (const auto& s : g) consider(s);
    }
}

void SpeciaCityListViewController::handForSearch() {
    filterCityWithKey(StringUtil::trimForSide(curSearchBar_->text()));
    searchTableView_->reloadData();
}

// The table is unhidden before its reload because numberOfRows answers 0 while it is hidden; the
// other way round it would come up blank.
void SpeciaCityListViewController::setSearchMode(bool on) {
    listTableView_->setHidden(on);
    searchTableView_->setHidden(!on);
    if (on) searchTableView_->reloadData();
}

// Finds the first row whose displayed text equals the given one exactly. On the arrival side the
// fixed sections are added back: group 1, row 3 becomes section 3, row 3.
std::optional<ui::IndexPath> SpeciaCityListViewController::indexPathForName(const std::string& text) const {
    if (text.empty()) return std::nullopt;
    if (isEndCity_) {
        if (text == pickerAllArrivals()) return ui::IndexPath{0, 0};
        for (std::size_t i = 0; i < themArray_.size(); ++i)
            if (themeName(i) == text) return ui::IndexPath{1, static_cast<int>(i)};
        for (std::size_t g = 0; g < cityAndPinYinArray_.size(); ++g)
            for (std::size_t r = 0; r < cityAndPinYinArray_[g].size(); ++r)
                if (cityAndPinYinArray_[g][r] == text)
                    return ui::IndexPath{static_cast<int>(g) + kPickerArrivalOffset, static_cast<int>(r)};
        return std::nullopt;
    }
    for (std::size_t g = 0; g < cityArray_.size(); ++g)
        for (std::size_t r = 0; r < cityArray_[g].size(); ++r)
            if (cityArray_[g][r] == text) return ui::IndexPath{static_cast<int>(g), static_cast<int>(r)};
    return std::nullopt;
}

void SpeciaCityListViewController::hideKeyborad() {
    // The check covers a call made before viewDidLoad has created the bar.
    if (curSearchBar_) curSearchBar_->resignFirstResponder();
}

// Earlier results are not cleared here, so returning to a bar that still holds text shows them
// again at once.
void SpeciaCityListViewController::textDidBeginEditing(ui::SearchBar& s) {
    s.setShowsCancelButton(true, true);
    setSearchMode(true);
}

void SpeciaCityListViewController::textDidChange(ui::SearchBar&, const std::string&) { handForSearch(); }

// The cancel button is enabled last, after the bar has given up the keyboard.
void SpeciaCityListViewController::searchButtonClicked(ui::SearchBar&) {
    handForSearch();
    hideKeyborad();
    enableSearchButton();
}

void SpeciaCityListViewController::enableSearchButton() {
    if (auto cancel = curSearchBar_->cancelButton()) cancel->setEnabled(true);
}

// The text is emptied before handForSearch(), which then filters with an empty key and so drops
// the old results. The next search starts from the prompt row.
void SpeciaCityListViewController::cancelButtonClicked(ui::SearchBar& s) {
    s.setText("");
    s.setShowsCancelButton(false, true);
    hideKeyborad();
    setSearchMode(false);
    handForSearch();
}

// Leaving by a choice goes through here too, so the keyboard does not outlast the screen.
void SpeciaCityListViewController::viewWillDisappear(bool animated) {
    hideKeyborad();
    MyNavigationViewController::viewWillDisappear(animated);
}

void SpeciaCityListViewController::backPrePage(ui::View* sender) {
    hideKeyborad();
    MyNavigationViewController::backPrePage(sender);
}
