#pragma once
// A taxi screen with no behaviour of its own beyond the base screen's.
#include <string>

#include "classes/screens/MyNavigationViewController.h"

class BookHistoryVC : public MyNavigationViewController {
public:
    explicit BookHistoryVC(std::string nibName = "BookHistoryVC") : MyNavigationViewController(std::move(nibName)) {}
    std::string className() const override { return "BookHistoryVC"; }
};
