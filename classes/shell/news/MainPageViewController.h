#pragma once
// The latest-news screen opened from the home screen; declared with what the home screen
// needs. The news feature builds it under the same name.
#include <string>

#include "classes/common/InternationalUtil.h"
#include "classes/shell/MyNavigationViewController.h"

class MainPageViewController : public MyNavigationViewController {
public:
    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "MainPageViewController"; }
    void viewDidLoad() override {
        MyNavigationViewController::viewDidLoad();
        setTitle(localized("main_page_view_controller_01002", "最新公告"));
    }
};
