#pragma once
// The hotel web application's screen. Only what the base screen's back action reads is here so
// far: the web view whose page history back steps through before it closes the screen.
#include <memory>
#include <string>

#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/WebView.h"

class HotelWebViewController : public MyNavigationViewController {
public:
    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "HotelWebViewController"; }

    void viewDidLoad() override;
    // Back steps through the page history before it closes the screen.
    PageBack stepBackInsidePage() override;

    std::shared_ptr<ui::WebView> myWebView() const { return myWebView_; }
    const std::string& urlString() const { return urlString_; }
    void setUrlString(std::string url) { urlString_ = std::move(url); }

private:
    std::shared_ptr<ui::WebView> myWebView_;
    std::string urlString_;
};
