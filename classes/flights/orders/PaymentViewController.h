#pragma once
// The payment-method screen; declared for the screens that look for it on the home stack. The
// orders code builds it under the same name.
#include <string>

#include "classes/shell/MyNavigationViewController.h"

class PaymentViewController : public MyNavigationViewController {
public:
    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "PaymentViewController"; }
};
