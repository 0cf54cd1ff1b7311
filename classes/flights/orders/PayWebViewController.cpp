/*
 * Shows a payment page in a web view and steers the application by the addresses that page visits.
 * viewDidLoad() builds the view, and every later navigation passes through shouldStartLoad(),
 * which handles the order list marker itself and hands the rest to followPageLinks(). The static
 * functions keep no state and take the screen as an argument, so the payment screen can run its
 * embedded page through them too.
 */
#include "classes/flights/orders/PayWebViewController.h"

#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/Url.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/flights/orders/AirOrderListViewController.h"
#include "classes/flights/orders/AirPayment.h"
#include "classes/flights/products/IncrementServiceSelectViewController.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"

namespace {
// Both conditions must hold: the marker may stand anywhere in the address, so the host check keeps
// other sites from steering the application with the same word.
bool payWebHasMarker(const std::string& url, const char* marker) {
    return url.find(marker) != std::string::npos && payment::isPaymentHostAddress(url);
}
} // namespace

std::shared_ptr<ui::WebView> PayWebViewController::makePageView(MyNavigationViewController& screen,
                                                                const std::shared_ptr<ui::WebViewDelegate>& delegate,
                                                                const std::string& url) {
    auto web = std::make_shared<ui::WebView>(ui::Rect(0, 0, screen.view()->frame().width(), screen.view()->frame().height()));
    web->setBackgroundColor(ui::Color::clear());
    web->setScalesPageToFit(true);
    web->setAutoresizingMask((1 << 1) | (1 << 4)); // flexible width and height
    screen.view()->addSubview(web);
    // The delegate is set before the request goes out, so that the first page's load events
    // already reach it.
    web->setDelegate(delegate);
    // Escaping twice changes nothing, so an address escaped by its builder loads as it is.
    web->loadRequest(net::URLRequest(Url::escapeAddress(url), net::CachePolicy::UseProtocolCachePolicy, 30));
    return web;
}

void PayWebViewController::pageStarted(MyNavigationViewController& screen) {
    ProgressIndicator::showDialWithView(screen.view());
}

void PayWebViewController::pageFinished(MyNavigationViewController& screen) {
    ProgressIndicator::hideDialWithView(screen.view());
}

// Hides the indicator here as well, since a failed page does not pass through pageFinished(). The
// alert gets no delegate, so closing it leaves the screen where it is.
void PayWebViewController::pageFailed(MyNavigationViewController& screen) {
    ProgressIndicator::hideDialWithView(screen.view());
    Notify::showAlertDialog({}, std::string("警告"),
                            localized("trip_taxi_controller_BookTaxi_04005", "网络连接异常,请稍后再试!"));
}

bool PayWebViewController::isOrderListMarker(const std::string& url) { return payWebHasMarker(url, "jumpToOrderList"); }

// Returns true on each path: these markers change the screen around the page but never cancel the
// load. An address with both markers acts on "newAppCannotBack" alone, because that branch returns
// first.
bool PayWebViewController::followPageLinks(const std::shared_ptr<MyNavigationViewController>& screen,
                                           const std::string& url) {
    if (payWebHasMarker(url, "newAppCannotBack")) {
        auto home = std::make_shared<ui::Button>(ui::Rect(0, 0, 50, 30));
        home->setTitle("home", ui::StateNormal);
        home->setTitleColor(ui::Color::white(1), ui::StateNormal);
        home->addAction(ui::TouchUpInside, ifAlive(screen,
                                                   [](MyNavigationViewController& s, ui::Control&) { s.toRootPage(nullptr); }));
        // The left item and the built-in back button are separate things, so both have to go
        // before "home" is the only way out of the bar.
        auto& item = screen->navigationItem();
        item.setLeftBarButtonItem(nullptr);
        item.setHidesBackButton(true);
        item.setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(home));
        return true;
    }
    if (payWebHasMarker(url, "goXprod")) {
        const auto target = payment::readXprodAddress(url);
        auto products = std::make_shared<IncrementServiceSelectViewController>();
        products->setOrderNo(target.orderNo);
        products->setMoneyClassId(target.moneyClassId);
        products->setCovertMoneyClassId(target.coverMoneyClassId);
        // The products screen goes on top while the page beneath still loads its address.
        if (auto nav = screen->navigationController()) nav->push(products, true);
    }
    return true;
}

void PayWebViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    myWebView_ = makePageView(*this, selfAs<PayWebViewController>(), urlString_);
}

// Walks back through the page's own history first and leaves the screen only when none is left.
void PayWebViewController::goBack() {
    if (myWebView_ && myWebView_->canGoBack()) myWebView_->goBack();
    else if (auto nav = navigationController()) nav->pop(true);
}

void PayWebViewController::clickedButtonAtIndex(ui::AlertView&, int index) {
    if (index != 0) return;
    if (auto nav = navigationController()) nav->pop(true);
}

// Returning false cancels the load, so an order list address never opens as a page, even when
// there is no navigation controller or opening the list throws.
bool PayWebViewController::shouldStartLoad(ui::WebView&, const net::URLRequest& request, ui::WebNavigationType) {
    const std::string url = request.url();
    if (isOrderListMarker(url)) {
        auto nav = navigationController();
        if (!nav) return false;
        try {
            // A new list is pushed only when returnToOrderList() reports false, which avoids
            // stacking a second one.
            if (!AirOrderListViewController::returnToOrderList(*nav, true)) {
                auto list = std::make_shared<AirOrderListViewController>("AirOrderListViewController");
                list->setIfRefresh(false);
                nav->push(list, true);
            }
        } catch (const std::exception& e) {
            Notify::showAlertDialog({}, std::string(e.what()));
        }
        return false;
    }
    return followPageLinks(selfAs<PayWebViewController>(), url);
}

void PayWebViewController::didStartLoad(ui::WebView&) { pageStarted(*this); }
void PayWebViewController::didFinishLoad(ui::WebView&) { pageFinished(*this); }
void PayWebViewController::didFailLoad(ui::WebView&, const net::NetError&) { pageFailed(*this); }
