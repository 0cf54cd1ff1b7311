#pragma once
// A product page of the airline's site (meals and the like) for one offer of a paid order. The
// traveller buys or cancels on the page, which then navigates to a "buyFood" or "cancelFood"
// address that the screen takes in place of loading it: a purchase hands the product's id, name
// and price back at once and leaves; a cancellation only forgets the choice, which the back
// action then hands back. Nothing is booked here.
#include <memory>
#include <string>

#include "classes/flights/products/ServiceSelectViewDeleget.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/WebView.h"

class IncrementSelectWebViewController : public MyNavigationViewController, public ui::WebViewDelegate {
public:
    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "IncrementSelectWebViewController"; }

    void setUrl(std::string v) { url_ = std::move(v); }
    const std::string& url() const { return url_; }
    void setTag(int v) { tag_ = v; }
    void setSid(std::string v) { sid_ = std::move(v); }
    void setXprodName(std::string v) { xprodName_ = std::move(v); }
    void setXprodPrice(std::string v) { xprodPrice_ = std::move(v); }
    void setWebViewDeleget(std::weak_ptr<ServiceSelectViewDeleget> d) { webViewDeleget_ = std::move(d); }
    const std::string& sid() const { return sid_; }
    const std::string& xprodName() const { return xprodName_; }
    const std::string& xprodPrice() const { return xprodPrice_; }

    void viewDidLoad() override;
    void backPrePage(ui::View* sender) override;

    bool shouldStartLoad(ui::WebView& w, const net::URLRequest& request, ui::WebNavigationType type) override;
    void didStartLoad(ui::WebView& w) override;
    void didFinishLoad(ui::WebView& w) override;
    void didFailLoad(ui::WebView& w, const net::NetError& error) override;

    std::shared_ptr<ui::WebView> selectWebView() const { return selectWebView_; }

private:
    void handBackAndLeave();

    std::string url_;
    int tag_ = 0;
    std::string sid_, xprodName_, xprodPrice_;
    std::weak_ptr<ServiceSelectViewDeleget> webViewDeleget_;
    std::shared_ptr<ui::WebView> selectWebView_;
};
