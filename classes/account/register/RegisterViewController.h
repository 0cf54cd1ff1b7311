#pragma once
// Registration by phone. Declared here with what its openers need (the login screen and the
// home screen push it); the registration work builds the screen itself.
#include "classes/screens/MyNavigationViewController.h"

class RegisterViewController : public MyNavigationViewController {
public:
    RegisterViewController() : MyNavigationViewController("RegisterViewController") {}
    std::string className() const override { return "RegisterViewController"; }
};
