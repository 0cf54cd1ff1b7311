/*
 * Runs the home screen's entries and checks the screen that ends up on top, its title, the alert
 * and the state of the user centre. One table covers the language and currency conditions by
 * calling the handlers directly. Other tests tap the grid and the title bar, compare page
 * addresses, follow the taxi entry through the login gate, and inspect the flight tab bar with its
 * way back home.
 */
#include <gtest/gtest.h>

#include "classes/account/LoginViewController.h"
#include "classes/account/User.h"
#include "classes/flights/checkin/CheckInOnlineVC.h"
#include "classes/flights/search/FlightQueryViewController.h"
#include "classes/flights/special/SpecialViewController.h"
#include "classes/services/hotel/HotelWebViewController.h"
#include "classes/services/taxi/HomeBookTaxiVC.h"
#include "classes/web/CommonWebViewController.h"
#include "classes/shell/home/HomeViewController.h"
#include "classes/shell/home/RootViewController.h"
#include "classes/shell/news/MainPageViewController.h"
#include "classes/travel/TROrderListViewController.h"
#include "classes/voice/VAHomeViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "tests/classes/shell/home/HomeHost.h"

namespace {

using hometest::HomeHost;
using hometest::Options;

// Expected when the hotel entry is refused in Simplified Chinese under currency "141"; the English
// refusal is spelled out in its own row.
constexpr const char* kHotelOnlyChinese =
    "非常抱歉，酒店业务目前仅支持简体中文。如您需预定酒店，请前往“我的岚航”中的“设置”功能项，将系统语言修改至简体中文。";

// Taps the grid button of that number, as a person does.
bool tapEntry(HomeHost& h, int no) {
    // Finds the button by tag among the direct subviews of viewBlack. False means either that no
    // view has the tag or that the driver could not tap it.
    for (auto& v : h.home().viewBlack()->subviews())
        if (v->tag() == no) return h.driver.tap(v);
    return false;
}

// Every entry under each language and currency condition: what tops the stack afterwards (its
// class, "" when nothing was pushed), its title, the alert shown, and whether the user centre
// stays open.
TEST(HomeEntries, EachButtonOpensItsFeatureUnderItsConditions) {
    struct Case {
        int button;
        std::string language;
        std::string currency;
        std::string opens;
        std::string title;
        std::string alert;
        bool closesUserCentre;
    };
    // The hotel opens only in the row with Simplified Chinese and currency "0"; the other two
    // hotel rows bring an alert instead. The trip list leaves the user centre open whether it
    // opens or is refused, while the hotel closes it even when refused.
    const std::vector<Case> cases = {
        // The hotel screen loads its start page, which this host does not serve.
        {2, "zh-Hans", "0", "HotelWebViewController", "酒店", "网络异常,请稍后再试", true},
        {2, "zh-Hans", "141", "", "", kHotelOnlyChinese, true},
        {2, "en", "0", "", "",
         "Sorry, hotel booking is available in Simplified Chinese only. To book a hotel, open Settings under My "
         "Lanyu and switch the language to Simplified Chinese.",
         true},
        {4, "zh-Hans", "0", "CheckInOnlineVC", "在线值机", "", true},
        {4, "ja", "141", "CheckInOnlineVC", "オンラインチェックイン", "", true}, // the screen titles itself in its language
        {5, "zh-Hans", "0", "TROrderListViewController", "旅行清单", "", false},
        {5, "zh-Hant", "0", "", "", "旅行清單功能暫時只在簡體中文環境下支援", false},
        // The special fares ask this host, which serves none.
        {6, "zh-Hans", "0", "SpecialViewController", "特价机票", "网络连接异常,请稍后再试!", true},
        // The news channel asks this host, which has no announcements to serve.
        {7, "zh-Hans", "0", "MainPageViewController", "最新公告", "网络连接异常,请稍后再试!", true},
        {8, "zh-Hans", "0", "CommonWebViewController", "活动专区", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.button) + " " + c.language + " " + c.currency);
        Options o;
        o.language = c.language;
        o.currency = c.currency;
        // Each row needs a new host, since the constructor applies language and currency before it
        // builds the screens.
        HomeHost h(o);
        // Entries also run with the drawer open (the floating board and the drawer's rows).
        h.root->showUserCenterWithAnimated(false);
        // The handlers are called directly with a null sender. A number without a branch would
        // call nothing and leave home on top, so a new row with another button needs its own case.
        switch (c.button) {
        case 2: h.home().toHotelWebView(nullptr); break;
        case 4: h.home().toHomeCheckInOnlineVC(nullptr); break;
        case 5: h.home().toTripListView(nullptr); break;
        case 6: h.home().toSpecialView(nullptr); break;
        case 7: h.home().toLatestNews(nullptr); break;
        case 8: h.home().toActiveWebView(nullptr); break;
        }
        h.driver.settle();
        if (c.opens.empty()) {
            EXPECT_EQ(h.top().get(), &h.home());
        } else {
            ASSERT_NE(h.top().get(), &h.home());
            EXPECT_EQ(h.top()->className(), c.opens);
            EXPECT_EQ(h.top()->title(), c.title);
        }
        // An alert caused by a failed request can come after the screen has settled, so an
        // expected one is waited for. The wait's result is ignored because the comparison below
        // reports a missing alert anyway.
        if (!c.alert.empty()) h.driver.waitUntil([&] { return !h.alertMessage().empty(); });
        EXPECT_EQ(h.alertMessage(), c.alert);
        EXPECT_EQ(h.root->isUserCenterOpen(), !c.closesUserCentre);
    }
}

