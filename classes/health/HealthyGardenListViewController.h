#pragma once
// The health-tips list; declared with what the user centre's opener needs. The health feature
// builds the screen under the same name.
#include <string>

#include "classes/screens/MyNavigationViewController.h"

class HealthyGardenListViewController : public MyNavigationViewController {
public:
    HealthyGardenListViewController() : MyNavigationViewController("HealthyGardenListViewController") {}
    std::string className() const override { return "HealthyGardenListViewController"; }
};
