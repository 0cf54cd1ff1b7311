#pragma once
// The special-fare home; declared with what the home screen needs of it. Pushed alone from the
// home screen it lays itself out without a tab bar; as the flight tab bar's third tab it pushes
// through the tab bar's stack. The special-fares code builds the screen under the same name.
#include <string>

#include "classes/screens/MyNavigationViewController.h"

class SpecialViewController : public MyNavigationViewController {
public:
    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "SpecialViewController"; }

    bool isHomeViewPush() const { return isHomeViewPush_; }
    void setIsHomeViewPush(bool b) { isHomeViewPush_ = b; }

private:
    bool isHomeViewPush_ = false;
};