TEST(HomeEntries, ButtonsAreReachedByTappingTheGrid) {
    HomeHost h;
    ASSERT_TRUE(h.driver.tap("在线值机")) << h.driver.lastError();
    EXPECT_EQ(h.top()->className(), "CheckInOnlineVC");
    ASSERT_TRUE(h.driver.back());
    // Entry 6 is the special fares, tapped by tag this time. Pushed from home, the screen is
    // flagged so; as a tab of the flight entry it is not.
    ASSERT_TRUE(tapEntry(h, 6));
    auto special = std::dynamic_pointer_cast<SpecialViewController>(h.top());
    ASSERT_TRUE(special);
    EXPECT_TRUE(special->isHomeViewPush());
}

TEST(HomeEntries, PageAddressesOfHotelAndActivityArea) {
    HomeHost h;
    h.home().toHotelWebView(nullptr);
    h.driver.settle();
    auto hotel = std::dynamic_pointer_cast<HotelWebViewController>(h.top());
    ASSERT_TRUE(hotel);
    const std::string root = "http://127.0.0.1:" + std::to_string(h.host.port()) + "/";
    EXPECT_EQ(hotel->urlString(), root + "tour3g/index.html");

    // Home must be on top again, or the activity page would be pushed over the hotel.
    h.nav().popToRoot(false);
    h.home().toActiveWebView(nullptr);
    h.driver.settle();
    auto web = std::dynamic_pointer_cast<CommonWebViewController>(h.top());
    ASSERT_TRUE(web);
    const std::string& url = web->urlString();
    // Only a part is compared, so the root in front and whatever may follow the language are left
    // open.
    EXPECT_NE(url.find("advertisement/advertisement.do?action=getAdvertisementByCode&terminalType=i&"
                       "adTemplateCode=AD_P_006&lang=zh_CN"),
              std::string::npos)
        << url;
}

TEST(HomeEntries, TaxiGoesThroughTheLoginGate) {
    HomeHost h;
    h.home().toHomeBookTaxiVC(nullptr);
    h.driver.settle();
    // Nobody is logged in yet, so the entry puts the login screen on top and hands it the taxi
    // screen as its object, to be opened after success.
    auto login = std::dynamic_pointer_cast<LoginViewController>(h.top());
    ASSERT_TRUE(login);
    EXPECT_EQ(login->title(), "登 录");
    // The cast gives both sides the same base type; that base may sit at another address than the
    // home controller itself.
    EXPECT_EQ(login->loginViewCallbackDelegate().get(), static_cast<LoginViewCallbackDelegate*>(&h.home()));
    // any_cast needs the exact stored type: a stored shared_ptr to the derived taxi class would
    // throw here.
    auto taxi = std::any_cast<std::shared_ptr<ui::ViewController>>(login->object());
    ASSERT_TRUE(taxi);
    EXPECT_EQ(taxi->className(), "HomeBookTaxiVC");
    EXPECT_EQ(taxi->title(), "打车");

    // What the login screen does after a successful login.
    User::sharedInstance()->setIsLoggedIn(true);
    login->loginViewCallbackDelegate()->callbackLoginInSuccess(login->object());
    h.driver.settle();
    // The very controller handed over must be on top, not a new one of the same class.
    EXPECT_EQ(h.top(), taxi);

    h.nav().popToRoot(false);
    // Logged in now, the entry opens the taxi screen without the gate.
    h.home().toHomeBookTaxiVC(nullptr);
    h.driver.settle();
    EXPECT_EQ(h.top()->className(), "HomeBookTaxiVC");
}

