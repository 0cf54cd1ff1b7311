/*
 * Runs network operations against a local fake host and records what their handlers hear. SetUp
 * starts the host, installs the protocol and points the service roots at its port; a test then
 * sends operations through run() or runToEnd() and turns the main loop until the expected event.
 * The free functions supply matching keys, tagged replies, a fixed morning and a reset of the
 * client's shared state.
 */
#include "tests/support/HttpTestSupport.h"

#include "classes/account/User.h"
#include "classes/common/BaseEngine.h"
#include "classes/common/CacheUtil.h"
#include "classes/common/DeviceCalendar.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Url.h"
#include "hostsim/protocol/FlightSearchRoutes.h"
#include "hostsim/sample/SampleTimetable.h"
#include "platform/foundation/Locale.h"
#include "platform/net/Reachability.h"
#include "platform/net/Settings.h"
#include "platform/net/kit/OperationQueue.h"
#include "platform/ui/Application.h"
#include "tests/support/TestDeployment.h"

namespace httptest {

hostsim::CipherKeys testKeys() {
    return {testdeploy::kFieldKey, testdeploy::kMessageKey, testdeploy::kInitVector};
}

std::string promotionValue(const nlohmann::json& query) {
    // The host made here only enciphers; a running host can open the value because both are given
    // the same keys and key pair.
    return hostsim::FlightSearchHost(testKeys(), hostsim::sampleKeyPair()).promotionValue(query);
}

hostsim::FakeHost::Handler tagging(hostsim::FakeHost::Handler serve) {
    // The handler owns serve, so it can outlive this call. A request carrying a tag never reaches
    // serve.
    return [serve = std::move(serve)](const hostsim::Request& r) {
        if (sentTag(r)) return hostsim::Reply::text(200, "").withHeader("Etag", "304");
        return serve(r).withHeader("Etag", "t1");
    };
}

bool sentTag(const hostsim::Request& r) { return r.query.count("Etag") || r.form.count("Etag"); }

void setSampleMorning(foundation::ManualClock& clock) {
    foundation::Locale::setTimeZoneId("Asia/Shanghai");
    const std::string today = hostsim::sampleToday(); // yyyy-MM-dd
    // The date is cut by position: "2024-05-09" gives 2024, 5 and 9.
    clock.setWallNow(DeviceCalendar::make(std::stoi(today.substr(0, 4)), std::stoi(today.substr(5, 2)),
                                          std::stoi(today.substr(8, 2)), 9, 0, 0));
}

void HostTest::SetUp() {
    host.start();
    // waitFor() and waitForRequests() often wait on what the host received, which no reply
    // announces: a request that arrives wakes the loop to re-check.
    host.setWakesMainLoop(true);
    protocol = hostsim::installProtocol(host, testKeys());
    // Needs the host started, since the port is read from it.
    Url::setAllRootsHost("127.0.0.1:" + std::to_string(host.port()));
}

void HostTest::TearDown() {
    // The queue is reset while the host still runs, and the roots are cleared last.
    net::kit::OperationQueue::resetShared();
    host.stop();
    Url::setAllRootsHost("");
}

void HostTest::waitFor(const std::function<bool()>& pred) {
    // On a timeout the assertion returns from this function only: runToEnd() still hands back its
    // record, with total() at 0.
    ASSERT_TRUE(foundation::RunLoop::main().runUntil(pred, 60.0)) << "timed out";
}

void HostTest::waitForRequests(std::size_t n) {
    waitFor([&] { return host.requests().size() >= n; });
}

std::shared_ptr<Outcome> HostTest::run(const std::shared_ptr<HNNetworkOperation>& op) {
    // Shared with both handlers, so the record stays valid for a late answer even if the test has
    // dropped it.
    auto out = std::make_shared<Outcome>();
    op->addCompletionHandler(
        [out](const HNNetworkOperation::Ptr& done) {
            ++out->completions;
            out->offMain |= !foundation::RunLoop::isMainThread();
            out->body = done->responseData();
        },
        [out](const HNNetworkOperation::Ptr&, const net::NetError& e) {
            ++out->errors;
            out->offMain |= !foundation::RunLoop::isMainThread();
            out->error = e;
        });
    BaseEngine().enqueueOperation(op, true);
    return out;
}

std::shared_ptr<Outcome> HostTest::runToEnd(const std::shared_ptr<HNNetworkOperation>& op) {
    auto out = run(op);
    waitFor([&] { return out->total() > 0; });
    // Lets the work already queued run, so that a handler wrongly called a second time shows in
    // the counts.
    foundation::RunLoop::main().runUntilIdle();
    return out;
}

// Each test starts signed out, in the first-run language, with an empty queue and no alerts.
void resetClient() {
    net::Settings::reset();
    net::Reachability::shared().reset();
    net::kit::OperationQueue::resetShared();
    User::reset();
    InternationalUtil::reset();
    CacheUtil::clearData();
    ui::Application::tearDown();
}

} // namespace httptest
