#pragma once
// The hotel site's web application. In application mode (no order) it follows the device's
// position and titles itself by page; in order mode it opens a page of an existing order (map,
// payment, comment) and hands the order to it. It binds the pages to the native side: links it
// handles itself (the user's coupons, claiming coupons, login before booking, the detail of the
// order just booked), script calls that hand over the traveller, the position, the coupon
// results and the order, and a coupon button with the user's coupon count.
//
// Only the hotel site is trusted: identity and order values go only into pages whose address
// has the hotel site's scheme, host and port, and the link hooks act only on such addresses,
// with their markers looked for in the path or query. Every value goes into a statement as a
// string literal, and the coupon number as text, never as markup.
#include <any>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "classes/screens/LoginViewCallbackDelegate.h"
#include "classes/screens/MyNavigationViewController.h"
#include "classes/services/hotel/HotelOrder.h"
#include "platform/device/LocationManager.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/WebView.h"

class HotelWebViewController : public MyNavigationViewController,
                               public ui::WebViewDelegate,
                               public device::LocationManagerDelegate,
                               public LoginViewCallbackDelegate,
                               public ui::AlertViewDelegate {
public:
    static constexpr const char* kFirstVisitKey = "hotleFirst";
    static constexpr double kTimeout = 30;

    explicit HotelWebViewController(std::string nibName = "HotelWebViewController");
    std::string className() const override { return "HotelWebViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void backPrePage(ui::View* sender) override;
    // Back steps through the page history before it closes the screen.
    PageBack stepBackInsidePage() override;

    std::shared_ptr<ui::WebView> myWebView() const { return myWebView_; }
    const std::string& urlString() const { return urlString_; }
    void setUrlString(std::string url) { urlString_ = std::move(url); }
    const std::optional<HotelOrder>& hotelOrder() const { return hotelOrder_; }
    void setHotelOrder(HotelOrder order) { hotelOrder_ = std::move(order); }
    const std::string& curUrl() const { return curUrl_; }
    const std::string& gotogetYHQ() const { return gotogetYHQ_; }
    std::shared_ptr<ui::Button> btnAll() const { return btnAll_; }
    std::shared_ptr<ui::Label> uilable() const { return uilable_; }
    std::shared_ptr<device::LocationManager> locationManager() const { return locationManager_; }

    void rightBtnClick();
    void queryCoupon();
    void unLoadViews();

    // Whether an address is on the hotel site (scheme, host and port of its root).
    static bool isHotelSite(const std::string& address);

    bool shouldStartLoad(ui::WebView& w, const net::URLRequest& request, ui::WebNavigationType type) override;
    void didStartLoad(ui::WebView& w) override;
    void didFinishLoad(ui::WebView& w) override;
    void didFailLoad(ui::WebView& w, const net::NetError& error) override;
    void didUpdateToLocation(device::LocationManager& m, const std::optional<device::Location>& newLocation,
                             const std::optional<device::Location>& oldLocation) override;
    void callbackLoginInSuccess(const std::any& object) override;
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;

private:
    // Runs a statement in the page shown, when that page is on the hotel site.
    void run(const std::string& statement);
    bool inPage(const std::string& marker) const; // the page's address holds the marker
    void claimCoupons(bool fromLink);
    void showClaim(const nlohmann::json& reply);
    void pushLogin();
    void openBookedOrder();

    std::shared_ptr<ui::WebView> myWebView_;
    std::string urlString_;
    std::optional<HotelOrder> hotelOrder_;
    std::string curUrl_;
    std::string gotogetYHQ_;
    std::shared_ptr<ui::Button> btnAll_;
    std::shared_ptr<ui::Label> uilable_;
    std::shared_ptr<device::LocationManager> locationManager_;
};
