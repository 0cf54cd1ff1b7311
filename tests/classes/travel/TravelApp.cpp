/*
 * Builds and tears down the travel order list on a simulated screen with a settable clock, and
 * gives tests shortcuts to stored rows, toasts and alerts. The constructor fixes time zone,
 * language, screen height and clock before open() creates the screen; the destructor settles,
 * releases the app and then resets the shared state.
 */
#include "tests/classes/travel/TravelApp.h"

#include "classes/common/InternationalUtil.h"
#include "classes/common/StringUtil.h"
#include "classes/travel/TRSQLiteService.h"
#include "platform/device/AudioPlayer.h"
#include "platform/foundation/Locale.h"
#include "platform/testing/Driver.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toast.h"

namespace traveltest {

// The text must match the pattern, because the result is dereferenced without a check.
foundation::WallTime at(const std::string& text) { return *StringUtil::formatterStringToDate(text, "yyyy-MM-dd HH:mm"); }

std::string local(foundation::WallTime t) { return StringUtil::formatterDateToString(t, "yyyy-MM-dd HH:mm"); }

TravelApp::TravelApp(const std::string& start, double screenHeight) {
    // Set before at(start), whose text names no zone.
    foundation::Locale::setTimeZoneId("Asia/Shanghai");
    InternationalUtil::setUserlanguage("zh-Hans");
    ui::Screen::setHeight(screenHeight);
    clock.setWallNow(at(start));
    open();
}

// The old host goes before the new list is made; the clock is left as it is.
void TravelApp::open() {
    app.reset();
    home = std::make_shared<TROrderListViewController>();
    app = std::make_unique<lanyu::testing::ScreenHost>(home);
    app->driver.settle();
}

TravelApp::~TravelApp() {
    app->driver.settle();
    app.reset();
    home.reset();
    lanyu::testing::resetScreens();
    device::AudioPlayer::tearDown();
    ui::Screen::reset();
    foundation::Locale::setTimeZoneId("");
}

std::shared_ptr<ui::ViewController> TravelApp::top() const { return app->nav->topViewController(); }

int TravelApp::storedThings() { return static_cast<int>(TRSQLiteService::inquireTable(2).things.size()); }

int TravelApp::storedTasks() { return static_cast<int>(TRSQLiteService::inquireTable(1).tasks.size()); }

std::vector<std::string> TravelApp::toasts() const { return ui::Toast::visible(); }

// Returns the message, copied before the tap, or an empty string when no alert is up.
std::string TravelApp::dismissAlert() {
    auto& d = app->driver;
    d.settle();
    auto alert = ui::Application::shared().visibleAlert();
    if (!alert) return "";
    const std::string message = alert->message();
    d.tapAlertButton(0);
    d.settle();
    return message;
}

std::shared_ptr<TRTravelTaskViewController> openList(TravelApp& t, const std::string& name) {
    auto& d = t.app->driver;
    if (!d.tap(name)) return nullptr;
    d.settle();
    auto list = t.topAs<TRTravelTaskViewController>();
    // A hint shown on opening is closed, so callers start from the bare list.
    if (list && list->bShowHintView()) d.tap(d.findById("closeHint"));
    return list;
}

} // namespace traveltest
