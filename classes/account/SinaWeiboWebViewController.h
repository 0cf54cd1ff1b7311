#pragma once
// The Weibo login page that the login screen pushes over itself: Weibo's authorisation page in
// a web view. When the page goes to the redirect page with a "code", the code is exchanged for a
// token, the account is read and signed in as a shared customer; "登录成功" must be dismissed
// before the login screen hands its object on. Only the exact redirect page's "code" counts.
// Back from a screen above it skips it and the login screen.
#include <any>
#include <memory>
#include <string>

#include "classes/screens/MyNavigationViewController.h"
#include "platform/net/URLConnectionDelegate.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/WebView.h"

// The login screen, told when the Weibo login has ended.
class sinaLoginViewCallbackDelegate {
public:
    virtual ~sinaLoginViewCallbackDelegate() = default;
    virtual void sinaLoginInSuccessCallBack(const std::any& /*object*/) {}
    virtual bool respondsToSinaLoginInSuccessCallBack() const { return false; }
};

class SinaWeiboWebViewController : public MyNavigationViewController,
                                   public ui::WebViewDelegate,
                                   public ui::AlertViewDelegate,
                                   public net::URLConnectionDelegate {
public:
    static constexpr int kSuccessAlertTag = 1943;

    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "SinaWeiboWebViewController"; }
    std::size_t screensSkippedWhenBackingOut() const override { return 2; }

    void setUrlString(std::string url) { urlString_ = std::move(url); }
    const std::string& urlString() const { return urlString_; }
    void setObject(std::any o) { object_ = std::move(o); }
    const std::any& object() const { return object_; }
    void setSinaloginViewCallbackDelegate(std::weak_ptr<sinaLoginViewCallbackDelegate> d) {
        sinaloginViewCallbackDelegate_ = std::move(d);
    }
    const std::string& loginMarker() const { return loginMarker_; }
    const std::string& familyName() const { return familyName_; }
    const std::string& cardNo() const { return cardNo_; }
    const std::string& userName() const { return userName_; }
    std::shared_ptr<ui::WebView> myWebView() const { return myWebView_; }

    void viewDidLoad() override;
    void didReceiveMemoryWarning() override;

    void reflashWebViewController();
    void getUserInfo(const std::string& accessToken, const std::string& uid);
    void weiboUserRegister();
    void callbackLogin();
    void unLoadViews();

    // The "code" of an address that is exactly the redirect page; nothing otherwise.
    static std::optional<std::string> authorisationCode(const std::string& address, const std::string& redirect);

    // Web view.
    bool shouldStartLoad(ui::WebView& w, const net::URLRequest& request, ui::WebNavigationType type) override;
    void didStartLoad(ui::WebView& w) override;
    void didFinishLoad(ui::WebView& w) override;
    void didFailLoad(ui::WebView& w, const net::NetError& error) override;
    // Alert.
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;
    // The account information's connection.
    void didReceiveData(net::URLConnection&, std::string_view data) override;
    void didFinishLoading(net::URLConnection&) override;
    void didFailWithError(net::URLConnection&, const net::NetError&) override;

private:
    void loadAuthorisationPage();
    void exchange(const std::string& code);

    std::shared_ptr<ui::WebView> myWebView_;
    std::string urlString_;
    std::string loginMarker_, familyName_, cardNo_, userName_;
    std::any object_;
    std::weak_ptr<sinaLoginViewCallbackDelegate> sinaloginViewCallbackDelegate_;
    std::shared_ptr<net::URLConnection> connection_;
    std::string received_;
};
