#pragma once
// The pull-to-refresh base screen for a table: setting the table sets the scrolled view, and
// the table handlers take the place of the scroll handlers.
#include <functional>
#include <memory>

#include "classes/screens/PullRefreshScrollViewController.h"

class PullRefreshTableViewController : public PullRefreshScrollViewController {
public:
    explicit PullRefreshTableViewController(std::string nibName = {});
    std::string className() const override { return "PullRefreshTableViewController"; }

    std::shared_ptr<ui::TableView> uiTableView() const { return uiTableView_; }
    void setUiTableView(std::shared_ptr<ui::TableView> table);

    void refresh() override;
    void moreData() override;

    std::function<void(PullRefreshTableViewController&)> refreshTable_back;
    std::function<void(PullRefreshTableViewController&)> moreDataTable_back;

protected:
    void attachScrollDelegate() override;

private:
    std::shared_ptr<ui::TableView> uiTableView_;
};
