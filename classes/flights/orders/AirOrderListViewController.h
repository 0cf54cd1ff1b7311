#pragma once
// The air order list; declared with what the shell sets on it. The orders code builds it under
// the same name.
#include <string>

#include "classes/shell/MyNavigationViewController.h"

class AirOrderListViewController : public MyNavigationViewController {
public:
    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "AirOrderListViewController"; }

    // YES: select the second tab and reload each time the list comes into view.
    void setIfRefresh(bool v) { ifRefresh_ = v; }
    bool ifRefresh() const { return ifRefresh_; }

private:
    bool ifRefresh_ = false;
};
