#include "classes/services/hotel/HotelWebViewController.h"

void HotelWebViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    if (!myWebView_) myWebView_ = std::make_shared<ui::WebView>(view()->bounds());
    if (!myWebView_->superview()) view()->addSubview(myWebView_);
}

MyNavigationViewController::PageBack HotelWebViewController::stepBackInsidePage() {
    if (!myWebView_ || !myWebView_->canGoBack()) return PageBack::Leave;
    myWebView_->goBack();
    return PageBack::SteppedBack;
}
