#pragma once
// The common web screen: one page of the airline's sites under the base screen's bar. Only
// what the base screen's back action reads is here so far: the web view with its history and
// the flag that makes back close the screen after stepping back one page.
#include <memory>
#include <string>

#include "classes/shell/MyNavigationViewController.h"
#include "platform/ui/WebView.h"

class CommonWebViewController : public MyNavigationViewController {
public:
    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "CommonWebViewController"; }

    void viewDidLoad() override;

    std::shared_ptr<ui::WebView> myWebView() const { return myWebView_; }
    void setMyWebView(std::shared_ptr<ui::WebView> w) { myWebView_ = std::move(w); }
    const std::string& urlString() const { return urlString_; }
    void setUrlString(std::string url) { urlString_ = std::move(url); }
    bool isBack() const { return isBack_; }
    void setIsBack(bool b) { isBack_ = b; }

private:
    std::shared_ptr<ui::WebView> myWebView_;
    std::string urlString_;
    bool isBack_ = false;
};
