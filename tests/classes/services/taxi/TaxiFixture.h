#pragma once
// A signed-in traveller on a device with a manual clock, at a position in Beijing, against a
// fake host with the route network's geocoding and the taxi routes (the sample bookings of the
// traveller), the taxi state fresh.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "classes/account/User.h"
#include "classes/common/InternationalUtil.h"
#include "classes/refdata/location/LocationManage.h"
#include "classes/refdata/location/LocationNetwork.h"
#include "classes/services/taxi/BookTaxiModel.h"
#include "hostsim/protocol/TaxiRoutes.h"
#include "hostsim/sample/RouteNetwork.h"
#include "platform/device/LocationSimulator.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/HttpTestSupport.h"
#include "tests/support/ScreenHost.h"
#include "tests/support/SharedState.h"

namespace taxitest {

inline constexpr const char* kUser = "U1001";
inline constexpr double kLatitude = 39.9087, kLongitude = 116.3975;

class TaxiFixture : public httptest::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        InternationalUtil::setUserlanguage("zh-Hans");
        hostsim::installRouteNetwork(host);
        taxi = hostsim::installTaxi(host);
        lanyu::testing::dropShared<BookTaxiModel>();
        lanyu::testing::dropShared<LocationManage>();
        lanyu::testing::dropShared<LocationNetwork>();
        device::LocationSimulator::reset();
        device::LocationSimulator::setCoordinate(kLatitude, kLongitude);
        auto user = User::sharedInstance();
        user->setUserId(kUser);
        user->setRealName("张晓岚");
        user->setIsLoggedIn(true);
        app = std::make_unique<lanyu::testing::ScreenHost>();
        d().settle();
    }
    void TearDown() override {
        app.reset();
        lanyu::testing::dropShared<BookTaxiModel>();
        lanyu::testing::dropShared<LocationNetwork>();
        device::LocationSimulator::reset();
        HostTest::TearDown();
    }
    ui::testing::Driver& d() { return app->driver; }
    std::shared_ptr<ui::ViewController> top() { return app->nav->topViewController(); }
    void idle() { ASSERT_TRUE(lanyu::testing::waitUntilIdle(d())) << d().dump(); }
    // The alert's message once one shows, answered with its first button ("" when none came).
    std::string takeAlert(double wait = 5) {
        d().waitUntil([] { return ui::Application::shared().visibleAlert() != nullptr; }, wait);
        return lanyu::testing::answerAlert(d());
    }
    template <class T>
    std::shared_ptr<T> push(std::shared_ptr<T> screen) {
        app->nav->push(screen, false);
        d().settle();
        return screen;
    }
    std::shared_ptr<BookTaxiModel> model() { return BookTaxiModel::shareInstance(); }

    foundation::ScopedManualClock clock;
    std::shared_ptr<hostsim::TaxiHost> taxi;
    std::unique_ptr<lanyu::testing::ScreenHost> app;
};

} // namespace taxitest
