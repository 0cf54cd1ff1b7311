#pragma once
// The fare-watch list; declared for the login gate (the opener titles it). The fare-watch code
// builds it under the same name.
#include <string>

#include "classes/shell/MyNavigationViewController.h"

class BespeakMainViewController : public MyNavigationViewController {
public:
    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "BespeakMainViewController"; }
};
