#pragma once
// The base of the airport guide's terminal screens: one segment per terminal of the chosen
// airport (none for a single terminal), a table below and a white cover for messages. It also
// keeps one list per terminal (listDataArr) and the rule every terminal screen follows: a
// terminal is asked for when first shown and again while its list is empty, and a reply fills
// the list of the terminal it was asked for, even when the traveller has moved on since.
// Subclasses say how to ask (requestTerminalList) and what an empty list reads.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/common/controls/SegmentCustom.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

class AirPortHelpDetailViewController : public MyNavigationViewController,
                                        public SegmentCustomDelegate,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate {
public:
    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "AirPortHelpDetailViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void getCompanyData();
    void addSegmentedButtonWithArray(const nlohmann::json& terminals);
    void hidenSegmentView();
    void showCoveredViewWithStr(const std::string& text);
    void hidenCoveredView();
    // Hides the cover, selects the terminal and asks for its list when it has none.
    void selectWithButtonIndex(int index) override;

    // Ten empty rows; every subclass answers its own.
    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;

    std::shared_ptr<ui::TableView> myTableView() const { return myTableView_; }
    const std::optional<std::string>& airPortID() const { return airPortID_; }
    const nlohmann::json& airPortCompany() const { return airPortCompany_; }
    const std::vector<std::string>& terIdArray() const { return terIdArray_; }
    std::shared_ptr<SegmentCustom> seg() const { return seg_; }
    int currentSegNO() const { return currentSegNO_; }
    std::shared_ptr<ui::View> coveredView() const { return coveredView_; }
    std::shared_ptr<ui::Label> coveredStr() const { return coveredStr_; }
    // The list of the selected terminal (an empty array while it has none).
    const nlohmann::json& currentList() const;
    const std::vector<nlohmann::json>& listDataArr() const { return listDataArr_; }

protected:
    using ListHandler = std::function<void(const nlohmann::json&)>;
    using TextHandler = std::function<void(const std::string&)>;
    // Starts the request of one terminal's list (terId: none when the airport lists no id).
    virtual void requestTerminalList(const std::optional<std::string>& terId, ListHandler success,
                                     TextHandler error) = 0;
    virtual std::string emptyListText() const = 0;
    // The cancel-list path of the screen's request.
    virtual std::string terminalRequestPath() const = 0;
    // Screens that ask even for an airport without terminal ids (the reply fills slot 0).
    virtual bool asksWithoutTerminals() const { return false; }

    // One slot per terminal, then the first terminal's list.
    void startTerminals();
    void loadTerminal(int index);
    // A light grey selected background, a clear cell, the row's text in a 15-point font.
    static std::shared_ptr<ui::TableViewCell> listCell(ui::TableView& t, const std::string& text);
    void setCurrentSegNO(int n) { currentSegNO_ = n; }

private:
    std::shared_ptr<ui::TableView> myTableView_;
    std::optional<std::string> airPortID_;
    nlohmann::json airPortCompany_;
    std::vector<std::string> terIdArray_;
    std::shared_ptr<SegmentCustom> seg_;
    int currentSegNO_ = 0;
    std::vector<nlohmann::json> listDataArr_;
    std::shared_ptr<ui::View> coveredView_;
    std::shared_ptr<ui::Label> coveredStr_;
};
