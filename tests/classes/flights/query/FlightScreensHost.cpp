/*
 * Runs the flight query screen on a simulated device by tapping, typing and scrolling as a
 * traveller would, while a fake host answers its requests. SetUp fixes the clock, the language and
 * the host's data before the device exists, and openQuery then creates the screens that the search
 * and city helpers act on, so it comes before them. The helpers share one driver, one navigation
 * stack and the app's shared objects, and those that cause loading wait for the loading overlay to
 * fade before they read the stack. TearDown takes the screens down before the shared objects they
 * use.
 */
#include "tests/classes/flights/query/FlightScreensHost.h"

#include "classes/refdata/pickers/CitySelectViewController.h"
#include "classes/account/LoginViewController.h"
#include "classes/common/DeviceCalendar.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/StringUtil.h"
#include "classes/common/controls/WaitHUD.h"
#include "classes/flights/booking/OrderInfo.h"
#include "classes/flights/search/FlightSearchDataCenter.h"
#include "classes/refdata/route/AirlinesPicker.h"
#include "classes/shell/home/FlightTabBar.h"
#include "hostsim/sample/Accounts.h"
#include "hostsim/sample/RouteNetwork.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/SharedState.h"

namespace flightscreens {

void FlightScreens::SetUp() {
    HostTest::SetUp();
    httptest::setSampleMorning(clock);
    InternationalUtil::setUserlanguage("zh-Hans");
    hostsim::installRouteNetwork(host);
    hostsim::installAccounts(host, httptest::testKeys());
    fs = hostsim::installFlightSearch(host, httptest::testKeys());
    // Shared objects outlive a single test, so they are dropped before the device exists.
    // Otherwise the first screen could start from the calendar, cities or order of an earlier
    // test.
    lanyu::testing::dropShared<FlightSearchDataCenter>();
    lanyu::testing::dropShared<AirlinesPicker>();
    lanyu::testing::dropShared<OrderInfo>();
    app = std::make_unique<lanyu::testing::ScreenHost>();
}

// The device goes first, then the references this fixture holds to its controllers, and only then
// the shared objects, so that screens being destroyed do not meet a dropped data centre or picker.
// The base class comes last because the host belongs to it.
void FlightScreens::TearDown() {
    fs->releaseAll();
    app.reset();
    query.reset();
    tabs.reset();
    lanyu::testing::dropShared<FlightSearchDataCenter>();
    lanyu::testing::dropShared<AirlinesPicker>();
    HostTest::TearDown();
}

// The jump parameters count only when jumpMode is true; otherwise the argument is ignored. They
// are set before the tab bar is created and pushed, so the query screen already has them when it
// loads.
std::shared_ptr<FlightQueryViewController> FlightScreens::openQuery(bool jumpMode, nlohmann::json jump) {
    query = std::make_shared<FlightQueryViewController>();
    if (jumpMode) {
        query->setIsJumpMode(true);
        query->setJumpParamDict(std::move(jump));
    }
    tabs = FlightTabBar::create(query, nullptr);
    app->nav->push(tabs, false);
    app->driver.settle();
    // A hidden overlay alone would also be true before loading has begun, so the calendar must be
    // loaded as well.
    waitFor([&] { return !loadingShown() && query->isCalendarLoaded(); });
    app->driver.runUntilIdle();
    return query;
}

std::string FlightScreens::day(int n) const {
    return StringUtil::addDateByStr(StringUtil::formatterDateToString(DeviceCalendar::now(), "yyyy-MM-dd"), n);
}

// Builds a result with just these two routes and hands it to the data centre. Each record is
// stored under its own flightAirlines text, so key and record agree. With from equal to to, both
// keys are the same and the back fares replace the go fares.
void FlightScreens::holdCalendar(const std::string& from, const std::string& to, nlohmann::json go,
                                 nlohmann::json back) {
    FlightCalendarResult held;
    FlightCalendarDto out, in;
    out.flightAirlines = FlightCalendarResult::routeKey(from, to);
    out.dateArray = std::move(go);
    in.flightAirlines = FlightCalendarResult::routeKey(to, from);
    in.dateArray = std::move(back);
    held.flightCalendarMap[out.flightAirlines] = out;
    held.flightCalendarMap[in.flightAirlines] = in;
    FlightSearchDataCenter::sharedInstance()->setFlightCalendarResult(held);
}

std::string FlightScreens::takeAlert() {
    // Every caller expects an alert, which may follow a reply from the host: it is waited for,
    // the bound only guarding a hang.
    EXPECT_TRUE(app->driver.waitUntil([] { return ui::Application::shared().visibleAlert() != nullptr; }, 60))
        << app->driver.dump();
    auto alert = ui::Application::shared().visibleAlert();
    // A failed EXPECT does not stop the function, so a missing alert still gets here and must not
    // be dereferenced.
    if (!alert) return "";
    // The text is copied before the tap, which answers the alert.
    const std::string text = alert->message();
    app->driver.tapAlertButton(0);
    return text;
}

// This is no plain getter: it runs pending work and settles the screen before it reads the
// overlay, so polling it is what moves the app forward.
bool FlightScreens::loadingShown() {
    app->driver.runUntilIdle();
    app->driver.settle();
    return WaitHUD::shared()->alpha() > 0;
}

// The depth tells a new results screen from one that was already on top, as when a second leg is
// searched from the first. The size test also comes before back(), which needs a stack that is not
// empty. The result is null if the top screen is of another type.
std::shared_ptr<FlightDisplayViewController> FlightScreens::waitForResults(std::size_t depth) {
    waitFor([&] {
        return app->nav->viewControllers().size() >= depth &&
               std::dynamic_pointer_cast<FlightDisplayViewController>(app->nav->viewControllers().back()) && !loadingShown();
    });
    app->driver.settle();
    return std::dynamic_pointer_cast<FlightDisplayViewController>(app->nav->viewControllers().back());
}

std::shared_ptr<FlightDisplayViewController> FlightScreens::searchFromForm() {
    // The depth is taken before the tap, since the tap may already push. From a stack of 1 the
    // wait is for 2 screens.
    const auto depth = app->nav->viewControllers().size() + 1;
    EXPECT_TRUE(app->driver.tap(query->searchButton())) << app->driver.lastError();
    return waitForResults(depth);
}

// Side 1 is the departure city and any other value the arrival city. A failed ASSERT leaves only
// this helper, so the calling test carries on after it.
void FlightScreens::selectCity(const std::string& code, int side) {
    auto city = AirlinesPicker::initSingletonInstance()->airlines()->getCityInfoByThreeCode(code);
    ASSERT_TRUE(city) << code;
    // As the traveller does: the city control opens the picker; the name typed in its search
    // field lists the city (arrivals have no search field: the list is scrolled to it), and a
    // tap on it chooses it.
    auto& d = app->driver;
    ASSERT_TRUE(d.tap(side == 1 ? query->fromCityButton() : query->toCityButton())) << d.lastError();
    d.settle();
    auto picker = std::dynamic_pointer_cast<CitySelectViewController>(top());
    ASSERT_TRUE(picker) << d.dump();
    if (auto search = d.find(side == 1 ? "从哪儿出发？" : "到哪儿去呢？")) {
        ASSERT_TRUE(d.type(search, city->name)) << d.lastError() << d.dump();
        d.settle();
    }
    // A row can be tapped only once it is in view, so it is tried before each scroll, for at most
    // 40 scrolls of 200, or 8000 in total. If it never turns up, the picker is still on top and
    // the last check fails.
    for (int stroke = 0; stroke < 40 && !d.selectRow(city->description()); ++stroke)
        ASSERT_TRUE(d.scroll(picker->cityTableView(), 200)) << d.lastError();
    d.settle();
    d.runUntilIdle();
    ASSERT_EQ(top(), query) << d.dump();
}

// The cell's date is written with padded zeros so that it compares as text: year 2027, month 1,
// day 5 gives "2027-01-05". That takes 10 characters and a terminator, which fit in the 16.
std::shared_ptr<ZQCalendarGridView> FlightScreens::calendarDay(const std::string& ymd) {
    for (auto& v : app->driver.findAllByClass("ZQCalendarGridView")) {
        auto c = std::static_pointer_cast<ZQCalendarGridView>(v);
        const auto& d = *c->calDay();
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.getYear(), d.getMonth(), d.getDay());
        if (ymd == text) return c;
    }
    return nullptr;
}

// Needs the login screen on top and returns right after the tap, without waiting for the host's
// answer; the caller has to wait for that.
void FlightScreens::login() {
    auto login = std::dynamic_pointer_cast<LoginViewController>(top());
    ASSERT_TRUE(login);
    const auto& account = hostsim::sampleAccounts().front();
    auto& d = app->driver;
    // The account field may already hold a name, so it is emptied before typing.
    ASSERT_TRUE(d.clearText("手机号/电子邮箱")) << d.lastError();
    ASSERT_TRUE(d.type("手机号/电子邮箱", account.loginId)) << d.lastError();
    ASSERT_TRUE(d.type("登录密码", account.password)) << d.lastError();
    ASSERT_TRUE(d.tap(login->loginBtn())) << d.lastError();
}

} // namespace flightscreens
