#pragma once
// The loyalty-membership centre, a web page whose address the opener sets before the push;
// declared with what its opener needs. The loyalty work builds the page screen itself.
#include <string>

#include "classes/screens/MyNavigationViewController.h"

class PlumeraCenterViewController : public MyNavigationViewController {
public:
    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "PlumeraCenterViewController"; }

    const std::string& urlString() const { return urlString_; }
    void setUrlString(std::string u) { urlString_ = std::move(u); }

private:
    std::string urlString_;
};
