/*
 * Shows a city list with two areas, a search and a row for the current location, and reports the
 * city picked to a weakly held delegate. refreshData turns citysDict_ into one map and key list
 * per area, refreshMe lays out the screen, and refreshView copies the chosen area plus its history
 * into the current lists the main table reads. Search works on the per-area maps instead, so
 * history is no part of it. Location runs from viewWillAppear through the network callbacks to
 * updateLocationViewAfterLocation, which decides whether the row can be tapped. toOrFromTag_ is 1
 * for departure and 2 for arrival.
 */
#include "classes/refdata/pickers/CitySelectViewController.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "classes/account/User.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/StringUtil.h"
#include "classes/common/controls/CustomSearchBar.h"
#include "classes/common/controls/UIViewFixedForLine.h"
#include "classes/refdata/location/LocationInfo.h"
#include "classes/refdata/location/LocationNetwork.h"
#include "classes/refdata/pickers/CityHistory.h"
#include "classes/refdata/pickers/PickerText.h"
#include "platform/device/LocationManager.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {
// Tags by which a reused cell or header finds its line or label again.
constexpr int kCitySelectViewControllerLineTag = 10;
constexpr int kHeaderLabelTag = 11;
const ui::Color kHeaderColor = ui::Color::rgb(239, 239, 244);

bool isZhHans() { return InternationalUtil::userLanguage() == "zh-Hans"; }
} // namespace

CitySelectViewController::CitySelectViewController() : MyNavigationViewController("CitySelectViewController") {}

// The key is the map key, the section's entry in currentCityKeys_ and its text in the section
// index. For zh-Hans it is a fixed two-character word, which viewForHeader swaps for the longer
// localized title.
std::string CitySelectViewController::historyKey() {
    return isZhHans() ? "历史" : localized("trip_flights_controller_04004", "历史记录");
}

std::string CitySelectViewController::hotKey() {
    return isZhHans() ? "热门" : localized("trip_flights_controller_04005", "热门城市");
}

// The views the screen's interface file holds, built in code.
void CitySelectViewController::buildViews() {
    auto root = view();
    const double w = root->bounds().size.width;
    searchView_ = std::make_shared<ui::View>(ui::Rect(0, 0, w, 44));
    curSearchBar_ = std::make_shared<CustomSearchBar>(ui::Rect(0, 0, w, 44));
    searchView_->addSubview(curSearchBar_);
    horizentalLine_ = UIViewFixedForLine::horizontalLine(ui::Rect(0, 43, w, 1));
    searchView_->addSubview(horizentalLine_);
    cityTableView_ = std::make_shared<ui::TableView>(ui::Rect(0, 44, w, root->bounds().size.height - 44));
    searchTableView_ = std::make_shared<ui::TableView>();
    searchTableView_->setHidden(true);
    root->addSubview(cityTableView_);
    root->addSubview(searchTableView_);
    root->addSubview(searchView_);

    // The location row is only built here, not added to the root view; viewWillAppear hangs it
    // into the city table as its header.
    locationView_ = std::make_shared<ui::View>(ui::Rect(0, 0, w, 44));
    locationImageView_ = std::make_shared<ui::ImageView>(ui::Rect(10, 12, 14, 20));
    locationImageView_->setImage(ui::Image::named("location_mark.png"));
    cityNameLabel_ = std::make_shared<ui::Label>(ui::Rect(30, 0, 180, 44));
    cityNameLabel_->setFont(ui::Font::named("Arial", 15));
    locationTagLabel_ = std::make_shared<ui::Label>(ui::Rect(220, 0, 90, 44));
    locationTagLabel_->setFont(ui::Font::named("Arial", 12));
    locationTagLabel_->setTextColor(ui::Color::gray());
    locationActivityIndicatorView_ = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorStyle::Gray);
    locationActivityIndicatorView_->setFrame(ui::Rect(280, 12, 20, 20));
    // Covers the whole row and is added after the labels and images, so it lies on top and a touch
    // anywhere in the row reaches it.
    locationButton_ = std::make_shared<ui::Button>(ui::Rect(0, 0, w, 44));
    locationButton_->setAccessibilityIdentifier("locationButton");
    for (const std::shared_ptr<ui::View>& v : std::initializer_list<std::shared_ptr<ui::View>>{
             locationImageView_, cityNameLabel_, locationTagLabel_, locationActivityIndicatorView_, locationButton_})
        locationView_->addSubview(v);
    locationView_->addSubview(UIViewFixedForLine::horizontalLine(ui::Rect(0, 43, w, 1)));
}

