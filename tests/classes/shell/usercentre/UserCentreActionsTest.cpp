/*
 * Checks where the action numbers of the user drawer lead, first by calling the home controller
 * directly, then by tapping the drawer as a person would. Actions that need a login stop at
 * LoginViewController, whose object() carries the screen to show afterwards; the last test follows
 * that object on to the pushed screen. The login state lives in the one shared User, so the tests
 * set it after a HomeHost is built and before the drawer or the action reads it. Results are read
 * from the top of the home stack.
 */
#include <gtest/gtest.h>

#include "classes/account/LoginViewController.h"
#include "classes/account/User.h"
#include "classes/account/plumera/PlumeraCenterViewController.h"
#include "classes/shell/home/HomeViewController.h"
#include "classes/shell/home/RootViewController.h"
#include "classes/shell/home/UserCenterViewController.h"
#include "hostsim/protocol/HostProtocol.h"
#include "hostsim/sample/Accounts.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "tests/classes/shell/home/HomeHost.h"
#include "tests/support/HttpTestSupport.h"

namespace {

using hometest::HomeHost;
using hometest::Options;

// The pointer form of any_cast gives null instead of throwing when object() holds another type, so
// a login screen with nothing waiting yields an empty string. The stored type must be exactly a
// shared_ptr to ui::ViewController; a shared_ptr to a derived class would not match.
std::string classOfObject(const LoginViewController& login) {
    const auto* screen = std::any_cast<std::shared_ptr<ui::ViewController>>(&login.object());
    return screen && *screen ? (*screen)->className() : std::string();
}

// Every number the drawer can send, signed out and signed in: what tops the home stack (and,
// for the login screen, the screen waiting behind it); the drawer is closed every time.
TEST(UserCentreActions, EveryNumberOpensItsScreenAndClosesTheDrawer) {
    struct Case {
        int no;
        std::string signedOut, waiting, signedIn;
    };
    // waiting is filled only where signedOut is the login screen, and then equals signedIn. -2 and
    // -1 open the same screen and differ in the head-logo flag checked below; 4 and 12 leave the
    // home screen on top.
    const std::vector<Case> cases = {
        {-2, "LoginViewController", "MyAcountViewController", "MyAcountViewController"},
        {-1, "LoginViewController", "MyAcountViewController", "MyAcountViewController"},
        {0, "LoginViewController", "AirOrderListViewController", "AirOrderListViewController"},
        {1, "LoginViewController", "HotelOrderListViewController", "HotelOrderListViewController"},
        {2, "LoginViewController", "MyCouponMainViewController", "MyCouponMainViewController"},
        {3, "LoginViewController", "BespeakMainViewController", "BespeakMainViewController"},
        {4, "HomeViewController", "", "HomeViewController"},
        {5, "SettingViewController", "", "SettingViewController"},
        {6, "HealthyGardenListViewController", "", "HealthyGardenListViewController"},
        {7, "LoginViewController", "ExpressDeliveryViewController", "ExpressDeliveryViewController"},
        {20, "RegisterViewController", "", "RegisterViewController"},
        {100, "PlumeraAskForViewController", "", "PlumeraAskForViewController"},
        {101, "PlumeraCenterViewController", "", "PlumeraCenterViewController"},
        {12, "HomeViewController", "", "HomeViewController"},
    };
    for (bool signedIn : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.no) + (signedIn ? " signed in" : " signed out"));
            HomeHost h;
            User::sharedInstance()->setIsLoggedIn(signedIn);
            // A non-zero start, so that the 0 expected after action 4 proves a reset.
            h.home().setTime(3);
            h.home().userBtnClick();
            h.driver.settle();
            ASSERT_TRUE(h.root->isUserCenterOpen());
            h.home().doActionFromUserCenterByNo(c.no);
            h.driver.settle();
            EXPECT_FALSE(h.root->isUserCenterOpen());
            EXPECT_EQ(h.top()->className(), signedIn ? c.signedIn : c.signedOut);
            // The cast is null for other screens, so these checks run just for the cases that stop
            // at the login. For -1 the flag must read "Y"; for -2, which has the same screen
            // waiting, it must be empty.
            if (auto login = std::dynamic_pointer_cast<LoginViewController>(h.top())) {
                EXPECT_EQ(classOfObject(*login), c.waiting);
                EXPECT_EQ(login->isHeadLogoClick(), c.no == -1 ? "Y" : "");
            }
            if (c.no == 4) {
                EXPECT_EQ(h.home().time(), 0);
            }
            if (c.no == 101) {
                auto centre = std::dynamic_pointer_cast<PlumeraCenterViewController>(h.top());
                ASSERT_TRUE(centre);
                EXPECT_NE(centre->urlString().find("point/point.ws?action=showPointMenu"), std::string::npos);
            }
        }
    }
}

