#pragma once
// Registration by e-mail, the registration screen of every language but simplified Chinese:
// name, e-mail and the password twice, checked in a fixed order (the first failure alone is
// reported, its field emptied and focused), then sent. Success signs nobody in: it leaves the
// e-mail address as the remembered login name with automatic login off, and closes the screen.
// The host splits "e-mail-password" at its last "-", so a password holding "-" is refused.
#include <memory>
#include <string>

#include "classes/account/register/Register.h"
#include "classes/account/register/RegisterArguments.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/AlertView.h"

namespace ui {
class Label;
}

class TWRegisterViewController : public MyNavigationViewController, public ui::AlertViewDelegate {
public:
    static constexpr int kSuccessAlertTag = 1213;

    TWRegisterViewController() : MyNavigationViewController("TWRegisterViewController") {}
    std::string className() const override { return "TWRegisterViewController"; }

    void setFlag(bool flag) { flag_ = flag; }
    bool flag() const { return flag_; }
    // The screen that opened it (the login screen), held weakly.
    void setController(std::weak_ptr<ui::ViewController> c) { controller_ = std::move(c); }
    std::shared_ptr<ui::ViewController> controller() const { return controller_.lock(); }

    void viewDidLoad() override;

    // Actions.
    void userRegister();
    void registClick();
    void backgroundTap();
    void hideKeyboard();
    void setIndicatorAnimating(bool animating);
    void backPrePage(ui::View* sender) override;
    void cancelHttpForTabBarView() override {}
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;

    // Text fields.
    bool shouldBeginEditing(ui::TextField& field) override;
    bool shouldReturn(ui::TextField& field) override;
    void didEndEditing(ui::TextField& field) override;

    const RegisterArguments& registArguments() const { return registArguments_; }
    std::shared_ptr<ui::TextField> name() const { return name_; }
    std::shared_ptr<ui::TextField> email() const { return email_; }
    std::shared_ptr<ui::TextField> pwdText1() const { return pwdText1_; }
    std::shared_ptr<ui::TextField> pwdText2() const { return pwdText2_; }
    std::shared_ptr<ui::Button> button1() const { return button1_; }

private:
    void buildViews();
    bool verifyFields();

    bool flag_ = false;
    std::weak_ptr<ui::ViewController> controller_;
    RegisterArguments registArguments_;
    Register registerResult_;
    std::shared_ptr<ui::TextField> name_, email_, pwdText1_, pwdText2_;
    std::shared_ptr<ui::Label> label2_, label3_, pwdLab1_, pwdLab2_, pwdNote_;
    std::shared_ptr<ui::Button> button1_;
    std::shared_ptr<ui::View> bgview_;
};