// The order matters: setUp works on the views from buildViews, and refreshMe needs the segment
// view from setUp and the key lists from refreshData.
void CitySelectViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    view()->setExclusiveTouch(true);
    buildViews();
    setUp();
    refreshData();
    refreshMe();
}

void CitySelectViewController::setUp() {
    auto self = selfAs<CitySelectViewController>();
    const double w = view()->bounds().size.width;
    areaSegmentedControl_ = std::make_shared<SegmentCustom>(
        ui::Rect(0, 0, 320, 44), std::vector<std::string>{localized("trip_flights_controller_04001", "国内"),
                                                          localized("trip_flights_controller_04002", "港澳台/国际")});
    areaSegmentedControl_->setMyDegegate(self);
    segmentedView_ = std::make_shared<ui::View>(ui::Rect(0, 44, w, 44));
    segmentedView_->setBackgroundColor(ui::Color::clear());
    segmentedView_->addSubview(areaSegmentedControl_);
    view()->addSubview(segmentedView_);
    cityAreaValue_ = 0;

    auto footer = std::make_shared<ui::View>(ui::Rect(0, 0, w, 20));
    footer->setBackgroundColor(ui::Color::clear());
    cityTableView_->setTableFooterView(footer);
    locationView_->removeFromSuperview();
    if (ui::Device::systemVersionNumber() >= 7) {
        setEdgesForExtendedLayout(0);
        cityTableView_->setSectionIndexBackgroundColor(ui::Color::clear());
    }
    // The search table takes all the space below the search strip, the segment's place included,
    // since setSearchMode hides the segment.
    const auto s = searchView_->frame();
    searchTableView_->setFrame(ui::Rect(0, s.origin.y + s.size.height, w,
                                        view()->bounds().size.height - (s.origin.y + s.size.height)));
    curSearchBar_->setExclusiveTouch(true);
    curSearchBar_->setDelegate(self);
    for (const auto& t : {cityTableView_, searchTableView_}) {
        t->setDataSource(self);
        t->setDelegate(self);
    }
    headSectionDict_.clear();
    searchCityArray_.clear();

    locationNetwork_ = LocationNetwork::create();
    locationNetwork_->setDelegate(self);
    curLocationInfo_ = std::make_shared<LocationInfo>();
    // The controller owns the button and the button owns this action, so a strong pointer here
    // would keep the controller alive in a cycle.
    std::weak_ptr<CitySelectViewController> weak = self;
    locationButton_->addAction(ui::TouchUpInside, [weak] {
        if (auto me = weak.lock()) me->locationButtonClick();
    });
}

// Rebuilds the per-area lists from nothing. Without city data all of them stay empty, history too,
// and the table shows no sections.
void CitySelectViewController::refreshData() {
    formatInternalCitysDict_.clear();
    formatInternationalCitysDict_.clear();
    formatInternalKeyArray_.clear();
    formatInternationalKeyArray_.clear();
    gnCityHistroyArray_.clear();
    gjCityHistroyArray_.clear();
    currentCitysDict_.clear();
    currentCityKeys_.clear();
    if (!citysDict_ || citysDict_->empty()) return;

    formatInternalCitysDict_ = citysDict_->domestic;
    for (const auto& [letter, list] : formatInternalCitysDict_) formatInternalKeyArray_.push_back(letter);
    // The hot cities join the map after the letters have been collected, and their key goes to the
    // front by hand. Added earlier, the key would also be picked up by the loop above and listed
    // twice.
    if (!citysDict_->hot.empty()) {
        formatInternalCitysDict_[hotKey()] = citysDict_->hot;
        formatInternalKeyArray_.insert(formatInternalKeyArray_.begin(), hotKey());
    }
    formatInternationalCitysDict_ = citysDict_->international;
    for (const auto& [area, list] : formatInternationalCitysDict_) formatInternationalKeyArray_.push_back(area);

    // History is read for the departure side only; for any other tag both history lists stay
    // empty.
    if (toOrFromTag_ == 1) {
        gnCityHistroyArray_ = CityHistory::read("GN", CityHistory::Side::From);
        gjCityHistroyArray_ = CityHistory::read("GJ", CityHistory::Side::From);
    }
}

