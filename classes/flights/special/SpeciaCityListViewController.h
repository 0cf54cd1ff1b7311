#pragma once
// The special-fare city picker. On the departure side: the departure cities grouped by the
// first letter of their pinyin, with a letter index and a search bar, opened at the last
// departure chosen. On the arrival side: a row for all arrival cities, the departure's
// destination themes, then the arrival cities by letter (index from four letters on; search
// bar only from Shanghai, where it also finds English names). It shows lists the home screen
// already holds, reports one choice to its delegate and closes. A remembered departure row that
// no longer exists is reported in an alert instead of scrolled to.
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "classes/flights/special/SpecialListDelegete.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"

class CustomSearchBar;

class SpeciaCityListViewController : public MyNavigationViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public ui::SearchBarDelegate {
public:
    SpeciaCityListViewController();
    std::string className() const override { return "SpeciaCityListViewController"; }

    void setIsEndCity(bool b) { isEndCity_ = b; }
    void setStartCity(nlohmann::json cities) { startCity_ = std::move(cities); }
    void setStartCityName(std::string name) { startCityName_ = std::move(name); }
    void setIndex(std::optional<ui::IndexPath> ip) { index_ = ip; }
    void setEndCity(nlohmann::json rows) { endCity_ = std::move(rows); }
    void setThemArray(nlohmann::json themes) { themArray_ = std::move(themes); }
    void setEndCityName(std::string name) { endCityName_ = std::move(name); }
    void setStartCityCode(std::string code) { startCityCode_ = std::move(code); }
    void setDelegate(std::weak_ptr<SpecialListDelegete> d) { delegate_ = std::move(d); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void backPrePage(ui::View* sender) override;

    void getStartCity();
    void getEndCityList();
    void toreload();
    void filterCityWithKey(const std::string& key);
    void handForSearch();
    void setSearchMode(bool on);
    std::optional<ui::IndexPath> indexPathForName(const std::string& text) const;
    void hideKeyborad();
    // The cancel button stays usable after the search key put the keyboard away.
    void enableSearchButton();

    // Lists.
    int numberOfSections(ui::TableView& t) override;
    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    std::string titleForHeader(ui::TableView& t, int section) override;
    double heightForHeader(ui::TableView& t, int section) override;
    double heightForRow(ui::TableView& t, ui::IndexPath ip) override;
    std::vector<std::string> sectionIndexTitles(ui::TableView& t) override;
    int sectionForSectionIndexTitle(ui::TableView& t, const std::string& title, int index) override;
    void didSelectRow(ui::TableView& t, ui::IndexPath ip) override;

    // Search bar.
    void textDidBeginEditing(ui::SearchBar& s) override;
    void textDidChange(ui::SearchBar& s, const std::string& text) override;
    void searchButtonClicked(ui::SearchBar& s) override;
    void cancelButtonClicked(ui::SearchBar& s) override;

    std::shared_ptr<ui::TableView> listTableView() const { return listTableView_; }
    std::shared_ptr<ui::TableView> searchTableView() const { return searchTableView_; }
    std::shared_ptr<CustomSearchBar> searchBar() const { return curSearchBar_; }
    const std::vector<std::string>& searchCityArray() const { return searchCityArray_; }

private:
    // The choice of a main-list row, reported and closed.
    void choose(ui::IndexPath ip);
    bool hasSearchBar() const { return !isEndCity_ || startCityCode_ == "SHA"; }
    std::string themeName(std::size_t i) const;
    static std::vector<std::vector<std::string>> groups(const nlohmann::json& arrays);

    bool isEndCity_ = false;
    nlohmann::json startCity_ = nlohmann::json::array();
    std::string startCityName_;
    std::optional<ui::IndexPath> index_;
    nlohmann::json endCity_ = nlohmann::json::array();
    nlohmann::json themArray_ = nlohmann::json::array();
    std::string endCityName_, startCityCode_;
    std::weak_ptr<SpecialListDelegete> delegate_;

    std::vector<std::string> keyArray_;
    std::vector<std::vector<std::string>> cityArray_, cityAndPinYinArray_, cityPinyinArray_;
    std::vector<std::string> searchCityArray_;
    std::shared_ptr<ui::View> searchBarBGView_;
    std::shared_ptr<CustomSearchBar> curSearchBar_;
    std::shared_ptr<ui::TableView> searchTableView_, listTableView_;
};
