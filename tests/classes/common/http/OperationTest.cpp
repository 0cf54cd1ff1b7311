// One HTTP operation against the fake host: what the host receives, which handler runs for
// which reply, time-outs, cancelling and the multipart body.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "classes/common/RequestResult.h"
#include "hostsim/Reply.h"
#include "platform/foundation/Clock.h"
#include "platform/net/NetError.h"
#include "tests/support/HttpTestSupport.h"

namespace {

using httptest::HostTest;
using Params = HNNetworkOperation::Params;
using hostsim::Reply;

class OperationTest : public HostTest {};

TEST_F(OperationTest, PostsFormBodyWithUtf8ContentType) {
    host.route("POST", "form", Reply::text(200, "{}"));
    auto out = runToEnd(HNNetworkOperation::initWithURLString(url("form"), Params{{"a", "1"}, {"b", "x y"}}, "POST"));
    EXPECT_EQ(out->completions, 1);
    auto reqs = host.requestsTo("form");
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].body, "a=1&b=x%20y");
    EXPECT_EQ(reqs[0].header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
    EXPECT_EQ(reqs[0].field("b"), "x y");
}

TEST_F(OperationTest, RepliesReachTheRightHandlerOnceOnTheMainThread) {
    struct Case {
        const char* name;
        Reply reply;
        bool success;
        long code;
    } cases[] = {
        {"json", Reply::text(200, "{\"a\":1}"), true, 0},
        {"empty 200", Reply::empty(), true, 0},
        {"error page", Reply::errorPage(), false, 200},
        {"304", Reply::status(304), false, 304},
        {"404", Reply::status(404), false, 404},
        {"500 with json", Reply::text(500, "{\"a\":1}"), false, 500},
        {"status 600", Reply::status(600), false, 600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.route("POST", "reply", c.reply);
        auto op = HNNetworkOperation::initWithURLString(url("reply"), Params{{"a", "1"}}, "POST");
        auto out = runToEnd(op);
        EXPECT_EQ(out->total(), 1);
        EXPECT_FALSE(out->offMain);
        EXPECT_TRUE(op->isFinished());
        if (c.success) {
            EXPECT_EQ(out->completions, 1);
        } else {
            ASSERT_EQ(out->errors, 1);
            EXPECT_EQ(out->error->domain, "网络连接异常,请稍后再试!");
            EXPECT_EQ(out->error->code, c.code);
            EXPECT_TRUE(out->error->userInfo.is_object());
        }
    }
}

TEST_F(OperationTest, EmptyReplyHasEmptyDataAndNoJson) {
    host.route("POST", "empty", Reply::empty());
    auto op = HNNetworkOperation::initWithURLString(url("empty"), std::nullopt, "POST");
    auto out = runToEnd(op);
    ASSERT_EQ(out->completions, 1);
    EXPECT_EQ(op->responseData(), std::string());
    EXPECT_EQ(op->responseJSON(), std::nullopt);
    EXPECT_EQ(op->HTTPStatusCode(), 200);
}

TEST_F(OperationTest, UnparsableUrlFailsOnceWithTheNetworkMessage) {
    auto op = HNNetworkOperation::initWithURLString("http://127.0.0.1/a b", Params{{"a", "1"}}, "POST");
    ASSERT_TRUE(op);
    auto out = runToEnd(op);
    ASSERT_EQ(out->errors, 1);
    EXPECT_EQ(out->completions, 0);
    EXPECT_EQ(out->error->domain, RequestResult::networkMessage());
    EXPECT_EQ(out->error->code, net::kURLErrorBadURL);
    EXPECT_TRUE(out->error->userInfo.is_null());
}

TEST_F(OperationTest, TimeOutAfterThirtySecondsOfTheClock) {
    foundation::ScopedManualClock clock;
    host.route("POST", "slow", Reply::text(200, "{}").withDelay(20));
    auto out = run(HNNetworkOperation::initWithURLString(url("slow"), std::nullopt, "POST"));
    waitForRequests(1);
    clock.advance(29.0);
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(out->total(), 0);
    clock.advance(2.0);
    waitFor([&] { return out->total() > 0; });
    ASSERT_EQ(out->errors, 1);
    EXPECT_EQ(out->error->code, net::kURLErrorTimedOut);
    EXPECT_TRUE(out->error->userInfo.is_null());
}

TEST_F(OperationTest, CancelWhileRunningCallsNothing) {
    std::mutex m;
    std::condition_variable cv;
    bool release = false, arrived = false;
    host.route("POST", "held", [&](const hostsim::Request&) {
        std::unique_lock lock(m);
        arrived = true;
        foundation::RunLoop::main().wakeUp();
        cv.wait(lock, [&] { return release; });
        return Reply::text(200, "{}");
    });
    host.route("POST", "fast", Reply::text(200, "{}"));
    auto op = HNNetworkOperation::initWithURLString(url("held"), std::nullopt, "POST");
    auto out = run(op);
    waitFor([&] { std::lock_guard lock(m); return arrived; });
    op->cancel();
    EXPECT_TRUE(op->isCancelled());
    EXPECT_TRUE(op->isFinished());
    {
        std::lock_guard lock(m);
        release = true;
    }
    cv.notify_all();
    // A later exchange completes after the held reply was answered.
    auto after = runToEnd(HNNetworkOperation::initWithURLString(url("fast"), std::nullopt, "POST"));
    EXPECT_EQ(after->completions, 1);
    EXPECT_EQ(out->total(), 0);
}

TEST_F(OperationTest, MultipartBodyWithExactLength) {
    host.route("POST", "upload", Reply::text(200, "{}"));
    auto op = HNNetworkOperation::initWithURLString(url("upload"), Params{{"a", "1"}, {"b", "2"}}, "POST");
    op->addData(std::string("\x01\x02\r\n", 4), "photo", "image/jpeg", "p.jpg");
    auto out = runToEnd(op);
    ASSERT_EQ(out->completions, 1);
    const std::string want =
        "--0xKhTmLbOuNdArY\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n"
        "--0xKhTmLbOuNdArY\r\nContent-Disposition: form-data; name=\"b\"\r\n\r\n2\r\n"
        "--0xKhTmLbOuNdArY\r\nContent-Disposition: form-data; name=\"photo\"; filename=\"p.jpg\"\r\n"
        "Content-Type: image/jpeg\r\nContent-Transfer-Encoding: binary\r\n\r\n" +
        std::string("\x01\x02\r\n", 4) + "\r\n--0xKhTmLbOuNdArY--\r\n";
    EXPECT_EQ(op->readonlyRequest().body(), want);
    auto reqs = host.requestsTo("upload");
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].header("Content-Length"), std::to_string(want.size()));
    EXPECT_EQ(reqs[0].header("Content-Type"), "multipart/form-data; charset=utf-8; boundary=0xKhTmLbOuNdArY");
    ASSERT_TRUE(reqs[0].part("photo"));
    EXPECT_EQ(reqs[0].part("photo")->bytes, std::string("\x01\x02\r\n", 4));
    ASSERT_TRUE(reqs[0].part("a"));
    EXPECT_EQ(reqs[0].part("a")->bytes, "1");
}

} // namespace
