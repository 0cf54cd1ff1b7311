#pragma once
// Picks one text from a list: plain, or (country mode) place names in sections by the first
// letter of their pinyin with a letter index. The current value carries a check mark; a choice
// goes to the delegate with the caller's field number and the screen pops itself.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/common/controls/FunctionListDelegate.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/TableView.h"

class FunctionListController : public MyNavigationViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
public:
    explicit FunctionListController(std::string nibName = {});
    std::string className() const override { return "FunctionListController"; }

    void viewDidLoad() override;
    void didReceiveMemoryWarning() override;

    std::vector<std::string> listArray;
    int tableIndex = 0;
    std::string nameStr;
    bool isCountry = false;
    // Country mode's sections, given by the caller: {"keyArray": letters, "nameArray": each
    // letter's names}. Without it the list has no sections.
    std::function<nlohmann::json(const std::vector<std::string>&)> grouping;
    std::weak_ptr<FunctionListDelegate> delegate;

    std::shared_ptr<ui::TableView> tableView() const { return tableView_; }
    const std::vector<std::string>& keyHeads() const { return keyHeads_; }
    const std::vector<std::vector<std::string>>& countryArray() const { return countryArray_; }

    // Data source and delegate of the table.
    int numberOfSections(ui::TableView& t) override;
    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    std::vector<std::string> sectionIndexTitles(ui::TableView& t) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& t, int section) override;
    double heightForHeader(ui::TableView& t, int section) override;
    void didSelectRow(ui::TableView& t, ui::IndexPath ip) override;

private:
    // The item at a row: plain mode's list, or the section's list in country mode.
    const std::vector<std::string>& itemsOf(int section) const;

    std::shared_ptr<ui::TableView> tableView_;
    std::vector<std::string> keyHeads_;
    std::vector<std::vector<std::string>> countryArray_;
};
