#pragma once
// The taxi-booking home, titled by its opener and shown only to a signed-in traveller;
// declared with what the home screen needs. The taxi code builds it.
#include <string>

#include "classes/screens/MyNavigationViewController.h"

class HomeBookTaxiVC : public MyNavigationViewController {
public:
    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "HomeBookTaxiVC"; }
};
