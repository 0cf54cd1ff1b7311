/*
 * Shows hotel site pages in a web view and links them with the app. The app hands user, order and
 * location data to a page through run, which acts only while the web view stands on the hotel
 * site; pages call the app through links that shouldStartLoad catches. With hotelOrder_ set,
 * didFinishLoad passes that order to its page; without it, the device's location is followed and
 * the page names the title. gotogetYHQ_ carries a coupon claim across the login screen until
 * viewWillAppear makes it. curUrl_ keeps the last requested address, from which backPrePage picks
 * the next title.
 */
#include "classes/services/hotel/HotelWebViewController.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>

#include "classes/account/LoginViewController.h"
#include "classes/account/MyCouponMainViewController.h"
#include "classes/account/User.h"
#include "classes/common/CacheUtil.h"
#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/RequestResult.h"
#include "classes/common/Url.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/services/hotel/HotelOrderDetailViewController.h"
#include "classes/services/hotel/HotelOrderEngine.h"
#include "classes/services/hotel/HotelScript.h"
#include "classes/services/hotel/HotelViews.h"
#include "classes/services/hotel/HotleYhqDataCenter.h"
#include "platform/net/URL.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

namespace {
using nlohmann::json;

bool hotelContains(const std::string& text, const char* marker) { return text.find(marker) != std::string::npos; }

// The port an address connects to.
int hotelPort(const net::URL& u) { return u.port().value_or(u.scheme() == "https" ? 443 : 80); }

// A link hook: an address on the hotel site whose path or query holds the marker.
bool hotelHook(const std::string& address, const char* marker) {
    // The site is checked first, so a foreign address that carries a marker triggers nothing. A
    // marker in the host name or the fragment does not count, since only path and query are
    // searched.
    if (!HotelWebViewController::isHotelSite(address)) return false;
    auto u = net::URL::parse(address);
    return u && (hotelContains(u->path(), marker) || hotelContains(u->query(), marker));
}

// "%f" of a coordinate after rounding to single precision, as the pages expect.
std::string hotelCoordinate(double value) {
    // 64 bytes hold the longest finite float in this format: a sign, 39 digits, the point and 6
    // decimals. The rounding shows in the text: 100.1 becomes "100.099998".
    char buf[64];
    std::snprintf(buf, sizeof buf, "%f", static_cast<double>(static_cast<float>(value)));
    return buf;
}

} // namespace

HotelWebViewController::HotelWebViewController(std::string nibName) : MyNavigationViewController(std::move(nibName)) {}

// Compares scheme, host and port with the root address that Url builds. hotelPort fills in a
// default port, so with an https root an address without a port equals one that writes 443. An
// address that cannot be parsed is not on the site. Both run and the link hooks depend on this
// answer.
bool HotelWebViewController::isHotelSite(const std::string& address) {
    auto u = net::URL::parse(address);
    auto root = net::URL::parse(Url::appendToTour3gRootUrl(""));
    return u && root && u->scheme() == root->scheme() && u->isOnHost(root->host()) && hotelPort(*u) == hotelPort(*root);
}

void HotelWebViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    auto self = selfAs<HotelWebViewController>();
    // An existing web view is kept and only attached again if it has no parent; after unLoadViews
    // a new one is made.
    if (!myWebView_) {
        myWebView_ = std::make_shared<ui::WebView>();
        hotelviews::fillScreen(*view(), *myWebView_);
    }
    if (!myWebView_->superview()) view()->addSubview(myWebView_);
    // The delegate is set before loadRequest, so that shouldStartLoad sees the first address too
    // and records it in curUrl_.
    myWebView_->setDelegate(std::static_pointer_cast<ui::WebViewDelegate>(self));
    myWebView_->scrollView()->setBounces(false);
    myWebView_->scrollView()->setScrollEnabled(true);
    myWebView_->setBackgroundColor(ui::Color::clear());
    myWebView_->loadRequest(net::URLRequest(urlString_, net::CachePolicy::UseProtocolCachePolicy, kTimeout));

    btnAll_ = std::make_shared<ui::Button>(ui::Rect(0, 0, 64, 30));
    auto caption = std::make_shared<ui::Label>(ui::Rect(0, 5, 48, 20));
    caption->setText(localized("trip_hotel_web_controller_01001", "优惠券"));
    caption->setFont(ui::Font::system(14));
    caption->setTextColor(ui::Color::white(1));
    btnAll_->addSubview(caption);
    // The count badge spans x 46 to 64 in the 64 wide button and overlaps the caption's last 2
    // points. Its corner radius of 9 is half of 18, which makes it a circle.
    uilable_ = std::make_shared<ui::Label>(ui::Rect(46, 0, 18, 18));
    uilable_->setText("0");
    uilable_->setFont(ui::Font::system(10));
    uilable_->setTextColor(ui::Color::white(1));
    uilable_->setBackgroundColor(ui::Color::red());
    uilable_->setTextAlignment(ui::TextAlignment::Center);
    uilable_->layer().setCornerRadius(9);
    uilable_->layer().setBorderWidth(1);
    uilable_->layer().setBorderColor(ui::Color::white(1));
    btnAll_->addSubview(uilable_);
    btnAll_->setAccessibilityLabel(caption->text());
    btnAll_->addAction(ui::TouchUpInside, std::function<void()>(ifAlive(self, &HotelWebViewController::rightBtnClick)));
    // Hidden until viewWillAppear finds a signed-in user.
    btnAll_->setHidden(true);
    navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(btnAll_));

    // A screen opened for one order does not need the position; didUpdateToLocation makes the same
    // test.
    if (!hotelOrder_) {
        locationManager_ = device::LocationManager::create();
        locationManager_->setDelegate(std::static_pointer_cast<device::LocationManagerDelegate>(self));
        locationManager_->setDesiredAccuracy(device::LocationManager::kAccuracyBest);
        locationManager_->setDistanceFilter(1000);
        locationManager_->startUpdatingLocation();
    }
    addCancalHttpArrWithURLString(HotleYhqEngine::kQueryPath, std::nullopt);
    addCancalHttpArrWithURLString(HotleYhqEngine::kClaimPath, std::nullopt);
}

void HotelWebViewController::viewWillAppear(bool animated) {
    MyNavigationViewController::viewWillAppear(animated);
    if (myWebView_) hotelviews::fillScreen(*view(), *myWebView_);
    auto user = User::sharedInstance();
    if (!user->isLoggedIn()) return;
    // These statements reach only a page that is already loaded from the hotel site; on a first
    // appearance without one, run drops them.
    run(HotelScript::call("setUserIdQueryForm", {user->userId()}));
    run(HotelScript::call("setUserQueryForm",
                          {user->custFamilyName() + user->custPersonalName(), user->loginId(), user->loginId()}));
    if (btnAll_) btnAll_->setHidden(false);
    // "gotogetYHQ1" is left by shouldStartLoad when a coupon link sent the user to login, so the
    // claim is made on the way back. The return skips the count query because claimCoupons makes
    // it once its own reply is in. The value "gotogetYHQ" does not match here and claims nothing.
    if (gotogetYHQ_ == "gotogetYHQ1") {
        claimCoupons(false);
        return;
    }
    queryCoupon();
}

// Drops the statement silently when there is no web view or the page is not on the hotel site, so
// user and order data are not handed to other pages. The result is discarded; callers that need a
// value evaluate the script themselves.
void HotelWebViewController::run(const std::string& statement) {
    if (!myWebView_ || !isHotelSite(myWebView_->currentURL())) return;
    myWebView_->stringByEvaluatingJavaScript(statement);
}

// Searches the whole address and does not check the site; the statements that follow a match go
// through run, which does.
bool HotelWebViewController::inPage(const std::string& marker) const {
    return myWebView_ && hotelContains(myWebView_->currentURL(), marker.c_str());
}

// Refreshes the number on the coupon badge. A refusal shows the host's text, while a transport
// failure is ignored and the badge keeps its earlier number.
void HotelWebViewController::queryCoupon() {
    auto self = selfAs<HotelWebViewController>();
    HotleYhqDataCenter::sharedInstance()->queryCoupon(
        ifAlive(self, [](HotelWebViewController& s, const json& result) {
            // The reply may be wrapped under the data key or be the result itself. Both branches
            // are references into result, so nothing is copied and reply is valid only inside this
            // handler.
            const json& reply = result.contains(RequestResult::kDataKey) ? result.at(RequestResult::kDataKey) : result;
            if (!reply.is_object()) return;
            if (HotelOrderEngine::replyText(reply, "statusCode") != "Y") {
                s.alertIfOnTop({}, HotelOrderEngine::replyText(reply, "errorDescription"));
                return;
            }
            if (s.uilable_) s.uilable_->setText(HotelOrderEngine::replyText(reply, "totalNum"));
        }),
        [](const std::string&) {});
}