// What a person taps in the drawer reaches the same actions.
TEST(UserCentreActions, DrawerRowsAndHeaderButtonsSendTheirNumbers) {
    struct Case {
        std::string tap; // row title or header button text
        std::string opens;
    };
    const std::vector<Case> cases = {
        {"机票订单", "LoginViewController"},
        {"立即登录", "LoginViewController"},
        {"快速注册", "RegisterViewController"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tap);
        HomeHost h;
        ASSERT_TRUE(h.driver.tap(h.driver.findById("homeUserButton"))) << h.driver.lastError();
        ASSERT_TRUE(h.driver.tap(c.tap)) << h.driver.lastError();
        EXPECT_EQ(h.top()->className(), c.opens);
        EXPECT_FALSE(h.root->isUserCenterOpen());
    }
    // The last rows lie below the fold: scrolled to, as a person would.
    HomeHost h;
    ASSERT_TRUE(h.driver.tap(h.driver.findById("homeUserButton")));
    auto table = h.root->userCenterViewController()->myTableView();
    // The row index is not the action number: row 7 below opens settings, which action 5 opens in
    // the table above.
    ASSERT_TRUE(h.driver.selectRow(table, 0, 6)) << h.driver.lastError();
    EXPECT_EQ(h.top()->className(), "HealthyGardenListViewController");
    // The drawer is opened from the home screen, so the pushed screen is popped, without
    // animation, before the second visit.
    h.nav().popToRoot(false);
    h.driver.settle();
    ASSERT_TRUE(h.driver.tap(h.driver.findById("homeUserButton")));
    ASSERT_TRUE(h.driver.selectRow(table, 0, 7)) << h.driver.lastError();
    EXPECT_EQ(h.top()->className(), "SettingViewController");
}

// A signed-in traveller taps the prompt in the drawer and lands on the screen that action 100
// opens.
TEST(UserCentreActions, LoyaltyPromptOpensTheApplicationForm) {
    HomeHost h;
    User::sharedInstance()->setIsLoggedIn(true);
    User::sharedInstance()->setLoginId("traveller");
    ASSERT_TRUE(h.driver.tap(h.driver.findById("homeUserButton")));
    ASSERT_TRUE(h.driver.tap("立即申请成为璞罗会员")) << h.driver.lastError();
    EXPECT_EQ(h.top()->className(), "PlumeraAskForViewController");
}

TEST(UserCentreActions, RegistrationByLanguage) {
    for (const std::string language : {"zh-Hans", "zh-Hant", "en", "ja"}) {
        SCOPED_TRACE(language);
        Options o;
        o.language = language;
        HomeHost h(o);
        h.home().doActionFromUserCenterByNo(20);
        h.driver.settle();
        // Only Simplified Chinese expects RegisterViewController; the other three languages share
        // the TW one.
        EXPECT_EQ(h.top()->className(), language == "zh-Hans" ? "RegisterViewController" : "TWRegisterViewController");
    }
}

// After a login started from the head button the home screen shows with the drawer open; after
// one started from a row the waiting screen is pushed.
TEST(UserCentreActions, AfterTheLoginTheHeadReturnsHomeAndARowOpensItsScreen) {
    {
        // As a person does: the drawer's head button, then the login screen with the account.
        Options o;
        // Declared before h, so it is destroyed after it and stays alive as long as the host whose
        // routes it serves; the hook fills it by reference.
        std::shared_ptr<hostsim::HostProtocol> protocol;
        o.beforeLoad = [&protocol](hostsim::FakeHost& host) {
            protocol = hostsim::installProtocol(host, httptest::testKeys());
            hostsim::installAccounts(host, httptest::testKeys());
        };
        HomeHost h(o);
        auto& d = h.driver;
        ASSERT_TRUE(d.tap(d.findById("homeUserButton"))) << d.lastError();
        ASSERT_TRUE(d.tap("立即登录")) << d.lastError();
        auto login = std::dynamic_pointer_cast<LoginViewController>(h.top());
        ASSERT_TRUE(login) << d.dump();
        const auto& account = hostsim::sampleAccounts().front();
        ASSERT_TRUE(d.clearText("手机号/电子邮箱")) << d.lastError();
        ASSERT_TRUE(d.type("手机号/电子邮箱", account.loginId)) << d.lastError();
        ASSERT_TRUE(d.type("登录密码", account.password)) << d.lastError();
        ASSERT_TRUE(d.tap(login->loginBtn())) << d.lastError();
        // The answer to the login may take several rounds, so the predicate settles the screen on
        // each poll and compares the top with home by pointer.
        ASSERT_TRUE(d.waitUntil([&] {
            d.settle();
            return h.top().get() == &h.home();
        })) << d.dump();
        EXPECT_TRUE(User::sharedInstance()->isLoggedIn());
        EXPECT_TRUE(h.root->isUserCenterOpen()) << "the head button's login comes back to the open drawer";
    }
    {
        HomeHost h;
        h.home().doActionFromUserCenterByNo(7);
        h.driver.settle();
        auto login = std::dynamic_pointer_cast<LoginViewController>(h.top());
        ASSERT_TRUE(login);
        EXPECT_EQ(login->title(), "登 录");
        // Takes the place of the login itself: the state is set by hand, then the callback gets
        // the object the login screen carried. The empty head-logo flag goes with a login begun
        // from a row, and the screen waiting for action 7 must then be pushed.
        User::sharedInstance()->setIsLoggedIn(true);
        User::sharedInstance()->setIsHeadLogoClick("");
        h.home().callbackLoginInSuccess(login->object());
        h.driver.settle();
        EXPECT_EQ(h.top()->className(), "ExpressDeliveryViewController");
    }
}

} // namespace
