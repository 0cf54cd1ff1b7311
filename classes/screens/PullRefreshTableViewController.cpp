/*
 * Adapts the pull-to-refresh base to a table by keeping a typed pointer beside the base's scroll
 * view pointer, both to the same object. The inherited gesture code reaches the table handlers
 * through the overridden refresh and moreData.
 */
#include "classes/screens/PullRefreshTableViewController.h"

PullRefreshTableViewController::PullRefreshTableViewController(std::string nibName)
    : PullRefreshScrollViewController(std::move(nibName)) {}

void PullRefreshTableViewController::setUiTableView(std::shared_ptr<ui::TableView> table) {
    uiTableView_ = table;
    setUiScrollView(std::move(table));
}

void PullRefreshTableViewController::attachScrollDelegate() {
    if (uiTableView_ && !uiTableView_->delegate()) {
        uiTableView_->setDelegate(selfAs<PullRefreshTableViewController>());
        return;
    }
    PullRefreshScrollViewController::attachScrollDelegate();
}

// Replaces the base version entirely, so refresh_back is not called and the stop must be scheduled
// here.
void PullRefreshTableViewController::refresh() {
    if (refreshTable_back) refreshTable_back(*this);
    scheduleStop();
}

void PullRefreshTableViewController::moreData() {
    if (moreDataTable_back) moreDataTable_back(*this);
    scheduleStop();
}
