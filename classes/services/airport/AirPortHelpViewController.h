#pragma once
// The airport guide's home, the fourth tab of the flight tab bar (simplified Chinese only);
// declared with what the home screen needs. The airport-guide code builds it.
#include <string>

#include "classes/common/InternationalUtil.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/TabBarController.h"

class AirPortHelpViewController : public MyNavigationViewController {
public:
    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "AirPortHelpViewController"; }
    // A tab of the flight tab bar: the bar's title names the tab in view.
    void viewWillAppear(bool animated) override {
        MyNavigationViewController::viewWillAppear(animated);
        if (auto bar = tabBarController()) bar->setTitle(localized("trip_flights_controller_02004", "机场助手"));
    }
};
