#pragma once
// The loyalty-membership application form; declared with what its openers need. The loyalty
// work builds the screen under the same name.
#include <string>

#include "classes/screens/MyNavigationViewController.h"

class PlumeraAskForViewController : public MyNavigationViewController {
public:
    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "PlumeraAskForViewController"; }
};
