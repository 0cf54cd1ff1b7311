// The home screen's feature entries: each creates the first screen of its feature afresh and
// pushes it on the home stack, under the language, currency and login conditions of the entry.
#include <exception>

#include "classes/account/LoginViewController.h"
#include "classes/account/User.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/MoneySymbol.h"
#include "classes/common/Notify.h"
#include "classes/common/Url.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/flights/checkin/CheckInOnlineVC.h"
#include "classes/flights/orders/AirOrderListViewController.h"
#include "classes/flights/search/FlightQueryViewController.h"
#include "classes/flights/special/SpecialViewController.h"
#include "classes/services/hotel/HotelWebViewController.h"
#include "classes/services/taxi/HomeBookTaxiVC.h"
#include "classes/web/CommonWebViewController.h"
#include "classes/shell/home/FlightTabBar.h"
#include "classes/shell/home/HomeViewController.h"
#include "classes/shell/home/RootViewController.h"
#include "classes/shell/news/MainPageViewController.h"
#include "classes/travel/TROrderListViewController.h"
#include "classes/voice/VAHomeViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"

// The user centre is closed even when there is no navigation controller and so nothing was pushed.
void HomeViewController::pushAndCloseUserCenter(const std::shared_ptr<ui::ViewController>& vc) {
    if (auto nav = navigationController()) nav->push(vc, true);
    closeUserCenter();
}

// Takes a maker instead of a finished screen, so that an exception thrown while building is caught
// here as well as one thrown by the push. Either way the message is shown and the user centre
// closed.
void HomeViewController::pushGuarded(const std::function<std::shared_ptr<ui::ViewController>()>& make) {
    std::shared_ptr<ui::ViewController> screen;
    try {
        screen = make();
        if (auto nav = navigationController()) nav->push(screen, true);
    } catch (const std::exception& e) {
        Notify::showAlertDialog({}, std::string(e.what()));
        // Null when make() itself threw, and then there is nothing to take back. Otherwise the
        // screen is asked for its own controller, so the pop happens only if the push got as far
        // as giving it one.
        if (screen) {
            if (auto nav = screen->navigationController()) nav->pop(true);
        }
    }
    closeUserCenter();
}

// Shared by the flight button, which passes null for a fresh query screen, and by banner links,
// which pass a query already filled in.
void HomeViewController::openFlightTabBar(std::shared_ptr<FlightQueryViewController> query) {
    // The back button keeps this callback, so a strong pointer would hold the home screen for as
    // long as the tab bar lives.
    std::weak_ptr<HomeViewController> weak = selfAs<HomeViewController>();
    auto tabBar = FlightTabBar::create(std::move(query), [weak] {
        if (auto self = weak.lock()) self->flightBack(nullptr);
    });
    if (auto nav = navigationController()) {
        // The back button sits in the navigation bar, so without this the traveller would have no
        // button to return by.
        nav->setNavigationBarHidden(false);
        nav->push(tabBar, true);
    }
    closeUserCenter();
}

void HomeViewController::toTestView(ui::View* /*sender*/) { openFlightTabBar(nullptr); }

void HomeViewController::flightBack(ui::View* /*sender*/) {
    auto nav = navigationController();
    // Pops only while a tab bar is on top. A second tap, coming when the home screen is already on
    // top again, would otherwise pop once too often.
    if (!nav || !std::dynamic_pointer_cast<ui::TabBarController>(nav->topViewController())) return;
    // The dial is hidden and the requests of the tabs are cancelled before the pop, so neither
    // outlasts the screens they belong to.
    ProgressIndicator::hideDial(view());
    cancelHttpForTabBarView();
    nav->pop(true);
}

void HomeViewController::toHotelWebView(ui::View* /*sender*/) {
    // Both must hold, the language and the currency setting "0"; in any other case the alert is
    // shown and no screen is made.
    if (InternationalUtil::userLanguage() == "zh-Hans" && MoneySymbol().getNowMoney() == "0") {
        auto hotel = std::make_shared<HotelWebViewController>();
        hotel->setUrlString(Url::appendToTour3gRootUrl("tour3g/index.html"));
        hotel->setTitle(localized("trip_home_controller_01002", "酒店"));
        pushAndCloseUserCenter(hotel);
        return;
    }
    Notify::showAlertDialog({}, localized("trip_home_controller_01009",
                                          "非常抱歉，酒店业务目前仅支持简体中文。如您需预定酒店，请前往“我的岚航”中的“设置”"
                                          "功能项，将系统语言修改至简体中文。"));
    closeUserCenter();
}