// Lays out search strip, segment and table from the top down, then fills the table. With the strip
// shown, the segment starts at 44 and the table at 88; without it they start at 0 and 44.
void CitySelectViewController::refreshMe() {
    const double w = view()->bounds().size.width;
    const double h = view()->bounds().size.height;
    // Choosing a departure can be searched at any time, choosing an arrival only when the
    // departure city has the code "SHA".
    const bool searchShown =
        toOrFromTag_ == 1 || (toOrFromTag_ == 2 && selectedFromCity_ && selectedFromCity_->threeCode == "SHA");
    if (toOrFromTag_ == 1) curSearchBar_->setPlaceholder(localized("trip_flights_controller_04011", "从哪儿出发？"));
    if (toOrFromTag_ == 2) curSearchBar_->setPlaceholder(localized("trip_flights_controller_04012", "到哪儿去呢？"));
    searchView_->setHidden(!searchShown);
    const double top = searchShown ? searchView_->frame().size.height : 0;
    segmentedView_->setFrame(ui::Rect(0, top, w, 44));
    segmentedView_->setHidden(false);
    cityTableView_->setFrame(ui::Rect(0, top + 44, w, h - top - 44));

    // With one area empty there is nothing to switch, so the segment goes, the table moves up into
    // its place and the area that has cities is selected. If both are empty the value is 1 and the
    // table is empty.
    if (formatInternalKeyArray_.empty() || formatInternationalKeyArray_.empty()) {
        segmentedView_->setHidden(true);
        cityAreaValue_ = formatInternalKeyArray_.empty() ? 1 : 0;
        cityTableView_->setFrame(ui::Rect(0, top, w, h - top));
    }
    // Holds whether the segment is hidden, not whether it is shown; setSearchMode passes it to
    // setHidden when the search ends.
    isSegmentShow_ = segmentedView_->isHidden();
    refreshView();
}

// Works on copies of the area's map and keys, so the history section is added afresh each time and
// never gets into the per-area lists.
void CitySelectViewController::refreshView() {
    const bool domestic = cityAreaValue_ == 0;
    currentCityKeys_ = domestic ? formatInternalKeyArray_ : formatInternationalKeyArray_;
    currentCitysDict_ = domestic ? formatInternalCitysDict_ : formatInternationalCitysDict_;
    const CityList& history = domestic ? gnCityHistroyArray_ : gjCityHistroyArray_;
    if (!history.empty()) {
        currentCitysDict_[historyKey()] = history;
        currentCityKeys_.insert(currentCityKeys_.begin(), historyKey());
    }
    // The new area may have far fewer rows, so the table goes back to its top before the reload.
    cityTableView_->setContentOffset(ui::Point{0, 0});
    cityTableView_->reloadData();
}

void CitySelectViewController::selectWithButtonIndex(int index) { cityAreaChanged(index); }

void CitySelectViewController::cityAreaChanged(int index) {
    // Tapping the segment already chosen keeps the list and its scroll position.
    if (index == cityAreaValue_) return;
    cityAreaValue_ = index;
    refreshView();
}

// ---- tables ----

const CityList* CitySelectViewController::sectionList(int section) const {
    if (section < 0 || section >= static_cast<int>(currentCityKeys_.size())) return nullptr;
    auto it = currentCitysDict_.find(currentCityKeys_[section]);
    return it == currentCitysDict_.end() ? nullptr : &it->second;
}

int CitySelectViewController::numberOfSections(ui::TableView& t) {
    if (&t == searchTableView_.get()) return 1;
    return static_cast<int>(currentCityKeys_.size());
}

