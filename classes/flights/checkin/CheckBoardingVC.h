#pragma once
// "值机记录": the boarding passes of this device's check-ins, newest first, read afresh from the
// history at each appearance; a row reopens its pass as the host's boarding-pass page. The
// passes the history could not keep in this run lead, marked as not saved. The screen never
// changes the history.
#include <memory>
#include <string>
#include <vector>

#include "classes/flights/checkin/BoardSubmitArg.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

class CheckBoardingVC : public MyNavigationViewController,
                        public ui::TableViewDataSource,
                        public ui::TableViewDelegate {
public:
    static constexpr double kReloadDelay = 0.3;

    explicit CheckBoardingVC(std::string nibName = "CheckBoardingVC");
    std::string className() const override { return "CheckBoardingVC"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView& t, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView& t, ui::IndexPath ip) override;

    // An alert with the text, unless it is empty or blank.
    void showNotify(const std::string& text);

    const std::vector<BoardSubmitArg>& historyArray() const { return historyArray_; }
    std::shared_ptr<ui::TableView> customTableView() const { return customTableView_; }
    std::shared_ptr<ui::Label> ltip() const { return ltip_; }

private:
    std::vector<BoardSubmitArg> historyArray_;
    // The leading rows that only this run holds.
    std::size_t notKeptCount_ = 0;
    std::shared_ptr<ui::TableView> customTableView_;
    std::shared_ptr<ui::Label> ltip_;
};
