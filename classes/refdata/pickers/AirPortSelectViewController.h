#pragma once
// The airport city list of the flight-status screens: entries grouped by index letter with a
// section index, and a search field over the city name and the English airport name. The
// choice goes to the delegate and the screen closes.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/refdata/pickers/AirPortSelectDataDelegate.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/SearchBar.h"
#include "classes/refdata/pickers/SearchablePicker.h"
#include "platform/ui/TableView.h"

class CustomSearchBar;

class AirPortSelectViewController : public MyNavigationViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public SearchablePicker {
public:
    // Index text -> list of entries {"cityName", "cityCode", "airportNameEn"}.
    using Citys = std::map<std::string, nlohmann::json>;

    AirPortSelectViewController();
    std::string className() const override { return "AirPortSelectViewController"; }

    void setCitys(Citys citys) { citys_ = std::move(citys); }
    void setToOrFromTag(int tag) { toOrFromTag_ = tag; }
    // Held strongly, as the opener expects.
    void setDelegate(std::shared_ptr<AirPortSelectDataDelegate> d) { delegate_ = std::move(d); }
    const std::vector<std::string>& keys() const { return keys_; }
    const std::vector<nlohmann::json>& searchCityArray() const { return searchCityArray_; }

    void viewDidLoad() override;
    void backPrePage(ui::View* sender) override;
    void unLoadViews();

    void setSearchMode(bool on) override;
    void handForSearch() override;
    void filterCityWithKey(const std::string& key);

    // The text of an entry's row: the city name, then two spaces and the English name.
    static std::string rowText(const nlohmann::json& entry);
    // Removes every white-space character, inside the text too.
    static std::string trim(const std::string& text);
    // "" for an absent, blank or "null" (any case) text.
    static std::string convertEmpty(const nlohmann::json& text);

    int numberOfSections(ui::TableView& t) override;
    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    std::string titleForHeader(ui::TableView& t, int section) override;
    std::vector<std::string> sectionIndexTitles(ui::TableView& t) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& t, int section) override;
    double heightForHeader(ui::TableView& t, int section) override;
    void didSelectRow(ui::TableView& t, ui::IndexPath ip) override;

    std::shared_ptr<ui::TableView> myTableView() const { return myTableView_; }
    std::shared_ptr<ui::TableView> searchTableView() const { return searchTableView_.lock(); }
    std::shared_ptr<CustomSearchBar> curSearchBar() const override { return curSearchBar_.lock(); }

private:
    const nlohmann::json* entry(int section, int row) const;
    void choose(const nlohmann::json& entry);

    Citys citys_;
    std::vector<std::string> keys_;
    int toOrFromTag_ = 0;
    std::shared_ptr<AirPortSelectDataDelegate> delegate_;
    std::vector<nlohmann::json> searchCityArray_;
    std::shared_ptr<ui::TableView> myTableView_;
    std::weak_ptr<ui::TableView> searchTableView_;
    std::weak_ptr<CustomSearchBar> curSearchBar_;
    std::weak_ptr<ui::View> searchView_;
    std::shared_ptr<ui::View> tableRoundView_;
    std::string toCity_;
};
