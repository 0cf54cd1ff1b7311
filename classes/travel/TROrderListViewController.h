#pragma once
// The travel-checklist list; declared with what the home screen needs. The checklist code
// builds it under the same name.
#include <string>

#include "classes/shell/MyNavigationViewController.h"

class TROrderListViewController : public MyNavigationViewController {
public:
    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "TROrderListViewController"; }
};
