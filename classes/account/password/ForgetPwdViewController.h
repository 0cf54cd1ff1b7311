#pragma once
// The forgotten-password reset. Declared here with what the login screen needs to open it;
// the password work builds the screen itself.
#include "classes/screens/MyNavigationViewController.h"

class ForgetPwdViewController : public MyNavigationViewController {
public:
    ForgetPwdViewController() : MyNavigationViewController("ForgetPwdViewController") {}
    std::string className() const override { return "ForgetPwdViewController"; }
};
