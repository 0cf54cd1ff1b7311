#pragma once
// The airport guide's home, the fourth tab of the flight tab bar (simplified Chinese only);
// declared with what the home screen needs. The airport-guide code builds it.
#include <string>

#include "classes/shell/MyNavigationViewController.h"

class AirPortHelpViewController : public MyNavigationViewController {
public:
    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "AirPortHelpViewController"; }
};
