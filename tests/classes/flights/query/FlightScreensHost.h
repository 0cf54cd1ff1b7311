#pragma once
// The flight tab bar with its query screen on a device, against the fake host with the sample
// route network, flight search and accounts; the device clock set to the host's today, 09:00.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "classes/flights/search/FlightDisplayViewController.h"
#include "classes/flights/search/FlightQueryViewController.h"
#include "classes/refdata/calendar/ZQCalendarGridView.h"
#include "hostsim/protocol/FlightSearchRoutes.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/TabBarController.h"
#include "tests/support/HttpTestSupport.h"
#include "tests/support/ScreenHost.h"

namespace flightscreens {

class FlightScreens : public httptest::HostTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Pushes the flight tab bar and waits until the form is filled (or the load has failed).
    std::shared_ptr<FlightQueryViewController> openQuery(bool jumpMode = false, nlohmann::json jump = nullptr);
    // "yyyy-MM-dd" of today plus n days on the device.
    std::string day(int n) const;
    // The route's fares on both directions held by the data centre (no host question).
    void holdCalendar(const std::string& from, const std::string& to, nlohmann::json go, nlohmann::json back);
    // The visible alert's message ("" when none); the alert is answered.
    std::string takeAlert();
    bool loadingShown();
    std::shared_ptr<ui::ViewController> top() { return app->driver.topViewController(); }
    std::shared_ptr<FlightDisplayViewController> waitForResults(std::size_t depth);
    // Searches one way from the query screen and waits for the results.
    std::shared_ptr<FlightDisplayViewController> searchFromForm();
    void selectCity(const std::string& code, int side);
    // The date picker's cell of that "yyyy-MM-dd" day, as shown (nothing when not shown).
    std::shared_ptr<ZQCalendarGridView> calendarDay(const std::string& ymd);
    void login();

    foundation::ScopedManualClock clock;
    std::unique_ptr<lanyu::testing::ScreenHost> app;
    std::shared_ptr<hostsim::FlightSearchHost> fs;
    std::shared_ptr<FlightQueryViewController> query;
    std::shared_ptr<ui::TabBarController> tabs;
};

} // namespace flightscreens
