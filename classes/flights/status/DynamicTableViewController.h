#pragma once
// The flights of one status query, one row each, narrowed to one airline through the filter
// sheet: an airline keeps the flights whose number begins with its two-letter code (compared
// exactly), "全部" all of them, in reply order. A row opens the flight's detail. The records
// are shared with the opener and the detail screens; the list never changes them.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/common/controls/ZQActionSheet.h"
#include "classes/flights/status/FlightDynamic.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TableView.h"

class DynamicTableViewController : public MyNavigationViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public ui::PickerViewDataSource,
                                   public ui::PickerViewDelegate,
                                   public ZQActionSheetDelegate {
public:
    using Records = std::vector<std::shared_ptr<FlightDynamic>>;
    static constexpr int kFilterButtonTag = 111;
    static constexpr int kSheetTag = 3;

    explicit DynamicTableViewController(std::string nibName = "DynamicTableViewController");
    std::string className() const override { return "DynamicTableViewController"; }

    void setDataArr(Records r) { dataArr_ = std::move(r); }
    void setDataArrCopy(Records r) { dataArrCopy_ = std::move(r); }
    void setAirLinesDic(nlohmann::json d) { airLinesDic_ = std::move(d); }
    const Records& dataArr() const { return dataArr_; }
    const Records& dataArrCopy() const { return dataArrCopy_; }
    const std::vector<std::string>& pickerData() const { return pickerData_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void selectPicker();
    void actionSheet(ZQActionSheet& sheet, int buttonIndex) override;
    void setTableArrValue(const std::string& airline);

    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView& t, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView& t, ui::IndexPath ip) override;

    using ui::PickerViewDelegate::didSelectRow; // the picker's, beside the table's above
    int numberOfComponents(ui::PickerView& p) override;
    int numberOfRows(ui::PickerView& p, int component) override;
    std::string titleForRow(ui::PickerView& p, int row, int component) override;

    std::shared_ptr<ui::TableView> myTableView() const { return myTableView_; }
    std::shared_ptr<ui::Label> airLineLabel() const { return airLineLabel_; }
    std::shared_ptr<ui::Button> filterButton() const { return bn_; }

private:
    Records dataArr_, dataArrCopy_;
    nlohmann::json airLinesDic_;
    std::vector<std::string> pickerData_;
    std::shared_ptr<ui::PickerView> cityPicker_;
    std::shared_ptr<ZQActionSheet> pickerActionSheet_;
    std::shared_ptr<ui::Button> bn_;
    std::shared_ptr<ui::TableView> myTableView_;
    std::shared_ptr<ui::Label> flightNoLabel_, fromToLabel_, statusLabel_, takeOffLabel_, airLineLabel_;
};
