/*
 * Builds and takes down the device and fake host that the special-fare tests run on, and holds the
 * steps those tests share: opening the home, answering an alert, signing in. Setup installs the
 * host's routes first and creates the screens last; teardown calls the hosts' releases, then drops
 * the screens and the shared objects. The steps work on whatever screen is on top and report
 * trouble as test failures.
 */
#include "tests/classes/flights/special/SpecialFaresHost.h"

#include "classes/account/LoginViewController.h"
#include "classes/common/InternationalUtil.h"
#include "classes/flights/booking/OrderInfo.h"
#include "classes/flights/search/FlightSearchDataCenter.h"
#include "classes/refdata/route/AirlinesPicker.h"
#include "hostsim/sample/Accounts.h"
#include "hostsim/sample/RouteNetwork.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/SharedState.h"

namespace specialtest {

void SpecialFares::SetUp() {
    HostTest::SetUp();
    httptest::setSampleMorning(clock);
    InternationalUtil::setUserlanguage("zh-Hans");
    hostsim::installRouteNetwork(host);
    hostsim::installAccounts(host, httptest::testKeys());
    fs = hostsim::installFlightSearch(host, httptest::testKeys());
    // fs comes first because the booking and special-fare routes are installed with its key pair.
    bh = hostsim::installBooking(host, httptest::testKeys(), fs->pair(), orders);
    sh = hostsim::installSpecialFares(host, httptest::testKeys(), fs->pair());
    // Shared objects left by an earlier test are dropped before the screens are built, so that a
    // test doesn't start with their data.
    lanyu::testing::dropShared<FlightSearchDataCenter>();
    lanyu::testing::dropShared<AirlinesPicker>();
    lanyu::testing::dropShared<OrderInfo>();
    app = std::make_unique<lanyu::testing::ScreenHost>();
}

void SpecialFares::TearDown() {
    fs->releaseAll();
    for (const char* range : {"7", "14", "21", "28", "89"}) sh->releaseSpan(range);
    app.reset();
    lanyu::testing::dropShared<FlightSearchDataCenter>();
    lanyu::testing::dropShared<AirlinesPicker>();
    lanyu::testing::dropShared<OrderInfo>();
    HostTest::TearDown();
}

// A failed assertion here ends only this function; the calling test runs on.
void SpecialFares::waitIdle() { ASSERT_TRUE(lanyu::testing::waitUntilIdle(d())) << d().dump(); }

std::shared_ptr<SpecialViewController> SpecialFares::openHome() {
    auto home = std::make_shared<SpecialViewController>();
    home->setIsHomeViewPush(true);
    app->nav->push(home, true);
    waitIdle();
    d().runUntilIdle();
    return home;
}

std::string SpecialFares::takeAlert() {
    d().runUntilIdle();
    auto alert = ui::Application::shared().visibleAlert();
    if (!alert) return "";
    // The text is read before the button is tapped, since the tap answers the alert.
    const std::string text = alert->message();
    EXPECT_TRUE(d().tapAlertButton(0)) << d().lastError();
    d().settle();
    return text;
}

void SpecialFares::login() {
    auto screen = topAs<LoginViewController>();
    ASSERT_TRUE(screen) << d().dump();
    const auto& account = hostsim::sampleAccounts().front();
    // Cleared first so that an account already filled in doesn't mix with the typed one.
    ASSERT_TRUE(d().clearText("手机号/电子邮箱")) << d().lastError();
    ASSERT_TRUE(d().type("手机号/电子邮箱", account.loginId)) << d().lastError();
    ASSERT_TRUE(d().type("登录密码", account.password)) << d().lastError();
    ASSERT_TRUE(d().tap(screen->loginBtn())) << d().lastError();
}

} // namespace specialtest
