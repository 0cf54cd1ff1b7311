#pragma once
// Registration by e-mail, offered outside simplified Chinese. Declared here with what its
// openers set before the push; the registration work builds the screen itself.
#include <memory>

#include "classes/screens/MyNavigationViewController.h"

class TWRegisterViewController : public MyNavigationViewController {
public:
    TWRegisterViewController() : MyNavigationViewController("TWRegisterViewController") {}
    std::string className() const override { return "TWRegisterViewController"; }

    void setFlag(bool flag) { flag_ = flag; }
    bool flag() const { return flag_; }
    // The screen that opened it (the login screen), held weakly.
    void setController(std::weak_ptr<ui::ViewController> c) { controller_ = std::move(c); }
    std::shared_ptr<ui::ViewController> controller() const { return controller_.lock(); }

private:
    bool flag_ = false;
    std::weak_ptr<ui::ViewController> controller_;
};
