#pragma once
// A device for the special-fare tests: a navigation stack on a manual clock set to the host's
// today, 09:00 in Shanghai, against a fake host with the flight search, booking, accounts and
// special-fare routes, all handing out one key pair.
#include <memory>
#include <string>

#include "classes/flights/special/SpecialViewController.h"
#include "hostsim/protocol/BookingRoutes.h"
#include "hostsim/protocol/FlightSearchRoutes.h"
#include "hostsim/protocol/SpecialFareRoutes.h"
#include "hostsim/sample/SampleOrders.h"
#include "platform/foundation/Clock.h"
#include "tests/support/HttpTestSupport.h"
#include "tests/support/ScreenHost.h"

namespace specialtest {

class SpecialFares : public httptest::HostTest {
protected:
    void SetUp() override;
    void TearDown() override;

    ui::testing::Driver& d() { return app->driver; }
    std::shared_ptr<ui::ViewController> top() { return d().topViewController(); }
    // Pushes the special-fare home as the home screen does, and waits for its destinations.
    std::shared_ptr<SpecialViewController> openHome();
    void waitIdle();
    // The message of the alert on screen, answered ("" when none shows).
    std::string takeAlert();
    // Signs the sample traveller in on the login screen on top.
    void login();
    template <class T>
    std::shared_ptr<T> topAs() {
        return std::dynamic_pointer_cast<T>(top());
    }

    foundation::ScopedManualClock clock;
    std::unique_ptr<lanyu::testing::ScreenHost> app;
    hostsim::OrderStore orders;
    std::shared_ptr<hostsim::FlightSearchHost> fs;
    std::shared_ptr<hostsim::BookingHost> bh;
    std::shared_ptr<hostsim::SpecialFareHost> sh;
};

} // namespace specialtest