int CitySelectViewController::numberOfRows(ui::TableView& t, int section) {
    if (&t == searchTableView_.get()) {
        // Hidden means no rows, so setSearchMode shows the table before reloading it. An empty
        // result counts one row for the empty-search cell.
        if (searchTableView_->isHidden()) return 0;
        return searchCityArray_.empty() ? 1 : static_cast<int>(searchCityArray_.size());
    }
    const CityList* list = sectionList(section);
    return list ? static_cast<int>(list->size()) : 0;
}

// Builds or reuses a row for both tables. Text, line position and line visibility are set on every
// call, since a reused cell still carries those of its former row.
std::shared_ptr<ui::TableViewCell> CitySelectViewController::cityCell(ui::TableView& t, const DestCity& city,
                                                                      bool last, bool lastOfAll) {
    auto cell = t.dequeueReusableCell("CustomCell");
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "CustomCell");
        cell->textLabel()->setFont(ui::Font::named("Arial", 15));
        auto selected = std::make_shared<ui::View>();
        selected->setBackgroundColor(ui::Color::white(217 / 255.0));
        cell->setSelectedBackgroundView(selected);
        auto line = UIViewFixedForLine::horizontalLine(ui::Rect(15, 43, 305, 1));
        line->setTag(kCitySelectViewControllerLineTag);
        cell->contentView()->addSubview(line);
    }
    cell->textLabel()->setText(city.description());
    auto line = cell->contentView()->viewWithTag(kCitySelectViewControllerLineTag);
    if (line) {
        // The last row of a section drops its line because the next header draws one at its own
        // top edge. The last row of the whole table has no header after it and gets a full-width
        // line instead.
        line->setHidden(last && !lastOfAll);
        line->setFrame(lastOfAll ? ui::Rect(0, 43, 320, 1) : ui::Rect(15, 43, 305, 1));
    }
    return cell;
}

std::shared_ptr<ui::TableViewCell> CitySelectViewController::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    if (&t == searchTableView_.get()) {
        if (searchCityArray_.empty()) return emptySearchCell(t);
        const bool last = ip.row == static_cast<int>(searchCityArray_.size()) - 1;
        // The search table has one section, so its last row is also the last of all.
        return cityCell(t, searchCityArray_[ip.row], last, last);
    }
    const CityList* list = sectionList(ip.section);
    // Stands in for a row out of range, so that cityCell still has a city to read.
    static const DestCity kNone;
    const bool last = list && ip.row == static_cast<int>(list->size()) - 1;
    const bool lastSection = ip.section == static_cast<int>(currentCityKeys_.size()) - 1;
    return cityCell(t, list && ip.row < static_cast<int>(list->size()) ? *(*list)[ip.row] : kNone, last,
                    last && lastSection);
}

std::vector<std::string> CitySelectViewController::sectionIndexTitles(ui::TableView& t) {
    if (&t == searchTableView_.get()) return {};
    std::size_t total = 0;
    for (const auto& key : currentCityKeys_) {
        auto it = currentCitysDict_.find(key);
        if (it != currentCitysDict_.end()) total += it->second.size();
    }
    // The index appears only above 15 rows, history and hot cities included: 15 cities show none,
    // 16 show one.
    return total > 15 ? currentCityKeys_ : std::vector<std::string>{};
}

double CitySelectViewController::heightForHeader(ui::TableView& t, int) {
    return &t == searchTableView_.get() ? 0 : 30;
}

