#include "classes/services/hotel/HotelWebViewController.h"

void HotelWebViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    if (!myWebView_) myWebView_ = std::make_shared<ui::WebView>(view()->bounds());
    if (!myWebView_->superview()) view()->addSubview(myWebView_);
}