TEST(HomeEntries, FlightTabBarHasTheAirportGuideOnlyInSimplifiedChinese) {
    struct Case {
        std::string language;
        std::vector<std::string> tabs;
    };
    // Titles are given for Simplified Chinese alone; the empty lists are not compared.
    for (const auto& c : {Case{"zh-Hans", {"机票预订", "航班动态", "特价机票", "机场助手"}},
                          Case{"zh-Hant", {}}, Case{"en", {}}, Case{"ja", {}}}) {
        SCOPED_TRACE(c.language);
        Options o;
        o.language = c.language;
        HomeHost h(o);
        ASSERT_TRUE(tapEntry(h, 0));
        auto tabBar = std::dynamic_pointer_cast<ui::TabBarController>(h.top());
        ASSERT_TRUE(tabBar);
        EXPECT_FALSE(h.nav().isNavigationBarHidden());
        const auto& vcs = tabBar->viewControllers();
        // The count is asserted because the code below reads index 2 and, for Simplified Chinese,
        // 3.
        ASSERT_EQ(vcs.size(), c.language == "zh-Hans" ? 4u : 3u);
        for (std::size_t i = 0; i < vcs.size(); ++i) EXPECT_EQ(vcs[i]->tabBarItem().tag(), static_cast<int>(i));
        if (c.language == "zh-Hans") {
            for (std::size_t i = 0; i < vcs.size(); ++i) EXPECT_EQ(vcs[i]->tabBarItem().title(), c.tabs[i]);
            EXPECT_EQ(vcs[3]->className(), "AirPortHelpViewController");
        }
        EXPECT_EQ(vcs[0]->className(), "FlightQueryViewController");
        EXPECT_EQ(vcs[1]->className(), "DynamicHomeViewController");
        auto special = std::dynamic_pointer_cast<SpecialViewController>(vcs[2]);
        ASSERT_TRUE(special);
        EXPECT_FALSE(special->isHomeViewPush());

        // Back pops nothing while another screen tops the stack, then returns home.
        h.nav().push(std::make_shared<CheckInOnlineVC>(), false);
        h.home().flightBack(nullptr);
        h.driver.settle();
        EXPECT_EQ(h.top()->className(), "CheckInOnlineVC");
        h.nav().pop(false);
        // This host serves no route network: the query screen says so if it is on screen when
        // the failure comes, so the failure is waited for (the bound only guards a hang).
        auto query = std::dynamic_pointer_cast<FlightQueryViewController>(vcs[0]);
        ASSERT_TRUE(h.driver.waitUntil([&] { return query->isCalendarLoaded(); }, 60));
        h.driver.settle();
        // Both outcomes are accepted; an alert that is up must go before the back button is
        // tapped.
        if (ui::Application::shared().visibleAlert()) {
            ASSERT_TRUE(h.driver.tapAlertButton(0));
        }
        ASSERT_TRUE(h.driver.tap(h.driver.findById("navigationBack"))) << h.driver.lastError();
        EXPECT_EQ(h.top().get(), &h.home());
        // The bar that was visible over the flight tabs must be hidden again on home.
        EXPECT_TRUE(h.nav().isNavigationBarHidden());
    }
}

TEST(HomeEntries, TitleBarButtons) {
    HomeHost h;
    ASSERT_TRUE(h.driver.tap(h.driver.findById("homeUserButton")));
    EXPECT_TRUE(h.root->isUserCenterOpen());
    // The drawer is closed without animation before the next title bar button is tapped on home.
    h.root->closeUserCenterWithAnimated(false);
    ASSERT_TRUE(h.driver.tap(h.driver.findById("homeVoiceButton")));
    EXPECT_EQ(h.top()->className(), "VAHomeViewController");
}

} // namespace
