/*
 * Adds the page's web view on load, keeping one set or placed earlier.
 */
#include "classes/shell/CommonWebViewController.h"

void CommonWebViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    if (!myWebView_) myWebView_ = std::make_shared<ui::WebView>(view()->bounds());
    if (!myWebView_->superview()) view()->addSubview(myWebView_);
}
