#pragma once
// A fake host on loopback with the protocol routes, every service root pointed at it, and a
// recorder of what an operation's handlers heard.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "classes/common/HNNetworkOperation.h"
#include "hostsim/FakeHost.h"
#include "hostsim/protocol/HostProtocol.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"

namespace httptest {

// What the handlers of one operation heard, and on which thread.
struct Outcome {
    int completions = 0;
    int errors = 0;
    bool offMain = false;
    std::optional<net::NetError> error;
    std::optional<std::string> body;
    int total() const { return completions + errors; }
};

class HostTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Turns the main loop until pred holds; fails the test after a minute (a hang, not a slow
    // machine).
    void waitFor(const std::function<bool()>& pred);
    // Adds recording handlers, enqueues through the kit and returns the record.
    std::shared_ptr<Outcome> run(const std::shared_ptr<HNNetworkOperation>& op);
    // run() and wait for one handler.
    std::shared_ptr<Outcome> runToEnd(const std::shared_ptr<HNNetworkOperation>& op);
    // Waits until the host has received n requests in all.
    void waitForRequests(std::size_t n);
    std::string url(const std::string& path) const { return host.baseUrl() + path; }

    hostsim::FakeHost host;
    std::shared_ptr<hostsim::HostProtocol> protocol;
};

hostsim::CipherKeys testKeys();
// A promotion link's "value" (the query enciphered) that a flight search host installed with
// testKeys() and the sample pair opens: for links written before that host is running.
std::string promotionValue(const nlohmann::json& query);
// A host that speaks the tag protocol over `serve`: a request that sends back a tag ("Etag") is
// answered "304" with no body, any other gets serve's reply tagged "t1".
hostsim::FakeHost::Handler tagging(hostsim::FakeHost::Handler serve);
// Whether a request sent a stored tag back ("Etag", in its query or its form body).
bool sentTag(const hostsim::Request& r);
// The device in Shanghai's time zone, its clock at 09:00 of the sample timetable's today, so
// the host's flights and the device's dates agree.
void setSampleMorning(foundation::ManualClock& clock);
// Signed out, first-run language, default network settings, empty queue and caches, no alerts
// (run before every test).
void resetClient();

} // namespace httptest
