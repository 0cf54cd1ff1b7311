#pragma once
// The health tips ("健康园地"): the host's whole list of tips in its order, fetched once when the
// screen loads; a tip opens its detail. No tips shows a notice; a failed request shows its
// text in an alert whose dismissal closes the screen. Leaving the screen cancels its requests.
#include <memory>
#include <string>
#include <vector>

#include "classes/health/HealthMessage.h"
#include "classes/health/HealthyGardenScreen.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

class HealthyGardenListCell;

class HealthyGardenListViewController : public HealthyGardenScreen,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate {
public:
    // The delay of the reload that clears the pressed card when the list shows again.
    static constexpr double kReloadDelay = 0.4;

    HealthyGardenListViewController() : HealthyGardenScreen("HealthyGardenListViewController") {}
    std::string className() const override { return "HealthyGardenListViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    int numberOfSections(ui::TableView&) override { return 1; }
    int numberOfRows(ui::TableView&, int) override { return static_cast<int>(healthyMessages_.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView&, ui::IndexPath) override;
    void didSelectRow(ui::TableView& t, ui::IndexPath ip) override;

    // Shows the picture at the address in the cell's logo view; hides the view when none came.
    void getLogo(const std::string& url, const std::shared_ptr<HealthyGardenListCell>& cell);

    const std::vector<HealthMessage>& healthyMessages() const { return healthyMessages_; }
    std::shared_ptr<ui::TableView> healthyMessageTableView() const { return healthyMessageTableView_; }
    std::shared_ptr<ui::Label> noDatalable() const { return noDatalable_; }

private:
    std::vector<HealthMessage> healthyMessages_;
    std::shared_ptr<ui::TableView> healthyMessageTableView_;
    std::shared_ptr<ui::Label> noDatalable_;
};
