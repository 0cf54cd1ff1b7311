#pragma once
// The checklists home: the traveller's own lists and the preset lists in two sections, each
// row sliding open to rename or delete. It opens the store on loading and, on the first visit,
// seeds the two presets (domestic, then outbound). A new list gets its tasks counted back from
// the departure day (from local midnight of the device clock and zone) and opens by itself when
// the screen shows again; a preset that the traveller changes becomes an own list and a fresh
// copy of it is seeded. Each preset is seeded in one transaction, with list and task ids moved
// on past any row that holds them.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "classes/screens/MyNavigationViewController.h"
#include "classes/travel/TRAddOrderListViewController.h"
#include "classes/travel/TROrderListTableViewCell.h"
#include "classes/travel/TRPreOrderAddViewController.h"
#include "classes/travel/TRTravelTaskViewController.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/TableView.h"

class TROrderInfo;
class TRTaskInfo;
class TRThingInfo;

class TROrderListViewController : public MyNavigationViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public TROrderListTableViewCellDelegate,
                                  public TRAddOrderListDelegate,
                                  public TRPreOrderAddDelegate,
                                  public TRTravelTaskDelegate,
                                  public ui::ActionSheetDelegate {
public:
    explicit TROrderListViewController(std::string nibName = "TROrderListViewController");
    std::string className() const override { return "TROrderListViewController"; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void keyboardWillHide() override;
    using MyNavigationViewController::keyboardWillHide;

    // Table.
    int numberOfSections(ui::TableView& t) override;
    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForHeader(ui::TableView& t, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& t, int section) override;

    // Rows.
    void didSingleClickCell(ui::IndexPath ip) override;
    void didCellRightViewShow(ui::IndexPath ip) override;
    void didCellRightViewHidden(ui::IndexPath ip) override;
    void didBeginEdit(ui::IndexPath ip) override;
    void didRenameOrderListCell(ui::IndexPath ip, const std::string& name) override;
    void didDeleteCell(ui::IndexPath ip) override;
    void renameEmpty() override;
    void clickedButtonAtIndex(ui::ActionSheet& sheet, int index) override;

    // Forms and the list screen.
    bool addOrder(const std::string& name, const std::string& destination, const std::string& fromDate) override;
    void setBPush(bool push) { bPush_ = push; }
    void onSavePreOrder(int choice) override; // any thread
    // After a take-over, whose transaction seeded the missing preset: the lists read again.
    void updateOrderInfo() override;

    void goOutsideClick();
    void onAddOrderList();
    void onPreAddClick();

    // Presets.
    void initInner();
    void initOutter();
    void initPreOrder() override;
    static std::vector<std::shared_ptr<TRThingInfo>> createArrayThing(const std::vector<std::string>& names,
                                                                      const TRTaskInfo& task);
    // The names of the tasks of a new list leaving now for that day ("yyyy-MM-dd").
    static std::vector<std::string> taskNamesForDeparture(const std::string& fromDate);

    // Opens the store, seeding the presets on the first visit; false when it cannot be read.
    static bool openStore();
    void getOrderData();
    const std::vector<std::shared_ptr<TROrderInfo>>& arrMyOrderList() const { return arrMyOrderList_; }
    const std::vector<std::shared_ptr<TROrderInfo>>& arrPreOrderList() const { return arrPreOrderList_; }
    std::shared_ptr<ui::TableView> issueTableView;
    const std::optional<std::string>& preName() const { return preName_; }

private:
    void resetCurrentCell();
    std::shared_ptr<TROrderInfo> orderAt(ui::IndexPath ip) const;
    void openList(const std::shared_ptr<TROrderInfo>& order);
    static bool seedPreset(bool inner);
    std::shared_ptr<ui::View> header(int section);

    std::vector<std::shared_ptr<TROrderInfo>> arrMyOrderList_, arrPreOrderList_;
    std::shared_ptr<TROrderListTableViewCell> currentCell_;
    ui::IndexPath indexPath_;
    bool bPush_ = false;
    std::optional<std::string> preName_;
};
