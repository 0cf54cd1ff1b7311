#pragma once
// The forgotten-password reset, opened from the login screen: the phone (prefilled with a
// remembered phone login name), an SMS code with its countdown, and the new password twice,
// checked in a fixed order (the first failure alone is reported). A new password may hold no
// whitespace: the host keeps it without, the login sends it as typed. Success is confirmed by
// an alert that closes the screen, shown only while it is on top; a password kept for automatic
// login of that phone becomes the new one.
#include <cstdint>
#include <memory>
#include <string>

#include "classes/account/password/ForgetPwdArguments.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"

class ForgetPwdCell;
class SmsCountdown;
namespace ui {
class Label;
}

class ForgetPwdViewController : public MyNavigationViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public ui::AlertViewDelegate {
public:
    static constexpr int kSuccessAlertTag = 3333;

    ForgetPwdViewController() : MyNavigationViewController("ForgetPwdViewController") {}
    ~ForgetPwdViewController() override;
    std::string className() const override { return "ForgetPwdViewController"; }

    void viewDidLoad() override;

    // Actions.
    void getLostPWD();
    void sendFindPwd();
    void confirmBtnClick();
    bool vefiryTxtFieldValue();
    void hideKeyboard();
    void backPrePage(ui::View* sender) override;
    void cancelHttpForTabBarView() override {}
    void refInputUIArray() override;
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;

    // The send time of the last code, whole seconds since 1970, one for the whole program.
    static std::int64_t sendTime();

    const ForgetPwdArguments& forgetPwdArguments() const { return forgetPwdArguments_; }
    std::shared_ptr<ui::TextField> txtPhone() const { return fields_[0]; }
    std::shared_ptr<ui::TextField> txtVerificationCode() const { return fields_[1]; }
    std::shared_ptr<ui::TextField> txtNewPassword() const { return fields_[2]; }
    std::shared_ptr<ui::TextField> txtConfirmPwd() const { return fields_[3]; }
    std::shared_ptr<ui::Button> btnSendVerificationSMS() const { return btnSendVerificationSMS_; }
    std::shared_ptr<ui::Button> confirmBtn() const { return confirmBtn_; }
    std::shared_ptr<ui::Label> pwdNote() const { return pwdNote_; }

    // Table.
    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView&, ui::IndexPath) override { return 44; }

    // Text fields.
    bool shouldBeginEditing(ui::TextField& field) override;
    void didEndEditing(ui::TextField& field) override;
    bool shouldReturn(ui::TextField& field) override;

private:
    void buildViews();
    std::shared_ptr<ForgetPwdCell> makeRow(int row);
    // Runs on a background thread with the arguments as they stood at the tap.
    static void sendSmsCodeGetLostPWD(const std::weak_ptr<ForgetPwdViewController>& screen,
                                      const ForgetPwdArguments& arguments, const std::string& code);

    ForgetPwdArguments forgetPwdArguments_;
    std::shared_ptr<ui::TableView> myTableview_;
    std::shared_ptr<ui::Label> pwdNote_;
    std::shared_ptr<ui::Button> confirmBtn_, btnSendVerificationSMS_;
    std::shared_ptr<ForgetPwdCell> rows_[4];
    std::shared_ptr<ui::TextField> fields_[4];
    std::shared_ptr<SmsCountdown> timer_;
};
