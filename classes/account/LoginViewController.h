#pragma once
// The login screen of the login gate. Declared here with what the base screen needs of it: its
// type, which back recognises as the screen just below the current one.
#include "classes/shell/MyNavigationViewController.h"

class LoginViewController : public MyNavigationViewController {
public:
    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "LoginViewController"; }
};
