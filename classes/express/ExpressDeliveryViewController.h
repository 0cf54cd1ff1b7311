#pragma once
// The express-delivery application form; declared with what its opener needs (a signed-in
// traveller only). The express feature builds the screen under the same name.
#include <string>

#include "classes/screens/MyNavigationViewController.h"

class ExpressDeliveryViewController : public MyNavigationViewController {
public:
    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "ExpressDeliveryViewController"; }
};
