// Requests a screen started are cancelled when it is closed by its back button, and the flight
// tab bar's requests when the user comes back from the tab bar: their handlers never run.
#include <condition_variable>
#include <mutex>

#include <gtest/gtest.h>

#include "classes/common/BaseEngine.h"
#include "classes/common/Url.h"
#include "classes/screens/MyNavigationViewController.h"
#include "hostsim/FakeHost.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/kit/OperationQueue.h"
#include "platform/ui/TabBarController.h"
#include "tests/support/TestDeployment.h"
#include "tests/support/ScreenHost.h"

namespace {

class RequestCancelTest : public ::testing::Test {
protected:
    void SetUp() override {
        testdeploy::install();
        fakeHost.start();
        Url::setAllRootsHost("127.0.0.1:" + std::to_string(fakeHost.port()));
    }
    void TearDown() override {
        {
            std::lock_guard lock(mutex);
            release = true;
        }
        cv.notify_all();
        net::kit::OperationQueue::resetShared();
        fakeHost.stop();
        Url::setAllRootsHost("");
    }
    // Every request to the path is held by the host until the test ends.
    void hold(const std::string& key) {
        fakeHost.route(key, [this](const hostsim::Request&) {
            std::unique_lock lock(mutex);
            ++arrived;
            foundation::RunLoop::main().wakeUp();
            cv.wait(lock, [this] { return release; });
            return hostsim::Reply::text(200, "{}");
        });
    }
    // Starts a request and counts what its handlers hear.
    void start(const std::string& path, std::optional<std::map<std::string, std::string>> params, bool eBusiness,
               int& heard) {
        BaseEngine::RequestDict d;
        d.URL = path;
        d.Params = std::move(params);
        d.ResponeseBlock = [&heard](const BaseEngine::OperationPtr&) { ++heard; };
        d.ErrorBlock = [&heard](const std::string&) { ++heard; };
        if (eBusiness)
            engine->requestWithParamsForeEBusiness(d);
        else
            engine->requestWithParams(d);
    }
    void waitForArrivals(int n) {
        ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] {
            std::lock_guard lock(mutex);
            return arrived >= n;
        }));
    }
    foundation::ScopedManualClock clock;
    lanyu::testing::ScreenHost host;
    hostsim::FakeHost fakeHost;
    std::shared_ptr<BaseEngine> engine = BaseEngine::initWithDefaultSetting();
    std::mutex mutex;
    std::condition_variable cv;
    int arrived = 0;
    bool release = false;
};

TEST_F(RequestCancelTest, BackCancelsTheScreensRegisteredRequestsOnly) {
    hold("tovane3g/held");
    hold("tovane3g/kept");
    auto screen = std::make_shared<MyNavigationViewController>();
    host.nav->push(screen, false);
    host.driver.settle();

    int registered = 0, otherFields = 0, unregistered = 0;
    start("tovane3g/held", std::map<std::string, std::string>{{"orderNo", "A1"}}, false, registered);
    start("tovane3g/held", std::map<std::string, std::string>{{"orderNo", "B2"}}, false, otherFields);
    start("tovane3g/kept", std::nullopt, false, unregistered);
    screen->addCancalHttpArrWithURLString("tovane3g/held", std::map<std::string, std::string>{{"orderNo", "A1"}});
    ASSERT_EQ(screen->cancalHttpArr().size(), 1u);
    EXPECT_EQ(screen->cancalHttpArr()[0]["URLString"], "tovane3g/held");
    waitForArrivals(3);

    ASSERT_TRUE(host.driver.back());
    EXPECT_EQ(BaseEngine::cancelOperationsContainingURLString("tovane3g/held", {{"orderNo", "A1"}}), 0u)
        << "already cancelled by the back button";
    EXPECT_EQ(BaseEngine::cancelOperationsContainingURLString("tovane3g/held", {{"orderNo", "B2"}}), 1u);
    EXPECT_EQ(BaseEngine::cancelOperationsContainingURLString("tovane3g/kept", {}), 1u);
    host.driver.runUntilIdle();
    EXPECT_EQ(registered, 0);
}

TEST_F(RequestCancelTest, ComingBackFromTheFlightTabsCancelsTheirRequests) {
    const std::string query = "tovane3g/remote/wr/flightQueryService.wr?action=queryFlights";
    const std::string special = "ZOzedevidIruvurir/m/searchFlightsSPRemote/searchFlightsSP";
    hold(query);
    hold(special);
    hold("tovane3g/kept");
    auto screen = std::make_shared<MyNavigationViewController>();
    host.nav->push(screen, false);
    int heard = 0;
    start(query, std::nullopt, false, heard);
    start(special, std::nullopt, true, heard);
    start("tovane3g/kept", std::nullopt, false, heard);
    waitForArrivals(3);

    screen->cancelHttpForTabBarView(); // the top screen is no tab bar: nothing
    EXPECT_EQ(BaseEngine::cancelOperationsContainingURLString("no/such/path", {}), 0u);

    auto tabs = std::make_shared<ui::TabBarController>();
    tabs->setViewControllers({std::make_shared<ui::ViewController>()});
    host.nav->push(tabs, false);
    host.driver.settle();
    screen->cancelHttpForTabBarView();
    EXPECT_EQ(BaseEngine::cancelOperationsContainingURLString(query, {}), 0u);
    EXPECT_EQ(BaseEngine::cancelOperationsContainingURLString(special, {}), 0u) << "special fares included";
    EXPECT_EQ(BaseEngine::cancelOperationsContainingURLString("tovane3g/kept", {}), 1u);
    host.driver.runUntilIdle();
    EXPECT_EQ(heard, 0);
}

} // namespace
