#pragma once
// A payment gateway's web page. The page is the gateway's; the screen loads it, shows the
// loading indicator while pages load and watches where the page goes for the marker addresses
// that lead back into the application: "jumpToOrderList" (the air order list),
// "newAppCannotBack" (back becomes a "home" button) and "goXprod" (the product purchase of an
// order). Markers count only on the payment hosts.
#include <memory>
#include <string>

#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/WebView.h"

class PayWebViewController : public MyNavigationViewController,
                             public ui::WebViewDelegate,
                             public ui::AlertViewDelegate {
public:
    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "PayWebViewController"; }

    void setUrlString(std::string v) { urlString_ = std::move(v); }
    const std::string& urlString() const { return urlString_; }
    std::shared_ptr<ui::WebView> myWebView() const { return myWebView_; }

    void viewDidLoad() override;
    void goBack();
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;

    bool shouldStartLoad(ui::WebView& w, const net::URLRequest& request, ui::WebNavigationType type) override;
    void didStartLoad(ui::WebView& w) override;
    void didFinishLoad(ui::WebView& w) override;
    void didFailLoad(ui::WebView& w, const net::NetError& error) override;

    // What payment pages share with the payment screen's embedded page.
    // A web view filling `screen`'s view, loading `url` (30-second time-out).
    static std::shared_ptr<ui::WebView> makePageView(MyNavigationViewController& screen,
                                                     const std::shared_ptr<ui::WebViewDelegate>& delegate,
                                                     const std::string& url);
    // Load events: the indicator, and the network alert when a page fails.
    static void pageStarted(MyNavigationViewController& screen);
    static void pageFinished(MyNavigationViewController& screen);
    static void pageFailed(MyNavigationViewController& screen);
    // The "newAppCannotBack" and "goXprod" markers (on a payment host); true when `url` is to
    // be loaded. "jumpToOrderList" is each screen's own.
    static bool followPageLinks(const std::shared_ptr<MyNavigationViewController>& screen, const std::string& url);
    static bool isOrderListMarker(const std::string& url);

private:
    std::string urlString_;
    std::shared_ptr<ui::WebView> myWebView_;
};
