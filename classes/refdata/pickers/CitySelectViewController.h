/*
 * Declares a controller that answers for its own tables, search bar, tab control and location
 * lookup. The caller sets the directory, the current cities, the tag and the delegate, and then
 * pushes the screen. After that, tab changes arrive at selectWithButtonIndex, typing arrives
 * through SearchablePicker at setSearchMode and handForSearch, and location results arrive at
 * locationSuccess or locationFail. These paths share the section, search and location state in the
 * private members, so a change to one of them can affect the others.
 */
#pragma once
// The full-screen city list: history (departures only), hot cities and cities by letter in the
// domestic tab, areas in the international tab, a search field filtering by name and English
// name, and, in simplified Chinese for departures, a row offering the city the device is in.
// The choice pops the screen and goes to the delegate.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "classes/common/controls/SegmentCustom.h"
#include "classes/refdata/location/LocationNetworkDelegate.h"
#include "classes/refdata/pickers/CitySelectViewControllerDelegate.h"
#include "classes/refdata/route/RouteTables.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/SearchBar.h"
#include "classes/refdata/pickers/SearchablePicker.h"
#include "platform/ui/TableView.h"

// These types are held here only through shared_ptr, so a forward declaration is enough; a source
// file that calls into them needs their full headers.
class CustomSearchBar;
class LocationInfo;
class LocationNetwork;
namespace ui {
class ActivityIndicatorView;
class ImageView;
class Label;
} // namespace ui

