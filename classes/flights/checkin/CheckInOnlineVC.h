#pragma once
// The online check-in screen, titled by its opener; it asks for a login itself where needed.
// Declared here with what the home screen needs; the check-in code builds it.
#include <string>

#include "classes/screens/MyNavigationViewController.h"

class CheckInOnlineVC : public MyNavigationViewController {
public:
    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "CheckInOnlineVC"; }
};
