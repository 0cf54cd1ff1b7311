#pragma once
// The travel tips: the platform's list of tips, each row opening its tip page. Failures show
// as a centred message in place of the list (or as an alert when a tip is opened); a tip that
// arrives after the screen was left or covered pushes nothing.
#include <memory>
#include <vector>

#include "classes/screens/MyNavigationViewController.h"
#include "classes/travel/TRHintArg.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

class TRHintViewController : public MyNavigationViewController,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate {
public:
    static constexpr double kReloadDelay = 0.4;

    TRHintViewController();
    std::string className() const override { return "TRHintViewController"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView& t, ui::IndexPath ip) override;

    void showLable(const std::string& text);
    const std::vector<TRHintArg>& arrayData() const { return arrayData_; }
    std::shared_ptr<ui::TableView> customTableView;
    std::shared_ptr<ui::Label> tipLable;

private:
    std::vector<TRHintArg> arrayData_;
};