void HotelWebViewController::showClaim(const json& reply) {
    // The box is opened before the number is looked at, so it appears even when the reply names
    // none; then the two fields are left as the page has them.
    run("OpenJ_ArchBox();");
    const std::string num = HotelOrderEngine::replyText(reply, "num");
    if (num.empty()) return;
    // The amount of the received coupons, 50 each; an absurd count is capped, not overflowed.
    const long long count = std::clamp<long long>(std::atoll(num.c_str()), -1000000, 1000000);
    // For "3" the amount shown is "150". A text that is no number counts as 0 here, while the line
    // below shows it as the host sent it.
    run("document.getElementById('amutId').textContent=" + HotelScript::literal(std::to_string(count * 50)) + ";");
    run("document.getElementById('numId').textContent=" + HotelScript::literal(num) + ";");
}

// Claims the coupons and then refreshes the badge, whatever the outcome. fromLink tells a tap on a
// coupon link from the automatic claim in viewWillAppear: only the link gets the success and
// failure alerts, but a refusal by the host is shown in both cases.
void HotelWebViewController::claimCoupons(bool fromLink) {
    run("CloseJ_SaleBox();");
    auto self = selfAs<HotelWebViewController>();
    auto after = [fromLink](HotelWebViewController& s) {
        s.queryCoupon();
        // Takes the state off "gotogetYHQ1" once the link's claim has ended, so the next
        // viewWillAppear only asks for the count.
        if (fromLink) s.gotogetYHQ_ = "NOTSHOW";
    };
    HotleYhqDataCenter::sharedInstance()->getYHQ(
        "1", "",
        ifAlive(self, [fromLink, after](HotelWebViewController& s, const json& result) {
            const json& reply = result.contains(RequestResult::kDataKey) ? result.at(RequestResult::kDataKey) : result;
            if (reply.is_object()) {
                if (HotelOrderEngine::replyText(reply, "statusCode") != "Y") {
                    s.alertIfOnTop({}, HotelOrderEngine::replyText(reply, "errorDescription"));
                } else {
                    s.showClaim(reply);
                    if (fromLink) s.alertIfOnTop({}, localized("trip_hotel_web_controller_01002", "您已成功领取酒店优惠劵。"));
                }
            }
            after(s);
        }),
        ifAlive(self, [fromLink, after](HotelWebViewController& s, const std::string&) {
            if (fromLink) s.alertIfOnTop({}, localized("trip_hotel_web_controller_01003", "抱歉，酒店优惠劵领取失败，请重试"));
            after(s);
        }));
}

void HotelWebViewController::rightBtnClick() { run(HotelScript::call("openYhq", {User::sharedInstance()->userId()}, true)); }

void HotelWebViewController::pushLogin() {
    auto login = std::make_shared<LoginViewController>("LoginViewController");
    // The login screen gets this screen as a weak delegate, so it does not keep it alive; a
    // successful login comes back through callbackLoginInSuccess.
    login->setLoginViewCallbackDelegate(std::weak_ptr<LoginViewCallbackDelegate>(selfAs<HotelWebViewController>()));
    pushIfOnTop(login);
}

void HotelWebViewController::callbackLoginInSuccess(const std::any& object) {
    auto nav = navigationController();
    if (!nav) return;
    // The pointer form of any_cast gives null instead of throwing when the type differs. The match
    // is exact: a shared_ptr to a derived controller class is not recognised and leads to the pop
    // below.
    const auto* screen = std::any_cast<std::shared_ptr<ui::ViewController>>(&object);
    if (screen && *screen) {
        nav->push(*screen, true);
        return;
    }
    nav->pop(true);
}

// Answers the alert of openBookedOrder, the one alert here that names this screen as its delegate.
// Button 0 leaves the screen, but only while it is on top, so that no other screen is popped.
void HotelWebViewController::clickedButtonAtIndex(ui::AlertView&, int index) {
    if (index != 0) return;
    if (auto nav = navigationController(); nav && isOnTop()) nav->pop(true);
}

