#pragma once
// The account's saved passengers in two tabs, domestic and international: masked document
// numbers, the audit state of an elderly passenger's proof material, swipe to delete with a
// confirmation, and the editor to add one or to change a tapped one. Each appearance with
// isRefresh set reloads the shown tab; the international tab is first asked for when chosen.
// A deletion removes the passenger it was asked for by id, whatever the list holds when the
// host answers.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/common/controls/SegmentCustom.h"
#include "classes/passengers/NewPassengerDelegate.h"
#include "classes/passengers/NewPassengerModel.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableView.h"

class PassengerViewController : public MyNavigationViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public ui::AlertViewDelegate,
                                public SegmentCustomDelegate,
                                public NewPassengerDelegate {
public:
    PassengerViewController();
    std::string className() const override { return "PassengerViewController"; }

    bool isRefresh() const { return isRefresh_; }
    void setIsRefresh(bool r) { isRefresh_ = r; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void backPrePage(ui::View* sender) override;

    void toReloadView() override {}
    void selectWithButtonIndex(int index) override;
    // The interface file's own segmented control (hidden; the tab control above stands for it):
    // a tab change that never asks for the international list.
    void selected();
    std::shared_ptr<ui::SegmentedControl> segmented() const { return segmented_; }
    void addNewView();

    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView&, ui::IndexPath) override { return 44; }
    bool canEditRow(ui::TableView&, ui::IndexPath) override { return true; }
    std::string titleForDeleteConfirmation(ui::TableView&, ui::IndexPath) override;
    void commitEditingStyle(ui::TableView& t, ui::TableViewCellEditingStyle style, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView& t, ui::IndexPath ip) override;
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;

    // The document number as the list shows it.
    static std::string maskedNumber(const std::string& number, bool domestic, const std::string& typeId);
    static std::string padRight(int n);
    // What a refused deletion says: "errMsg", else "description", else the network message.
    static std::string deleteFailureText(const nlohmann::json& reply);

    bool isInterational() const { return isInterational_; }
    const std::vector<NewPassengerModel>& listArray() const { return listArray_; }
    const std::vector<NewPassengerModel>& listArray1() const { return listArray1_; }
    std::shared_ptr<ui::TableView> myTableView() const { return myTableView_; }

private:
    void torefashe();
    void requestList(bool international);
    void deletePassenger(const std::string& userCustId, bool international);
    void loadReferenceLists();
    // Hides the loading indicator and shows the text.
    std::function<void(const std::string&)> failureHandler();
    std::vector<NewPassengerModel>& shownList() { return isInterational_ ? listArray1_ : listArray_; }

    bool isInterational_ = false;
    bool isAddNew_ = false;
    bool isFirstRequest_ = true;
    bool isRefresh_ = false;
    std::vector<NewPassengerModel> listArray_, listArray1_;
    nlohmann::json cardTypeGuoNei_ = nlohmann::json::array();
    nlohmann::json cardTypeGuoWai_ = nlohmann::json::array();
    // The passenger a confirmed deletion removes, and its tab.
    std::optional<std::pair<std::string, bool>> pendingDelete_;
    // Shows the tab's list from its top; international: asks for that list the first time.
    void showTab(bool international, bool mayRequest);

    std::shared_ptr<SegmentCustom> segment_;
    std::shared_ptr<ui::SegmentedControl> segmented_;
    std::shared_ptr<ui::TableView> myTableView_;
    std::shared_ptr<ui::Button> saveButton_;
};
