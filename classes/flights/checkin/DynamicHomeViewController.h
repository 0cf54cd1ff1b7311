#pragma once
// The flight-status home, the second tab of the flight tab bar; declared with what the home
// screen needs of it. The flight-status code builds it under the same name.
#include <string>

#include "classes/shell/MyNavigationViewController.h"

class DynamicHomeViewController : public MyNavigationViewController {
public:
    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "DynamicHomeViewController"; }
};
