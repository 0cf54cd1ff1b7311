#pragma once
// The account screen; declared for the login gate. The account code builds it under the same
// name.
#include <string>

#include "classes/common/InternationalUtil.h"
#include "classes/screens/MyNavigationViewController.h"

class MyAcountViewController : public MyNavigationViewController {
public:
    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "MyAcountViewController"; }
    void viewDidLoad() override {
        MyNavigationViewController::viewDidLoad();
        setTitle(localized("trip_custCenter_myAcount_01007", "我的帐户"));
    }
};
