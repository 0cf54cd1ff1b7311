#pragma once
// The Weibo login web page that the login screen pushes over itself. Declared here with what
// the base screen needs of it: back from a screen above it skips it and the login screen.
#include "classes/screens/MyNavigationViewController.h"

class SinaWeiboWebViewController : public MyNavigationViewController {
public:
    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "SinaWeiboWebViewController"; }
    std::size_t screensSkippedWhenBackingOut() const override { return 2; }
};
