#pragma once
// Chooses the display currency among the currencies its opener offers, the one in force ticked
// (none when the offer lacks it). The choice is applied only by the confirm button: it is
// stored (which announces "MoneySymbolChange"), the opener hears its name, the user centre is
// rebuilt and the screen returns to the opener.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "classes/common/Money.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/TableView.h"

class MoneySymbolViewController : public MyNavigationViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
public:
    explicit MoneySymbolViewController(std::string nibName = "MoneySymbolViewController");
    std::string className() const override { return "MoneySymbolViewController"; }

    void viewDidLoad() override;
    void setMoneyList(std::vector<Money> list);
    void setSuccess(std::function<void(const std::string&)> success) { success_ = std::move(success); }
    void OKBtnClicked(ui::View* sender);

    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView& t, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView& t, ui::IndexPath ip) override;

    std::shared_ptr<ui::TableView> myTable() const { return myTable_; }
    std::shared_ptr<ui::Button> OKButton() const { return OKButton_; }
    const std::vector<Money>& moneyArr() const { return moneyArr_; }
    int nowMoney() const { return nowMoney_; }
    int newMoney() const { return newMoney_; }

private:
    std::shared_ptr<ui::TableView> myTable_;
    std::shared_ptr<ui::Button> OKButton_;
    std::vector<Money> moneyArr_;
    int nowMoney_ = 0;
    int newMoney_ = 0;
    std::function<void(const std::string&)> success_;
};
