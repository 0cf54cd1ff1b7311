#pragma once
// The password change, opened by the account screen for a traveller signed in with a password:
// the current password and the new one twice, checked in a fixed order (the first failure
// alone is reported), then sent enciphered. Success is confirmed by an alert that closes the
// screen, shown only while the screen is still on top; the traveller stays signed in and a
// password kept for automatic login becomes the new one.
#include <memory>
#include <string>

#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"

class ChangPwdCell;
namespace ui {
class Label;
}

class ChangePwdViewController : public MyNavigationViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public ui::AlertViewDelegate {
public:
    static constexpr int kSuccessAlertTag = 1313;

    ChangePwdViewController() : MyNavigationViewController("ChangePwdViewController") {}
    std::string className() const override { return "ChangePwdViewController"; }

    void viewDidLoad() override;

    // Actions.
    void modifyPwd();
    void backPrePage(ui::View* sender) override;
    void cancelHttpForTabBarView() override {}
    void hideKeyboard();
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;

    // Outlets and fields.
    std::shared_ptr<ui::TableView> myTableView() const { return myTableView_; }
    std::shared_ptr<ui::Label> myLabel() const { return myLabel_; }
    std::shared_ptr<ui::Button> changePwdBtn() const { return changePwdBtn_; }
    std::shared_ptr<ui::TextField> currentPwd() const { return currentPwd_; }
    std::shared_ptr<ui::TextField> aNewPwd() const { return aNewPwd_; }
    std::shared_ptr<ui::TextField> affirmNewPwd() const { return affirmNewPwd_; }

    // Table.
    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView&, ui::IndexPath) override { return 44; }

    // Text fields.
    bool shouldBeginEditing(ui::TextField& field) override;
    bool shouldReturn(ui::TextField& field) override;

private:
    void buildViews();
    std::shared_ptr<ChangPwdCell> makeRow(int row);
    // Nothing when the form passes; else the alert is up.
    bool verifyFields();
    // Runs on a background thread with the texts as they stood at the tap; the screen is never
    // held there, so that leaving it cannot end it off the main thread.
    static void modifyPWDSender(const std::weak_ptr<ChangePwdViewController>& screen, const std::string& current,
                                const std::string& newPwd, const std::string& custId);
    void changed(const nlohmann::json& reply);
    void failed();

    std::shared_ptr<ui::TableView> myTableView_;
    std::shared_ptr<ui::Label> myLabel_;
    std::shared_ptr<ui::Button> changePwdBtn_;
    std::shared_ptr<ChangPwdCell> rows_[3];
    std::shared_ptr<ui::TextField> currentPwd_, aNewPwd_, affirmNewPwd_;
};
