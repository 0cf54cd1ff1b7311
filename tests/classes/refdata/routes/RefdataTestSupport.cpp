/*
 * Builds route replies as JSON text, runs a fake host for tests that go through the network, and
 * puts shared state back before a test starts. ReplyBuilder gathers cities and flights through
 * chained calls, and body() turns them into the array the route parser reads. HostTest points the
 * Url roots at the fake host's port, and its offMain pairs a background call with a turning main
 * loop. The hook at the end is registered during static initialization, so no test has to call it.
 */
#include "tests/classes/refdata/routes/RefdataTestSupport.h"

#include <atomic>

#include "classes/account/User.h"
#include "classes/common/CacheUtil.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/NamedException.h"
#include "classes/common/Url.h"
#include "classes/refdata/location/LocationManage.h"
#include "classes/refdata/location/LocationNetwork.h"
#include "classes/refdata/route/AirlinesPicker.h"
#include "classes/refdata/route/LocalAirlinesPicker.h"
#include "platform/device/LocationSimulator.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/kit/OperationQueue.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "tests/support/TestHooks.h"
#include "tests/support/SharedState.h"

namespace refdatatest {

ReplyBuilder& ReplyBuilder::city(const std::string& key, const std::string& record, bool isHot) {
    domestic[key] = record;
    // The hot entry repeats the city's key, which is what links it to the record in domestic.
    if (isHot) hot[key] = "1";
    return *this;
}

ReplyBuilder& ReplyBuilder::abroad(const std::string& area, const std::string& key, const std::string& record) {
    international[area][key] = record;
    return *this;
}

ReplyBuilder& ReplyBuilder::route(const std::string& from, std::vector<std::string> domesticTo,
                                  nlohmann::ordered_json internationalTo) {
    // A second call for the same departure replaces the first, so a test can override a route of
    // smallNetwork().
    flights[from] = {{"domestic", domesticTo}, {"international", internationalTo}};
    return *this;
}

std::string ReplyBuilder::body() const {
    nlohmann::ordered_json routes = nlohmann::ordered_json::object();
    // An unset name or enabled leaves its key out altogether, which differs from sending an empty
    // text.
    if (name) routes["name"] = *name;
    if (enabled) routes["enabled"] = *enabled;
    routes["flights"] = flights;
    nlohmann::ordered_json cities = {{"domestic", domestic}, {"international", international},
                                     {"domesticHotCitys", hot}};
    return nlohmann::ordered_json::array({cities, routes}).dump();
}

ReplyBuilder smallNetwork() {
    ReplyBuilder b;
    b.city("1", "Beijing 北京 BJ PEK GN CN", true)
        .city("2", "Shanghai 上海 SH SHA GN CN", true)
        .city("3", "Guangzhou 广州 GZ CAN GN CN")
        .abroad("港澳台", "1", "HongKong 香港 XG HKG GJ GAT")
        .abroad("日韩", "1", "Tokyo 东京 DJ TYO GJ JP")
        .route("北京", {"上海", "广州"}, {{"港澳台", {"香港"}}})
        .route("上海", {"北京"}, {{"日韩", {"东京"}}})
        .route("香港", {"北京"});
    return b;
}

void setLanguage(const std::string& language) { InternationalUtil::setUserlanguage(language); }

void HostTest::SetUp() {
    host.start();
    // The port is read after start(), once the host is running.
    Url::setAllRootsHost("127.0.0.1:" + std::to_string(host.port()));
}

void HostTest::TearDown() {
    // The shared queue is reset while the host is still up, and the roots are cleared last.
    net::kit::OperationQueue::resetShared();
    host.stop();
    Url::setAllRootsHost("");
}

void HostTest::serve(const std::string& key, const hostsim::Reply& reply) {
    // The handler captures its own copy of the reply, so the caller's may be a temporary.
    host.route(key, [reply](const hostsim::Request&) { return reply; });
}

void HostTest::waitFor(const std::function<bool()>& pred) {
    ASSERT_TRUE(foundation::RunLoop::main().runUntil(pred, 10.0)) << "timed out";
}

std::optional<std::string> HostTest::offMain(const std::function<void()>& fn) {
    std::optional<std::string> failure;
    std::atomic<bool> done{false};
    foundation::Dispatch::globalAsync([&] {
        try {
            fn();
        } catch (const NamedException& e) {
            failure = e.name() + "|" + e.reason();
        }
        // Set after failure is written, so the waiting thread reads a finished result, and before
        // wakeUp(), so the woken loop finds the predicate true.
        done = true;
        foundation::RunLoop::main().wakeUp();
    });
    waitFor([&] { return done.load(); });
    return failure;
}

namespace {
// Every test starts in simplified Chinese with no network, no user and a fresh device world.
const bool registered = [] {
    lanyu::testing::addHook(lanyu::testing::HookTime::BeforeTest, [] {
        net::kit::OperationQueue::resetShared();
        User::reset();
        InternationalUtil::reset();
        CacheUtil::clearData();
        ui::Application::tearDown();
        ui::Device::reset();
        lanyu::testing::dropShared<AirlinesPicker>();
        lanyu::testing::dropShared<LocalAirlinesPicker>();
        lanyu::testing::dropShared<LocationNetwork>();
        lanyu::testing::dropShared<LocationManage>();
        device::LocationSimulator::reset();
        // Has to follow InternationalUtil::reset() above, or the reset would come after the
        // language choice.
        InternationalUtil::setUserlanguage("zh-Hans");
    });
    return true;
}();
} // namespace

} // namespace refdatatest