// SearchablePicker supplies the search-bar callbacks and relies on this class for three hooks:
// curSearchBar, setSearchMode and handForSearch.
class CitySelectViewController : public MyNavigationViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public SearchablePicker,
                                 public SegmentCustomDelegate,
                                 public LocationNetworkDelegate {
public:
    CitySelectViewController();
    std::string className() const override { return "CitySelectViewController"; }

    // Inputs, set before the push.
    void setCitysDict(std::optional<CityDirectory> d) { citysDict_ = std::move(d); }
    void setToOrFromTag(int tag) { toOrFromTag_ = tag; }
    int toOrFromTag() const { return toOrFromTag_; }
    void setSelectedFromCity(std::optional<DestCity> c) { selectedFromCity_ = std::move(c); }
    void setSelectedToCity(std::optional<DestCity> c) { selectedToCity_ = std::move(c); }
    // Held weakly, so the picker does not keep its delegate alive and has to lock the pointer
    // before each use.
    void setDelegate(std::weak_ptr<CitySelectViewControllerDelegate> d) { delegate_ = std::move(d); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void didReceiveMemoryWarning() override;
    void backPrePage(ui::View* sender) override;

    // Tabs.
    void selectWithButtonIndex(int index) override;
    void cityAreaChanged(int index);
    int cityAreaValue() const { return cityAreaValue_; }
    // Returned by reference, so a caller that keeps it sees later changes; copy the list to hold
    // on to one state.
    const std::vector<std::string>& currentCityKeys() const { return currentCityKeys_; }

    // Search.
    void setSearchMode(bool on) override;
    bool searchMode() const { return searchMode_; }
    // Runs on each text change, on the search key and after cancel. On cancel the field is already
    // empty and setSearchMode(false) has already been called, so it must cope with an empty key
    // outside search mode.
    void handForSearch() override;
    void filterCityWithKey(const std::string& key);
    const CityList& searchCityArray() const { return searchCityArray_; }

    // Current-location row.
    void locationSuccess(const std::shared_ptr<LocationInfo>& info) override;
    void locationFail(const device::LocationError& error) override;
    void updateLocationViewAfterLocation(bool success);
    bool isCityNameActiveForFromCity(const std::string& cityName);
    void locationButtonClick();
    const std::optional<DestCity>& localCity() const { return localCity_; }

    // Tables.
    int numberOfSections(ui::TableView& t) override;
    // The table argument is what tells cityTableView_ and searchTableView_ apart when one
    // controller answers for both.
    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    std::vector<std::string> sectionIndexTitles(ui::TableView& t) override;
    // The row height matches emptySearchCell, whose separator starts at 43 and is 1 high, so it
    // ends exactly at 44. Change both together.
    double heightForRow(ui::TableView&, ui::IndexPath) override { return 44; }
    double heightForHeader(ui::TableView& t, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& t, int section) override;
    void didSelectRow(ui::TableView& t, ui::IndexPath ip) override;

    // Outlets.
    std::shared_ptr<ui::TableView> cityTableView() const { return cityTableView_; }
    std::shared_ptr<ui::TableView> searchTableView() const { return searchTableView_; }
    std::shared_ptr<ui::View> searchView() const { return searchView_; }
    // May be null before the views exist: hideKeyborad and enableSearchButton then do nothing, and
    // emptySearchCell shows its prompt.
    std::shared_ptr<CustomSearchBar> curSearchBar() const override { return curSearchBar_; }
    std::shared_ptr<ui::View> segmentedView() const { return segmentedView_; }
    std::shared_ptr<ui::View> locationView() const { return locationView_; }
    std::shared_ptr<ui::Label> cityNameLabel() const { return cityNameLabel_; }
    std::shared_ptr<ui::Label> locationTagLabel() const { return locationTagLabel_; }
    std::shared_ptr<ui::ImageView> locationImageView() const { return locationImageView_; }
    std::shared_ptr<ui::Button> locationButton() const { return locationButton_; }
    std::shared_ptr<LocationNetwork> locationNetwork() const { return locationNetwork_; }

    // Section keys of the history and the hot list in the current language.
    static std::string historyKey();
    // The key is text in the interface language, so sections stored under one language's key are
    // not found with the key of another.
    static std::string hotKey();

private:
    void buildViews();
    void setUp();
    void refreshData();
    void refreshMe();
    void refreshView();
    void choose(const DestCity& city);
    // The raw pointer carries no ownership, so it must not be kept once the list it points to is
    // replaced.
    const CityList* sectionList(int section) const;
    std::shared_ptr<ui::TableViewCell> cityCell(ui::TableView& t, const DestCity& city, bool last, bool lastOfAll);

    // Unset is a normal state: the AirlinesInfo queries return nothing while a table is empty or
    // when a departure has no routes.
    std::optional<CityDirectory> citysDict_;
    int toOrFromTag_ = 0;
    std::optional<DestCity> selectedFromCity_, selectedToCity_;
    std::weak_ptr<CitySelectViewControllerDelegate> delegate_;

    CitySections formatInternalCitysDict_, formatInternationalCitysDict_;
    std::vector<std::string> formatInternalKeyArray_, formatInternationalKeyArray_;
    CityList gnCityHistroyArray_, gjCityHistroyArray_;
    int cityAreaValue_ = 0;
    // Tables address a section by number but the sections are keyed by string, so this map and
    // currentCityKeys_ have to change together.
    CitySections currentCitysDict_;
    std::vector<std::string> currentCityKeys_;
    std::map<std::string, std::shared_ptr<ui::View>> headSectionDict_;
    bool isSegmentShow_ = false;
    // The search-bar callbacks ask for true when editing begins and for false on cancel. The
    // search key asks for neither, so closing the keyboard that way does not end search mode.
    bool searchMode_ = false;
    CityList searchCityArray_;

    std::shared_ptr<SegmentCustom> areaSegmentedControl_;
    std::shared_ptr<ui::View> segmentedView_;
    std::shared_ptr<ui::TableView> cityTableView_, searchTableView_;
    std::shared_ptr<ui::View> searchView_, horizentalLine_;
    std::shared_ptr<CustomSearchBar> curSearchBar_;
    std::shared_ptr<ui::View> locationView_;
    std::shared_ptr<ui::Label> cityNameLabel_, locationTagLabel_;
    std::shared_ptr<ui::ImageView> locationImageView_;
    std::shared_ptr<ui::ActivityIndicatorView> locationActivityIndicatorView_;
    std::shared_ptr<ui::Button> locationButton_;

    std::shared_ptr<LocationNetwork> locationNetwork_;
    std::shared_ptr<LocationInfo> curLocationInfo_;
    std::optional<DestCity> localCity_;
};
