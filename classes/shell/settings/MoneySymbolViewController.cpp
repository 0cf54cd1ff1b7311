/*
 * Runs the currency picker on two indexes into one list: nowMoney_ is the row in force and
 * newMoney_ the row ticked. A tap moves only newMoney_, and the confirm button compares the two to
 * decide whether anything has to be stored. The opener supplies the list through setMoneyList, and
 * the table reads it through the data source methods.
 */
#include "classes/shell/settings/MoneySymbolViewController.h"

#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/MoneySymbol.h"
#include "classes/shell/home/HomeViewController.h"
#include "classes/shell/home/UserCenterViewController.h"
#include "classes/shell/settings/SettingChoiceList.h"
#include "platform/ui/NavigationController.h"

MoneySymbolViewController::MoneySymbolViewController(std::string nibName) : MyNavigationViewController(std::move(nibName)) {}

void MoneySymbolViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    myTable_ = settingchoice::makeTable(*view());
    myTable_->setDataSource(selfAs<MoneySymbolViewController>());
    myTable_->setDelegate(selfAs<MoneySymbolViewController>());
    OKButton_ = settingchoice::makeOKButton(*view(), localized("trip_Setting_controller_02001", "确  定"));
    OKButton_->addAction(ui::TouchUpInside, ifAlive(selfAs<MoneySymbolViewController>(),
                                                    [](MoneySymbolViewController& self) { self.OKBtnClicked(nullptr); }));
}

void MoneySymbolViewController::setMoneyList(std::vector<Money> list) {
    moneyArr_ = std::move(list);
    // A currency in force that the list does not offer ticks no row, so that any row chosen
    // is stored.
    nowMoney_ = -1;
    const std::string stored = MoneySymbol().getNowMoney();
    for (std::size_t i = 0; i < moneyArr_.size(); ++i)
        if (moneyArr_[i].moneyId() == stored) {
            nowMoney_ = static_cast<int>(i);
            break;
        }
    // A fresh list also drops a pick that was not yet confirmed, since an old index could point at
    // another currency.
    newMoney_ = nowMoney_;
    // The list may arrive before the view is loaded, when there is no table to refresh yet.
    if (myTable_) myTable_->reloadData();
}

int MoneySymbolViewController::numberOfRows(ui::TableView&, int) { return static_cast<int>(moneyArr_.size()); }

double MoneySymbolViewController::heightForRow(ui::TableView&, ui::IndexPath) { return 44; }

std::shared_ptr<ui::TableViewCell> MoneySymbolViewController::cellForRow(ui::TableView&, ui::IndexPath ip) {
    // The tick follows the pending pick, not the stored currency. An index of -1 equals no row
    // number, so nothing is ticked.
    return settingchoice::makeRow(moneyArr_.at(static_cast<std::size_t>(ip.row)).moneyName(), ip.row == newMoney_,
                                  ip.row == static_cast<int>(moneyArr_.size()) - 1);
}

void MoneySymbolViewController::didSelectRow(ui::TableView& t, ui::IndexPath ip) {
    newMoney_ = ip.row;
    // Reloading rebuilds the rows, which moves the tick from the old row to the new one.
    t.reloadData();
}

void MoneySymbolViewController::OKBtnClicked(ui::View* /*sender*/) {
    auto nav = navigationController();
    if (!nav) return;
    // Equal indexes mean nothing to store, including -1 and -1 when nothing was in force and
    // nothing was picked. With -1 in force, picking row 2 passes this test. The bound check guards
    // the indexing below.
    if (newMoney_ == nowMoney_ || newMoney_ >= static_cast<int>(moneyArr_.size())) {
        nav->pop(true);
        return;
    }
    const Money& chosen = moneyArr_[static_cast<std::size_t>(newMoney_)];
    // When storing fails, the screen still closes, but the opener is not told and the user centre
    // is not rebuilt, as the currency did not change.
    if (!MoneySymbol().setNowMoney(chosen.moneyId())) {
        settingchoice::tellNotKept();
        nav->pop(true);
        return;
    }
    if (success_) success_(chosen.moneyName());
    // The user centre is reached through the home screen at the bottom of the stack; with another
    // root, or no centre yet, the rebuild is skipped.
    if (!nav->viewControllers().empty())
        if (auto home = std::dynamic_pointer_cast<HomeViewController>(nav->viewControllers().front()))
            if (auto centre = home->userCenterViewController()) centre->reInit();
    nav->pop(true);
}
