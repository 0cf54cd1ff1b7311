/*
 * Shows the page at urlString_ in a web view as large as the screen's view. The address has to be
 * set before the screen appears, because each appearance loads it, while the load events switch
 * the progress dial on and off.
 */
#include "classes/account/plumera/PlumeraCenterViewController.h"

#include "classes/common/controls/ProgressIndicator.h"

PlumeraCenterViewController::PlumeraCenterViewController(std::string nibName)
    : MyNavigationViewController(std::move(nibName)) {
    // The member centre's own name, not translated.
    setTitle("璞罗会员中心");
}

void PlumeraCenterViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    orderWebView_ = std::make_shared<ui::WebView>(view()->bounds());
    orderWebView_->setAccessibilityIdentifier("plumeraCentrePage");
    view()->addSubview(orderWebView_);
    // Set before viewWillAppear() starts the first load, so the dial does not miss its start.
    orderWebView_->setDelegate(selfAs<PlumeraCenterViewController>());
}

void PlumeraCenterViewController::viewWillAppear(bool animated) {
    MyNavigationViewController::viewWillAppear(animated);
    orderWebView_->loadRequest(net::URLRequest(urlString_));
}

MyNavigationViewController::PageBack PlumeraCenterViewController::stepBackInsidePage() {
    // Also leaves when the web view does not exist yet.
    if (!orderWebView_ || !orderWebView_->canGoBack()) return PageBack::Leave;
    orderWebView_->goBack();
    return PageBack::SteppedBack;
}

void PlumeraCenterViewController::didStartLoad(ui::WebView&) { ProgressIndicator::showDialWithView(view()); }
void PlumeraCenterViewController::didFinishLoad(ui::WebView&) { ProgressIndicator::hideDialWithView(view()); }
void PlumeraCenterViewController::didFailLoad(ui::WebView&, const net::NetError&) {
    // A failed load must take the dial down too, or it would stay over the page.
    ProgressIndicator::hideDialWithView(view());
}