std::shared_ptr<ui::View> CitySelectViewController::viewForHeader(ui::TableView& t, int section) {
    if (&t == searchTableView_.get() || section >= static_cast<int>(currentCityKeys_.size())) return nullptr;
    const std::string number = std::to_string(section);
    // A reference into the map, so the header built below is stored under its section number at
    // once.
    auto& header = headSectionDict_[number];
    if (!header) {
        const double w = t.frame().size.width;
        header = std::make_shared<ui::View>(ui::Rect(0, 0, w, 30));
        header->setBackgroundColor(kHeaderColor);
        auto label = std::make_shared<ui::Label>(ui::Rect(10, 0, w - 20, 30));
        label->setTag(kHeaderLabelTag);
        label->setFont(ui::Font::named("Arial", 13));
        label->setTextColor(ui::Color::darkGray());
        label->setTextAlignment(ui::TextAlignment::Left);
        label->setBackgroundColor(ui::Color::clear());
        header->addSubview(label);
        header->addSubview(UIViewFixedForLine::horizontalLine(ui::Rect(0, 0, w, 1)));
        header->addSubview(UIViewFixedForLine::horizontalLine(ui::Rect(0, 29, w, 1)));
    }
    // The cached header of a section number is reused across tabs, so its title is set each
    // time rather than only when it is built.
    std::string title = currentCityKeys_[section];
    // Turns the short zh-Hans keys back into full titles. In other languages the key is already
    // the localized title.
    if (isZhHans() && title == "历史") title = localized("trip_flights_controller_04004", "历史记录");
    if (isZhHans() && title == "热门") title = localized("trip_flights_controller_04005", "热门城市");
    if (auto label = std::dynamic_pointer_cast<ui::Label>(header->viewWithTag(kHeaderLabelTag)))
        label->setText(title);
    return header;
}

void CitySelectViewController::didSelectRow(ui::TableView& t, ui::IndexPath ip) {
    if (&t == searchTableView_.get()) {
        hideKeyborad();
        enableSearchButton();
        // The empty-search row has no city behind it, so a tap on it only puts the keyboard away.
        if (searchCityArray_.empty() || ip.row >= static_cast<int>(searchCityArray_.size())) return;
        choose(searchCityArray_[ip.row]);
        return;
    }
    const CityList* list = sectionList(ip.section);
    if (!list || ip.row >= static_cast<int>(list->size())) return;
    choose((*list)[ip.row]);
}

// Closes the screen first and then tells the delegate, but only if the city differs from the one
// already set for that side. Picking the current departure city again just closes the screen.
void CitySelectViewController::choose(const DestCity& picked) {
    const DestCity city = picked; // the lists go away with the screen
    // The pop may drop the last other reference to the controller, and members are still read
    // after it.
    auto self = selfAs<CitySelectViewController>();
    if (auto nav = navigationController()) nav->pop(true);
    auto d = delegate_.lock();
    if (!d) return;
    const std::optional<DestCity>& current = toOrFromTag_ == 1 ? selectedFromCity_ : selectedToCity_;
    if ((toOrFromTag_ == 1 || toOrFromTag_ == 2) && !(current && *current == city))
        d->cityDidSelected(city, toOrFromTag_);
}

// ---- search ----

void CitySelectViewController::setSearchMode(bool on) {
    // On entry the search table is shown before its reload, because a hidden one reports no rows.
    // On leaving, the segment returns only if refreshMe had left it visible.
    searchMode_ = on;
    if (on) {
        cityTableView_->setHidden(true);
        segmentedView_->setHidden(true);
        searchTableView_->setHidden(false);
        searchTableView_->reloadData();
    } else {
        segmentedView_->setHidden(isSegmentShow_);
        cityTableView_->setHidden(false);
        searchTableView_->setHidden(true);
    }
}

void CitySelectViewController::handForSearch() {
    filterCityWithKey(StringUtil::trimForSide(curSearchBar_->text()));
    searchTableView_->reloadData();
}

// Matches the key, ignoring case, as part of the name or the English name: "shang" finds
// "Shanghai". An empty key gives no results. The cities of both areas are visited in key order,
// hot ones first, and then sorted.
void CitySelectViewController::filterCityWithKey(const std::string& key) {
    searchCityArray_.clear();
    if (key.empty()) return;
    const std::string k = StringUtil::lowercase(key);
    // The cities listed so far, by what makes two cities one (DestCity's ==); a city missing any
    // of it equals none, so it is listed every time it is met.
    std::set<std::tuple<std::string_view, std::string_view, std::string_view>> listed;
    // Whether each city matched, read once however many lists name the one city.
    std::unordered_map<const DestCity*, bool> matched;
    auto visit = [&](const CityList& list) {
        for (const auto& city : list) {
            const DestCity& c = *city;
            // The address identifies a city object shared by several lists, so its names are
            // lowercased and searched once. fresh is true only at the first meeting.
            auto [known, fresh] = matched.try_emplace(&c, false);
            if (fresh)
                known->second = StringUtil::lowercase(c.name).find(k) != std::string::npos ||
                                StringUtil::lowercase(c.engName).find(k) != std::string::npos;
            if (!known->second) continue;
            const bool whole = !c.name.empty() && !c.engName.empty() && !c.threeCode.empty();
            // A whole city met again is listed already, it or its equal.
            if (!whole || (fresh && listed.emplace(c.name, c.engName, c.threeCode).second)) searchCityArray_.push_back(city);
        }
    };
    for (const auto& key2 : formatInternalKeyArray_) visit(formatInternalCitysDict_[key2]);
    for (const auto& key2 : formatInternationalKeyArray_) visit(formatInternationalCitysDict_[key2]);
    // Stable, so cities that compare equal stay in the order they were visited.
    std::stable_sort(searchCityArray_.begin(), searchCityArray_.end(), DestCity::compareByJX);
}

