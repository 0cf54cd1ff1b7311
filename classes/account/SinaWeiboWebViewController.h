#pragma once
// The Weibo login web page that the login screen pushes over itself. Declared here with what
// the base screen needs of it: its type, which back recognises below the current screen.
#include "classes/shell/MyNavigationViewController.h"

class SinaWeiboWebViewController : public MyNavigationViewController {
public:
    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "SinaWeiboWebViewController"; }
};