// The taxi screen needs a login. It is built first in either case: a logged-in user gets it at
// once, otherwise it travels with the login screen and callbackLoginInSuccess pushes it.
void HomeViewController::toHomeBookTaxiVC(ui::View* /*sender*/) {
    auto taxi = std::make_shared<HomeBookTaxiVC>("HomeBookTaxiVC");
    taxi->setTitle(localized("DemoTitle", "打车"));
    if (User::sharedInstance()->isLoggedIn()) {
        pushAndCloseUserCenter(taxi);
        return;
    }
    auto login = std::make_shared<LoginViewController>("LoginViewController");
    login->setLoginViewCallbackDelegate(selfAs<HomeViewController>());
    // The cast matters: callbackLoginInSuccess looks for a shared_ptr<ui::ViewController>, and
    // std::any matches the exact type only. Stored as a shared_ptr<HomeBookTaxiVC>, the screen
    // would not be found and nothing would open after the login.
    login->setObject(std::static_pointer_cast<ui::ViewController>(taxi));
    login->setTitle(localized("trip_custCenter_login_01000", "登 录"));
    pushAndCloseUserCenter(login);
}

void HomeViewController::toHomeCheckInOnlineVC(ui::View* /*sender*/) {
    auto checkIn = std::make_shared<CheckInOnlineVC>();
    checkIn->setTitle(localized("DemoTitle", "在线值机"));
    pushAndCloseUserCenter(checkIn);
}

void HomeViewController::toTripListView(ui::View* /*sender*/) {
    // Checked before the list is created, so in other languages the alert is all that happens.
    if (InternationalUtil::userLanguage() != "zh-Hans") {
        Notify::showAlertDialog({}, localized("trip_home_controller_01011", "旅行清单功能暂时只在简体中文环境下支持"));
        return;
    }
    if (auto nav = navigationController()) nav->push(std::make_shared<TROrderListViewController>(), true);
}

void HomeViewController::toSpecialView(ui::View* /*sender*/) {
    auto special = std::make_shared<SpecialViewController>("SpecialViewController");
    // Tells the screen that it stands alone on the home stack; as a tab in FlightTabBar it gets
    // false.
    special->setIsHomeViewPush(true);
    if (auto nav = navigationController()) nav->push(special, true);
    special->setTitle(localized("trip_flights_controller_02003", "特价机票"));
    closeUserCenter();
}

// Goes through pushGuarded, so a failure while the news screen is built ends in an alert on the
// home screen.
void HomeViewController::toLatestNews(ui::View* /*sender*/) {
    pushGuarded([] { return std::make_shared<MainPageViewController>("MainPageViewController"); });
}

void HomeViewController::toActiveWebView(ui::View* /*sender*/) {
    pushGuarded([] {
        auto web = std::make_shared<CommonWebViewController>();
        // The address already has a query, so the language is joined with "&" as one more
        // parameter.
        web->setUrlString(Url::appendToMWebRootUrl("advertisement/advertisement.do?action=getAdvertisementByCode&"
                                                   "terminalType=i&adTemplateCode=AD_P_006") +
                          "&lang=" + InternationalUtil::userLanguageforHttp());
        web->setTitle(localized("trip_home_controller_01005", "活动专区"));
        // Every opening loads the page afresh: this platform keeps no shared response cache.
        return web;
    });
}

void HomeViewController::toVAHomeView() {
    if (auto nav = navigationController()) nav->push(std::make_shared<VAHomeViewController>("VAHomeViewController"), true);
}

// Continues after a login with the screen that was waiting for it. The object is what the entry
// gave to the login screen, as toHomeBookTaxiVC does.
void HomeViewController::callbackLoginInSuccess(const std::any& object) {
    auto nav = navigationController();
    if (!nav) return;
    // A login started from the head logo returns to the home screen and opens the user centre
    // there; the object is not looked at.
    if (User::sharedInstance()->isHeadLogoClick() == "Y") {
        nav->popTo(selfAs<HomeViewController>(), true);
        userBtnClick();
        ProgressIndicator::hideDial(view());
        return;
    }
    // The pointer form of any_cast gives null for an empty object or another type instead of
    // throwing, and the next line also turns away a null screen.
    const auto* screen = std::any_cast<std::shared_ptr<ui::ViewController>>(&object);
    if (!screen || !*screen) return;
    // Applies to the order list alone; for other screens the cast gives null and they are pushed
    // unchanged. The flag is set before the push, so it is in place when the list appears.
    if (auto orders = std::dynamic_pointer_cast<AirOrderListViewController>(*screen)) orders->setIfRefresh(false);
    nav->push(*screen, true);
}