void HotelWebViewController::openBookedOrder() {
    try {
        // Thrown so that a missing web view takes the same way out as any other failure: the alert
        // below, whose first button leaves the screen.
        if (!myWebView_) throw std::runtime_error("no page");
        // Evaluated directly and not through run, because the reservation id is the value the
        // script returns from the page's form cache.
        const std::string reservationId =
            myWebView_->stringByEvaluatingJavaScript("SA.storage.getFormCache('BookingForm').reservationId");
        auto detail = std::make_shared<HotelOrderDetailViewController>("HotelOrderDetailViewController");
        detail->setReservationId(reservationId);
        pushIfOnTop(detail);
    } catch (const std::exception& e) {
        alertIfOnTop(std::weak_ptr<ui::AlertViewDelegate>(selfAs<HotelWebViewController>()), std::string(e.what()));
    }
}

// Decides on each requested address before it loads. Titles and scaling follow plain text matches;
// the hooks after them need a hotel site address and are tried in order, the first match winning.
// False means that the app has dealt with the link and the page stays where it is.
bool HotelWebViewController::shouldStartLoad(ui::WebView& w, const net::URLRequest& request, ui::WebNavigationType) {
    curUrl_ = request.url();
    const std::string& url = curUrl_;
    // Without ".html" the marker covers both hotel-map.html and hotel-maplist.html. The value is
    // assigned each time, so scaling goes off again on other pages.
    w.setScalesPageToFit(hotelContains(url, "hotel-map"));
    if (hotelContains(url, "hotel-list.html")) setTitle(localized("trip_hotel_web_controller_01004", "正在查找酒店"));
    if (hotelContains(url, "hotel-detail.html")) setTitle(localized("trip_hotel_web_controller_01005", "酒店详细"));
    if (hotelContains(url, "hotel-paylist.html") && isHotelSite(url)) queryCoupon();

    const bool signedIn = User::sharedInstance()->isLoggedIn();
    if (hotelHook(url, "gotomyyhqUrl")) {
        MyCouponMainViewController::openThroughLoginGate(selfAs<HotelWebViewController>());
        return false;
    }
    // A link handler that fails says why, and its link is not loaded.
    auto guarded = [this](const std::function<bool()>& handle) {
        try {
            return handle();
        } catch (const std::exception& e) {
            alertIfOnTop({}, std::string(e.what()));
            return false;
        }
    };
    if (hotelHook(url, "gotogetyhqUrl")) {
        return guarded([&] {
            // Set before the branch, because a signed-out user comes back from login to
            // viewWillAppear, which claims on this value. A signed-in user's claim is made at
            // once, and its ending resets the value.
            gotogetYHQ_ = "gotogetYHQ1";
            if (signedIn)
                claimCoupons(true);
            else
                pushLogin();
            return false;
        });
    }
    if (hotelHook(url, "hotel-booking.html")) {
        return guarded([&] {
            gotogetYHQ_ = "gotogetYHQ1";
            if (signedIn) return true;
            // For a signed-out user the value changes to one that viewWillAppear does not claim
            // on, so returning from this login only refreshes the count. The booking page itself
            // is not loaded.
            gotogetYHQ_ = "gotogetYHQ";
            pushLogin();
            return false;
        });
    }
    if (hotelHook(url, "gotodetail")) {
        openBookedOrder();
        return false;
    }
    return true;
}

void HotelWebViewController::didStartLoad(ui::WebView&) { ProgressIndicator::showDialWithView(view()); }

void HotelWebViewController::didFinishLoad(ui::WebView& w) {
    ProgressIndicator::hideDialWithView(view());
    auto user = User::sharedInstance();
    if (inPage("hotel-coupon.html")) run(HotelScript::call("queryCoupon", {user->userId()}, true));
    // Opens the sale box once, after the first finished load of a hotel page. A missing key counts
    // as not yet visited, and the mark is stored before the box is opened.
    if (isHotelSite(w.currentURL()) && CacheUtil::getValueByKey(kFirstVisitKey).value_or("") != "Y") {
        CacheUtil::setValueByKey(kFirstVisitKey, std::string("Y"));
        run("SA.page.index.openBox('J_SaleBox', 1)");
    }
    if (hotelOrder_) {
        const HotelOrder& o = *hotelOrder_;
        if (inPage("hotel-comment.html")) {
            setTitle(localized("trip_hotel_order_controller_02023", "评论"));
            // The arguments are matched by position in the page's function, so their order here
            // must stay as it is. The same holds for the two calls below; the map takes longitude
            // before latitude.
            run(HotelScript::call("getHotels", {o.hotelId, o.logoUrl, o.hotelName, o.hotelAddress, user->userId(), user->realName(),
                                                o.reservationId},
                                  true));
        }
        if (inPage("hotel-paylist.html")) {
            setTitle(localized("trip_hotel_web_controller_01007", "支付银行选择"));
            run(HotelScript::call("setFromVlue", {o.reservationId, user->userId(), o.marketingChannel}, true));
        }
        if (inPage("hotel-map.html")) {
            setTitle(localized("trip_hotel_web_controller_01006", "地图"));
            run(HotelScript::call("getSignMap", {o.longitude, o.latitude, o.hotelName}, true));
        }
        // In an order's screen, a page that none of the tests names keeps the title it had.
        return;
    }
    // The page's own title replaces the interim one that shouldStartLoad may have set.
    setTitle(w.stringByEvaluatingJavaScript("document.title"));
}

