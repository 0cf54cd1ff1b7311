// The airline's own push back-end: what both requests send, what their replies mean, and what
// a push payload carries.
#include <gtest/gtest.h>

#include <atomic>

#include "classes/common/NamedException.h"
#include "classes/push/FlightPushService.h"
#include "classes/push/RemoteNotification.h"
#include "hostsim/protocol/CheckInRoutes.h"
#include "platform/foundation/Dispatch.h"
#include "tests/support/HttpTestSupport.h"
#include "tests/support/SharedState.h"

namespace {
using hostsim::CheckInHost;
using hostsim::Reply;
using nlohmann::json;

// Calls the push service as the app would, off the main thread, and checks the requests the
// simulated host receives and the results or exceptions that come back. offMain() carries each
// call to a background queue and returns the exception it raised, so a test reads its result
// variable only after offMain() has returned. FlightPushService and FlightPushAccesser are shared
// instances, dropped before and after each test so that no state passes from one to the next. The
// payload test at the end needs neither host nor thread.
class PushClientTest : public httptest::HostTest {
protected:
    // The base SetUp() runs first because installCheckIn() adds its routes to the host it
    // prepares. The shared instances are dropped last, so the next getInstance() starts with the
    // reset client.
    void SetUp() override {
        HostTest::SetUp();
        httptest::resetClient();
        pushHost = hostsim::installCheckIn(host, httptest::testKeys(), protocol);
        lanyu::testing::dropShared<FlightPushService>();
        lanyu::testing::dropShared<FlightPushAccesser>();
    }
    void TearDown() override {
        // Background work may still use the shared instances, so the queue has to be empty before
        // they are dropped and before the host goes down.
        waitFor([] { return foundation::Dispatch::globalPending() == 0; });
        lanyu::testing::dropShared<FlightPushService>();
        lanyu::testing::dropShared<FlightPushAccesser>();
        HostTest::TearDown();
    }
    // Runs `call` off the main thread, as its callers must; the exception it raised, if any.
    std::optional<NamedException> offMain(const std::function<void()>& call) {
        std::optional<NamedException> failure;
        std::atomic<bool> done{false};
        // The block writes to this function's locals by reference, so the function has to stay in
        // waitFor() until done is set. The exception is stored before the atomic flag, which makes
        // it visible to the main thread once the flag reads true.
        foundation::Dispatch::globalAsync([&] {
            try {
                call();
            } catch (const NamedException& e) {
                failure = e;
            }
            done = true;
            // Wakes the main run loop so that waitFor() looks at the flag at once.
            foundation::RunLoop::main().wakeUp();
        });
        waitFor([&] { return done.load(); });
        return failure;
    }
    // Valid only after a push request has been sent, as back() needs at least one.
    hostsim::Request lastPush() const { return host.requestsTo(CheckInHost::kPushPath).back(); }

