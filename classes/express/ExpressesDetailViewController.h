#pragma once
// "运单详情": one application as a grouped list (the waybill with its status history, the goods,
// the recipient, the sender), built once from the list entry and the detail reply it is given.
// A failed status with a reason carries a button that shows the reason; the button under the
// list, like back, returns to the list.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "classes/express/Express.h"
#include "classes/express/ExpressDetails.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/TableView.h"

class ExpressesDetailViewController : public MyNavigationViewController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate {
public:
    using Row = std::map<std::string, std::string>; // "FieldName", "FieldValue", "IsStatus", ...

    explicit ExpressesDetailViewController(std::string nibName = "ExpressesDetailViewController");
    std::string className() const override { return "ExpressesDetailViewController"; }

    void viewDidLoad() override;
    int numberOfSections(ui::TableView& t) override;
    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView& t, ui::IndexPath ip) override;

    // The height of a display row's value (section, row of the table).
    double caculateLabelHeightForIndexPath(ui::IndexPath ip) const;
    void checkReason(ui::View* sender);
    void backButtonClick();

    void setCurExpress(std::shared_ptr<Express> e) { curExpress_ = std::move(e); }
    void setCurExpressDetails(std::optional<ExpressDetails> d) { curExpressDetails_ = std::move(d); }
    const std::vector<std::string>& keysArray() const { return keysArray_; }
    const std::vector<Row>& rowsOf(const std::string& title) const { return expressDetailsDict_.at(title); }
    std::shared_ptr<ui::TableView> activeTableView() const { return activeTableView_; }

private:
    void initData();
    void addFooterView();
    const Row& displayRow(ui::IndexPath ip) const;

    std::shared_ptr<Express> curExpress_;
    std::optional<ExpressDetails> curExpressDetails_;
    std::vector<std::string> keysArray_;
    std::map<std::string, std::vector<Row>> expressDetailsDict_;
    std::shared_ptr<ui::TableView> activeTableView_;
};
