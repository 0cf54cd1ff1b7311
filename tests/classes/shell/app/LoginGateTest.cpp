/*
 * Checks that screens needing an account open directly for a signed-in user and otherwise go
 * through the login screen. A table of operations feeds the first two tests: signed in, the target
 * is pushed at once; signed out, a login screen is pushed that holds the target and a delegate to
 * call back. The last test logs in against a local fake host and follows the whole path, from the
 * login button through the delegate's callback to the target on top of the stack. Opener serves as
 * both the root screen and that delegate.
 */
#include <gtest/gtest.h>

#include <any>
#include <functional>

#include "classes/account/LoginViewController.h"
#include "classes/account/User.h"
#include "classes/common/Url.h"
#include "classes/flights/orders/AirOrderListViewController.h"
#include "classes/shell/ControllerUtil.h"
#include "classes/screens/MyNavigationViewController.h"
#include "hostsim/FakeHost.h"
#include "hostsim/protocol/HostCipher.h"
#include "hostsim/sample/Accounts.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/TestDeployment.h"
#include "tests/support/ScreenHost.h"

namespace {

// A screen that opens gated screens and takes the login screen's call back.
class Opener : public MyNavigationViewController, public LoginViewCallbackDelegate {
public:
    std::string className() const override { return "Opener"; }
    void callbackLoginInSuccess(const std::any& object) override {
        // Counted before the object is examined, so a callback with an unexpected object still
        // shows up in calls.
        ++calls;
        onMain = foundation::RunLoop::isMainThread();
        // The pointer form of any_cast gives null on a type mismatch instead of throwing. The
        // match is exact: a shared_ptr to a derived controller would not be accepted.
        if (auto target = std::any_cast<std::shared_ptr<ui::ViewController>>(&object))
            navigationController()->push(*target, true);
    }
    int calls = 0;
    bool onMain = false;
};

// Two titles are kept because some screens set theirs on loading: hotel orders has an empty title
// while it waits behind the login and 酒店订单 once shown.
struct Operation {
    const char* name;
    std::function<void(const ControllerUtil::Caller&)> open;
    const char* target;
    const char* title; // given by the opener, before any login
    bool headMark;
    const char* shownTitle; // once the screen has loaded
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. Fare watch needs a lambda because its function takes two more arguments than open
// passes.
const std::vector<Operation>& operations() {
    static const std::vector<Operation> ops{
        {"account by head", ControllerUtil::toMyAcountController, "MyAcountViewController", "", true, "我的帐户"},
        {"account", ControllerUtil::toMyAcountControllerReturnMA, "MyAcountViewController", "", false, "我的帐户"},
        {"air orders", ControllerUtil::toOrderListController, "AirOrderListViewController", "订单列表", false, "订单列表"},
        {"hotel orders", ControllerUtil::toHotelOrderListController, "HotelOrderListViewController", "", false, "酒店订单"},
        {"coupons", ControllerUtil::toMyCouponListController, "MyCouponMainViewController", "我的优惠券", false, "我的优惠券"},
        {"fare watch",
         [](const ControllerUtil::Caller& c) { ControllerUtil::toMybookListController(c, "PEK", "SHA"); },
         "BespeakMainViewController", "预约机票", false, "预约机票"},
    };
    return ops;
}

class LoginGateTest : public ::testing::Test {
protected:
    foundation::ScopedManualClock clock;
    // Declared ahead of the host, whose initializer uses it as the root screen. Members are
    // initialized in declaration order, so swapping the two would hand over an empty pointer.
    std::shared_ptr<Opener> opener = std::make_shared<Opener>();
    lanyu::testing::ScreenHost host{opener};
};

TEST_F(LoginGateTest, SignedInEveryOperationPushesItsTargetAtOnce) {
    User::sharedInstance()->setIsLoggedIn(true);
    for (const auto& op : operations()) {
        SCOPED_TRACE(op.name);
        op.open(opener);
        host.driver.settle();
        auto top = host.nav->topViewController();
        ASSERT_TRUE(top);
        EXPECT_EQ(top->className(), op.target);
        EXPECT_EQ(top->title(), op.shownTitle);
        // The cast gives null for the other targets, so the refresh flag is checked for air orders
        // alone.
        if (auto list = std::dynamic_pointer_cast<AirOrderListViewController>(top)) {
            EXPECT_FALSE(list->ifRefresh());
        }
        // Back to the opener without animation, so the next operation starts from the same stack.
        host.nav->popToRoot(false);
        host.driver.settle();
    }
}

TEST_F(LoginGateTest, SignedOutTheLoginScreenCarriesTheTargetAndTheCaller) {
    for (const auto& op : operations()) {
        SCOPED_TRACE(op.name);
        op.open(opener);
        host.driver.settle();
        auto login = std::dynamic_pointer_cast<LoginViewController>(host.nav->topViewController());
        ASSERT_TRUE(login);
        // The two screens are the opener at the root and the login screen above it.
        EXPECT_EQ(host.nav->viewControllers().size(), 2u) << "the target waits inside the login screen";
        // The cast selects the delegate base of Opener, whose address can differ from that of the
        // object as a whole.
        EXPECT_EQ(login->loginViewCallbackDelegate().get(), static_cast<LoginViewCallbackDelegate*>(opener.get()));
        auto target = std::any_cast<std::shared_ptr<ui::ViewController>>(&login->object());
        // Tests two things: that the object holds exactly this pointer type, and that the pointer
        // is not null.
        ASSERT_TRUE(target && *target);
        EXPECT_EQ((*target)->className(), op.target);
        EXPECT_EQ((*target)->title(), op.title) << "titled before the login test";
        EXPECT_EQ(login->isHeadLogoClick(), op.headMark ? "Y" : "");
        host.nav->popToRoot(false);
        host.driver.settle();
    }
}

TEST_F(LoginGateTest, AfterASuccessfulLoginTheCallerOpensTheTargetOnTheMainThread) {
    hostsim::FakeHost fake;
    fake.start();
    hostsim::installAccounts(fake, {testdeploy::kFieldKey, testdeploy::kMessageKey, testdeploy::kInitVector});
    // The port is read from the running fake host, so this has to follow start and come before the
    // login sends its request.
    Url::setAllRootsHost("127.0.0.1:" + std::to_string(fake.port()));
    const auto& account = hostsim::sampleAccounts().front();

    ControllerUtil::toOrderListController(opener);
    host.driver.settle();
    ASSERT_TRUE(host.driver.type("手机号/电子邮箱", account.loginId)) << host.driver.lastError();
    ASSERT_TRUE(host.driver.type("登录密码", account.password)) << host.driver.lastError();
    std::shared_ptr<ui::View> loginButton; // the button, not the bar's title of the same text
    for (auto& v : host.driver.findAllByClass("Button"))
        if (v->visibleText() == "登 录") loginButton = v;
    // The null test comes first, so a missing button fails the assertion without being passed to
    // tap.
    ASSERT_TRUE(loginButton && host.driver.tap(loginButton)) << host.driver.lastError();
    // The login goes through the fake host, so the test waits for the callback to be counted
    // before it looks at the stack.
    EXPECT_TRUE(host.driver.waitUntil([&] { return opener->calls == 1; })) << host.driver.dump();
    // The callback pushes the target with animation, which has to finish before the top screen is
    // read.
    host.driver.settle();
    EXPECT_TRUE(opener->onMain);
    EXPECT_TRUE(User::sharedInstance()->isLoggedIn());
    auto list = std::dynamic_pointer_cast<AirOrderListViewController>(host.nav->topViewController());
    ASSERT_TRUE(list) << host.driver.dump();
    EXPECT_FALSE(list->ifRefresh());
    Url::setAllRootsHost("");
}

} // namespace
