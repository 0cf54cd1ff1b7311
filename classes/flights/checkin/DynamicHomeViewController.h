#pragma once
// The flight-status home, the second tab of the flight tab bar; declared with what the home
// screen needs of it. The flight-status code builds it under the same name.
#include <string>

#include "classes/common/InternationalUtil.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/TabBarController.h"

class DynamicHomeViewController : public MyNavigationViewController {
public:
    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "DynamicHomeViewController"; }
    // A tab of the flight tab bar: the bar's title names the tab in view.
    void viewWillAppear(bool animated) override {
        MyNavigationViewController::viewWillAppear(animated);
        if (auto bar = tabBarController()) bar->setTitle(localized("dynamic_home_controller_01004", "航班动态"));
    }
};