// ---- current location ----

void CitySelectViewController::viewWillAppear(bool animated) {
    MyNavigationViewController::viewWillAppear(animated);
    if (isZhHans() && toOrFromTag_ == 1 && device::LocationManager::locationServicesEnabled()) {
        // A run still going is ended first, so the row put into its waiting state below belongs to
        // the run started at the end.
        locationNetwork_->stopLocation();
        locationImageView_->setHidden(true);
        cityNameLabel_->setText(localized("trip_flights_controller_04006", "正在定位..."));
        cityNameLabel_->setFrame(ui::Rect(30, cityNameLabel_->frame().origin.y, 180, cityNameLabel_->frame().size.height));
        locationActivityIndicatorView_->startAnimating();
        // Cleared here because updateLocationViewAfterLocation fills this label only when the city
        // can be chosen.
        locationTagLabel_->setText("");
        locationButton_->setHidden(true);
        cityTableView_->setTableHeaderView(locationView_);
        locationNetwork_->startLocation();
    } else {
        cityTableView_->setTableHeaderView(nullptr);
    }
}

void CitySelectViewController::viewWillDisappear(bool animated) {
    MyNavigationViewController::viewWillDisappear(animated);
    hideKeyborad();
}

// Takes the first position and stops the location, then asks for its address from a background
// queue. The screen is held weakly throughout, so a slow reply doesn't keep it alive, while the
// network object is held strongly until its request has been made.
void CitySelectViewController::locationSuccess(const std::shared_ptr<LocationInfo>& info) {
    locationNetwork_->stopLocation();
    if (!info) {
        updateLocationViewAfterLocation(false);
        return;
    }
    std::weak_ptr<CitySelectViewController> weak = selfAs<CitySelectViewController>();
    auto network = locationNetwork_;
    const std::string lat = info->latitude, lon = info->longitude;
    // A memory warning off screen drops the location row with its record; a reply asked for
    // the record it dropped has nothing left to fill.
    std::weak_ptr<LocationInfo> asked = curLocationInfo_;
    foundation::Dispatch::globalAsync([weak, network, lat, lon, asked] {
        network->getAddressListBaiduMapLat(
            lat, lon,
            [weak, asked](const nlohmann::json& reply) {
                auto self = weak.lock();
                if (!self || !self->curLocationInfo_ || self->curLocationInfo_ != asked.lock()) return;
                try {
                    // A reply that can't be bound throws, and the row then shows the failure text.
                    self->curLocationInfo_->bindAddressData(reply);
                    // The user's located city is stored as soon as it is known, even if no listed
                    // city matches it.
                    if (!self->curLocationInfo_->city.empty())
                        User::sharedInstance()->setLocateCityName(self->curLocationInfo_->city);
                    self->updateLocationViewAfterLocation(true);
                } catch (const std::exception&) {
                    self->updateLocationViewAfterLocation(false);
                }
            },
            [weak, asked](const std::string&) {
                auto self = weak.lock();
                if (self && self->curLocationInfo_ && self->curLocationInfo_ == asked.lock())
                    self->updateLocationViewAfterLocation(false);
            });
    });
}

void CitySelectViewController::locationFail(const device::LocationError&) {
    locationNetwork_->stopLocation();
    updateLocationViewAfterLocation(false);
}

