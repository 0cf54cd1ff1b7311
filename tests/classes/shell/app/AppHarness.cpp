/*
 * Launches a delegate on a local fake host and clears what a launch leaves in shared objects. The
 * constructor sets the service roots, launch() hands the delegate to the application, and
 * finishStartup() waits for the background loading; hooks around each test reset the singletons
 * and the SDK records.
 */
#include "tests/classes/shell/app/AppHarness.h"

#include <gtest/gtest.h>

#include "classes/common/CacheUtil.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Url.h"
#include "classes/common/monitor/MonitorCenter.h"
#include "classes/flights/search/FlightSearchDataCenter.h"
#include "classes/refdata/location/LocationNetwork.h"
#include "classes/refdata/route/AirlinesPicker.h"
#include "classes/shell/AppDelegate.h"
#include "platform/device/LocationSimulator.h"
#include "platform/foundation/Dispatch.h"
#include "platform/sdk/AnalyticsStartup.h"
#include "platform/sdk/PushService.h"
#include "platform/sdk/QQ.h"
#include "platform/sdk/Speech.h"
#include "platform/sdk/WeChat.h"
#include "platform/sdk/Weibo.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "tests/support/MonitorTestSupport.h"
#include "tests/support/TestHooks.h"
#include "tests/support/SharedState.h"

namespace apptest {
namespace {
// Runs both before and after a test, so that a test starts from empty records whatever ran earlier
// in the process.
void resetOutside() {
    sdk::PushService::reset();
    sdk::AnalyticsStartup::reset();
    sdk::QQ::reset();
    sdk::Speech::reset();
    sdk::WeChat::reset();
    sdk::Weibo::reset();
    device::LocationSimulator::reset();
    lanyu::testing::dropShared<FlightSearchDataCenter>();
}

// The value is not the point: its initialiser registers the hooks once, during static
// initialisation, before tests run.
const bool registered = [] {
    lanyu::testing::addHook(lanyu::testing::HookTime::BeforeTest, resetOutside);
    lanyu::testing::addHook(lanyu::testing::HookTime::AfterTest, [] {
        ui::Application::tearDown(); // the delegate goes before the singletons it used
        lanyu::testing::dropShared<LocationNetwork>();
        MonitorCenter::reset();
        lanyu::testing::dropShared<AirlinesPicker>();
        InternationalUtil::reset();
        CacheUtil::clearData();
        Url::setAllRootsHost("");
        resetOutside();
    });
    return true;
}();
} // namespace

AppHarness::AppHarness() {
    host.start();
    // Has to precede a launch, because the start-up steps already send requests.
    Url::setAllRootsHost("127.0.0.1:" + std::to_string(host.port()));
}

// The body runs while the clock, host and driver still exist, so pending steps finish before those
// go.
AppHarness::~AppHarness() { finishStartup(); }

std::shared_ptr<AppDelegate> AppHarness::launch(const nlohmann::json& options, std::shared_ptr<AppDelegate> delegate) {
    if (!delegate) delegate = std::make_shared<AppDelegate>();
    auto& app = ui::Application::shared();
    app.setDelegate(delegate);
    app.launch(options);
    driver.settle();
    return delegate;
}

void AppHarness::finishStartup() {
    // Runs the main loop for up to 10 seconds until the global queues are empty. The log writes
    // come second, as the loading causes them.
    foundation::RunLoop::main().runUntil([] { return foundation::Dispatch::globalPending() == 0; }, 10.0);
    monitortest::waitForReports();
}

std::string AppHarness::alertTitle() const {
    auto a = ui::Application::shared().visibleAlert();
    return a ? a->title() : "";
}
std::string AppHarness::alertMessage() const {
    auto a = ui::Application::shared().visibleAlert();
    return a ? a->message() : "";
}
// Gives -1 when no alert is visible.
int AppHarness::alertTag() const {
    auto a = ui::Application::shared().visibleAlert();
    return a ? a->tag() : -1;
}

} // namespace apptest
