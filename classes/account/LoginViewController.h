#pragma once
// The login screen of the login gate. Declared here with what the gate and the base screen need
// of it; the account code builds the screen itself.
#include <any>
#include <memory>
#include <string>

#include "classes/account/LoginViewCallbackDelegate.h"
#include "classes/shell/MyNavigationViewController.h"

class LoginViewController : public MyNavigationViewController {
public:
    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "LoginViewController"; }

    // The screen to call back after a successful login; held weakly.
    void setLoginViewCallbackDelegate(std::weak_ptr<LoginViewCallbackDelegate> d) { loginViewCallbackDelegate_ = std::move(d); }
    std::shared_ptr<LoginViewCallbackDelegate> loginViewCallbackDelegate() const { return loginViewCallbackDelegate_.lock(); }
    // Handed back unchanged to the callback: usually the screen to open next.
    void setObject(std::any o) { object_ = std::move(o); }
    const std::any& object() const { return object_; }
    // "Y" when the login was started from the user centre's head button.
    void setIsHeadLogoClick(std::string v) { isHeadLogoClick_ = std::move(v); }
    const std::string& isHeadLogoClick() const { return isHeadLogoClick_; }

private:
    std::weak_ptr<LoginViewCallbackDelegate> loginViewCallbackDelegate_;
    std::any object_;
    std::string isHeadLogoClick_;
};