    std::shared_ptr<CheckInHost> pushHost;
};

TEST_F(PushClientTest, BothRequestsSendTheirFieldsToTheDoubleSlashPath) {
    auto service = FlightPushService::getInstance();
    EXPECT_EQ(service->pushAccesser, FlightPushAccesser::getInstance());
    bool saved = false;
    // No exception is the expected outcome here: ASSERT_FALSE refers to the optional that
    // offMain() returns, not to the saved flag.
    ASSERT_FALSE(offMain([&] { saved = service->saveDeviceTokenInfo({"a1b2c3", "LANYU"}); }));
    EXPECT_TRUE(saved);
    auto r = lastPush();
    EXPECT_EQ(r.path, "//tovane3g/remote/push.do");
    EXPECT_EQ(r.query.at("method"), "saveDeviceToken");
    EXPECT_EQ(r.query.at("deviceToken"), "a1b2c3");
    EXPECT_EQ(r.query.at("clientCode"), "LANYU");
    EXPECT_EQ(r.query.at("terminalType"), "i") << "with the base parameters";

    ASSERT_FALSE(offMain([&] { service->saveDeviceTokenInfo({std::nullopt, "LANYU"}); }));
    // The count tells an empty parameter from an absent one; the key must be there even without a
    // token.
    EXPECT_EQ(lastPush().query.count("deviceToken"), 1u);
    EXPECT_EQ(lastPush().query.at("deviceToken"), "") << "a missing token still travels, empty";

    // The host's answer is prepared before the call. The request reports m1 as read, and the reply
    // brings m2, the message still unread.
    pushHost->setUnreadMessages(json::array({{{"msgId", "m2"}, {"title", "航班变更"}}}));
    std::optional<std::vector<json>> unread;
    ASSERT_FALSE(offMain([&] { unread = service->recordReadNotificationInfo({"a1b2c3", "m1"}); }));
    r = lastPush();
    EXPECT_EQ(r.query.at("method"), "recordReadNotificationInfo");
    EXPECT_EQ(r.query.at("msgId"), "m1");
    ASSERT_TRUE(unread);
    ASSERT_EQ(unread->size(), 1u);
    EXPECT_EQ(unread->front().value("msgId", ""), "m2");
}

TEST_F(PushClientTest, RepliesAndFailures) {
    auto service = FlightPushService::getInstance();
    const std::string network = "网络连接异常,请稍后再试!";
    struct Case {
        const char* name;
        Reply reply;
        // A refusal passes on the host's status code and description. A broken connection is named
        // after the class and method that failed, a reply that is no JSON has an empty name, and
        // both carry the general network text.
        std::optional<std::pair<std::string, std::string>> raised; // name, reason
    } cases[] = {
        {"refusal", Reply::json({{"statusCode", "N"}, {"statusDescription", "设备未注册"}}), std::pair{std::string("N"), std::string("设备未注册")}},
        {"transport failure", Reply::closeWithoutReply(), std::pair{std::string("FlightPushAccesser|saveDeviceTokenInfo:"), network}},
        {"not JSON", Reply::nonJson(), std::pair{std::string(""), network}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pushHost->failNext(CheckInHost::kPushPath, c.reply);
        auto failure = offMain([&] { service->saveDeviceTokenInfo({"t", "c"}); });
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->name(), c.raised->first);
        EXPECT_EQ(failure->reason(), c.raised->second);
    }
    // The same broken connection on the other request, to show that the name follows the method
    // called and is not fixed.
    pushHost->failNext(CheckInHost::kPushPath, Reply::closeWithoutReply());
    auto failure = offMain([&] { service->recordReadNotificationInfo({"t", "m"}); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->name(), "FlightPushAccesser|recordReadNotificationInfo:");

    // An empty reply is no error; an accepted read without a list is no list.
    bool saved = true;
    pushHost->failNext(CheckInHost::kPushPath, Reply::empty().withHeader("Etag", "200"));
    ASSERT_FALSE(offMain([&] { saved = service->saveDeviceTokenInfo({"t", "c"}); }));
    EXPECT_FALSE(saved);
    // Starts as an empty list and not as nothing, because only then does the check below prove
    // that the call returned no list.
    std::optional<std::vector<json>> unread = std::vector<json>{};
    pushHost->failNext(CheckInHost::kPushPath, Reply::json({{"statusCode", "Y"}}));
    ASSERT_FALSE(offMain([&] { unread = service->recordReadNotificationInfo({"t", "m"}); }));
    EXPECT_FALSE(unread);
}

// Text and message id are read only from a dictionary under aps.alert. A plain alert text yields
// neither, an id at the top level is ignored even when the body is found, and a payload that is an
// array gives two unset fields instead of an exception.
TEST(PushPayload, OnlyAnAlertDictionaryCarriesTheAirlinesFields) {
    struct Case {
        const char* name;
        json payload;
        std::optional<std::string> notification, msgId;
    } cases[] = {
        {"alert dictionary", {{"aps", {{"alert", {{"body", "您的航班已开始值机"}, {"msgId", "m9"}}}}}}, "您的航班已开始值机", "m9"},
        {"alert text", {{"aps", {{"alert", "您的航班已开始值机"}}}, {"msgId", "m9"}}, std::nullopt, std::nullopt},
        {"msgId at the top", {{"aps", {{"alert", {{"body", "b"}}}}}, {"msgId", "m9"}}, "b", std::nullopt},
        {"no aps", {{"alert", {{"body", "b"}}}}, std::nullopt, std::nullopt},
        {"no dictionary", json::array({1}), std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto n = RemoteNotification::assembleNotification(c.payload);
        EXPECT_EQ(n.notification, c.notification);
        EXPECT_EQ(n.msgId, c.msgId);
    }
}

} // namespace
