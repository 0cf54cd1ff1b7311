#pragma once
// The loyalty centre: the member pages of the mobile web site in a web view. Each appearance
// loads the page from its start; back steps back inside the pages first and leaves the screen
// only from the first one.
#include <memory>
#include <string>

#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/WebView.h"

class PlumeraCenterViewController : public MyNavigationViewController, public ui::WebViewDelegate {
public:
    explicit PlumeraCenterViewController(std::string nibName = {});
    std::string className() const override { return "PlumeraCenterViewController"; }

    const std::string& urlString() const { return urlString_; }
    void setUrlString(std::string u) { urlString_ = std::move(u); }
    std::shared_ptr<ui::WebView> orderWebView() const { return orderWebView_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    PageBack stepBackInsidePage() override;

    void didStartLoad(ui::WebView& w) override;
    void didFinishLoad(ui::WebView& w) override;
    void didFailLoad(ui::WebView& w, const net::NetError& error) override;

private:
    std::string urlString_;
    std::shared_ptr<ui::WebView> orderWebView_;
};