void HotelWebViewController::didFailLoad(ui::WebView&, const net::NetError& error) {
    // A load is reported as cancelled when, for one, a newer load replaces it. That is no network
    // fault, so there is no alert, and the dial stays up for the newer load to end.
    if (error.code == net::kURLErrorCancelled) return;
    ProgressIndicator::hideDialWithView(view());
    alertIfOnTop({}, localized("trip_hotel_web_controller_01008", "警告"),
                 localized("trip_hotel_web_controller_01009", "网络异常,请稍后再试"));
}

void HotelWebViewController::didUpdateToLocation(device::LocationManager&, const std::optional<device::Location>& newLocation,
                                                 const std::optional<device::Location>&) {
    if (hotelOrder_ || !newLocation) return;
    // The coordinates go in as bare numbers, not as text literals. A position that arrives before
    // a hotel page is loaded is dropped by run.
    run("setLatitude(" + hotelCoordinate(newLocation->coordinate.latitude) + ")");
    run("setLongitude(" + hotelCoordinate(newLocation->coordinate.longitude) + ")");
}

void HotelWebViewController::backPrePage(ui::View* sender) {
    // One row of the title table: if the address being left contains one of the markers, the row
    // gives the title for the page gone back to.
    struct Rule {
        std::vector<const char*> markers;
        const char* key;
        const char* text; // nullptr: the current search's title from the page
    };
    static const Rule rules[] = {
        {{"hotel-list.html", "searchHotelAndRoomTitle"}, "trip_home_controller_01002", "酒店"},
        {{"hotel-intro.html", "hotel-service.html", "hotel-traffic.html"}, "trip_hotel_web_controller_01005", "酒店详细"},
        {{"hotel-map.html", "hotel-commentlist.html", "hotel-coupon.html", "hotel-paylist.html"}, "trip_hotel_web_controller_01010",
         "酒店预定"},
        {{"hotel-dcpay.html"}, "trip_hotel_web_controller_01007", "支付银行选择"},
        {{"hotel-payresult.html"}, "trip_hotel_web_controller_01011", "信用卡支付"},
        {{"hotel-filter.html", "hotel-detail.html", "hotel-maplist.html"}, nullptr, nullptr},
    };
    for (const auto& rule : rules) {
        bool hit = false;
        // The loop does not stop at a hit, so if an address matched two rows the later title would
        // stand. Leaving hotel-dcpay.html sets the bank choice title; leaving hotel-detail.html
        // has no key and asks the page for the search's title.
        for (const char* m : rule.markers) hit = hit || hotelContains(curUrl_, m);
        if (!hit) continue;
        if (rule.key)
            setTitle(localized(rule.key, rule.text));
        else if (myWebView_)
            setTitle(myWebView_->stringByEvaluatingJavaScript("SA.storage.getFormCache('QueryForm').seachTitle"));
    }
    // The title is chosen first, because stepping back may change curUrl_, which must still name
    // the page being left.
    MyNavigationViewController::backPrePage(sender);
}

MyNavigationViewController::PageBack HotelWebViewController::stepBackInsidePage() {
    // Without a web view or any page history there is nothing to step back to, so the answer is to
    // leave the screen.
    if (!myWebView_ || !myWebView_->canGoBack()) return PageBack::Leave;
    myWebView_->goBack();
    return PageBack::SteppedBack;
}

void HotelWebViewController::unLoadViews() {
    if (!myWebView_) return;
    // The delegate is cleared before the web view is let go, so a load still running no longer
    // calls this screen. From here on myWebView_ is null, which is why other methods test it
    // before use.
    myWebView_->setDelegate(nullptr);
    myWebView_->removeFromSuperview();
    myWebView_.reset();
}