// Ends in one of three states: no city found, a city that can be chosen, or a city not in the
// lists. Only the second shows the button, so a tap can come only after localCity_ has been set.
void CitySelectViewController::updateLocationViewAfterLocation(bool success) {
    locationActivityIndicatorView_->stopAnimating();
    const auto f = cityNameLabel_->frame();
    const std::string city = curLocationInfo_->city;
    if (!success || city.empty()) {
        cityNameLabel_->setText(localized("trip_flights_controller_04009", "获取当前城市失败..."));
        // The mark is hidden, so the text moves left from 30 to 10 and takes its space.
        cityNameLabel_->setFrame(ui::Rect(10, f.origin.y, 300, f.size.height));
        locationImageView_->setHidden(true);
        locationButton_->setHidden(true);
    } else if (isCityNameActiveForFromCity(city)) {
        locationButton_->setHidden(false);
        cityNameLabel_->setText(city);
        cityNameLabel_->setFrame(ui::Rect(30, f.origin.y, 180, f.size.height));
        locationTagLabel_->setText(localized("trip_flights_controller_04003", "当前位置"));
        locationImageView_->setHidden(false);
    } else {
        cityNameLabel_->setText(pickertext::format(
            localized("trip_flights_controller_04008", "您所在的%@,岚羽航空目前暂无航班起降"), city));
        // The tag label is empty in this state, so the longer message may run across its place,
        // from 30 to 310.
        cityNameLabel_->setFrame(ui::Rect(30, f.origin.y, 280, f.size.height));
        locationImageView_->setHidden(false);
        locationButton_->setHidden(true);
    }
}

// Besides answering, this sets localCity_, which locationButtonClick sends. It is reset first, so
// a failed search leaves no city from an earlier location.
bool CitySelectViewController::isCityNameActiveForFromCity(const std::string& cityName) {
    localCity_.reset();
    if (cityName.empty() || !citysDict_) return false;
    // The located name carries a suffix the lists lack: a listed "上海" with the suffix "市" equals a
    // located "上海市". The whole name must match, not a part of it.
    const std::string suffix = localized("trip_flights_controller_04010", "市");
    auto match = [&](const CityList& list) {
        for (const DestCity& c : list)
            if (c.name + suffix == cityName) {
                localCity_ = c;
                return true;
            }
        return false;
    };
    // Hot cities are tried first, then domestic and international ones, and the first match is
    // kept.
    if (match(citysDict_->hot)) return true;
    for (const auto& [k, list] : citysDict_->domestic)
        if (match(list)) return true;
    for (const auto& [k, list] : citysDict_->international)
        if (match(list)) return true;
    return false;
}

// Closes the screen in any case, and reports the located city only if it differs from the
// departure city already chosen.
void CitySelectViewController::locationButtonClick() {
    auto self = selfAs<CitySelectViewController>();
    if (auto nav = navigationController()) nav->pop(true);
    auto d = delegate_.lock();
    if (d && localCity_ && !(selectedFromCity_ && *selectedFromCity_ == *localCity_))
        d->cityDidSelected(*localCity_, toOrFromTag_);
}

// ---- leaving ----

void CitySelectViewController::backPrePage(ui::View*) {
    hideKeyborad();
    if (auto nav = navigationController()) nav->pop(true);
}

void CitySelectViewController::didReceiveMemoryWarning() {
    MyNavigationViewController::didReceiveMemoryWarning();
    // Only a loaded view that is in no window is let go; a screen in view keeps everything.
    if (!isViewLoaded() || view()->window()) return;
    if (locationNetwork_) locationNetwork_->stopLocation();
    areaSegmentedControl_.reset();
    formatInternalCitysDict_.clear();
    formatInternationalCitysDict_.clear();
    currentCitysDict_.clear();
    currentCityKeys_.clear();
    searchCityArray_.clear();
    headSectionDict_.clear();
    // Dropping the network object and the record also cuts off a pending address reply, whose
    // callbacks compare the record they were asked for with the current one. setUp makes both
    // anew.
    locationNetwork_.reset();
    curLocationInfo_.reset();
    setView(nullptr);
}
