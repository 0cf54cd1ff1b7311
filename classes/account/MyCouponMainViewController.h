#pragma once
// The traveller's coupons; declared for the login gate (the opener titles it). The account code
// builds it under the same name.
#include <string>

#include "classes/screens/MyNavigationViewController.h"

class MyCouponMainViewController : public MyNavigationViewController {
public:
    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "MyCouponMainViewController"; }
};
