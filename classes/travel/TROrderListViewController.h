#pragma once
// The travel-checklist list; declared with what the home screen needs and titled when it is
// created. The checklist code builds it under the same name.
#include <string>

#include "classes/common/InternationalUtil.h"
#include "classes/screens/MyNavigationViewController.h"

class TROrderListViewController : public MyNavigationViewController {
public:
    explicit TROrderListViewController(std::string nibName = "TROrderListViewController")
        : MyNavigationViewController(std::move(nibName)) {
        setTitle(localized("trip_Travel_TROrderListViewController_01001", "旅行清单"));
    }
    std::string className() const override { return "TROrderListViewController"; }
};
