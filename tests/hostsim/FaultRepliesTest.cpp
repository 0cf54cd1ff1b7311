// The fault knobs, checked on the wire: what bytes come back, and when.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <future>

#include <gtest/gtest.h>
#include <httplib.h>

#include "hostsim/FakeHost.h"
#include "platform/foundation/RunLoop.h"

using hostsim::FakeHost;
using hostsim::Reply;
using Clock = std::chrono::steady_clock;

namespace {
// A connection to the host that gives up reading after a minute: a guard against a hang only.
int connectTo(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    timeval tv{60, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    return fd;
}

// Sends one request on a fresh connection and returns every byte answered until the host
// closes it.
std::string roundTrip(int port, const std::string& request) {
    int fd = connectTo(port);
    EXPECT_EQ(send(fd, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
    std::string got;
    char buf[4096];
    ssize_t n;
    while ((n = recv(fd, buf, sizeof buf, 0)) > 0) got.append(buf, static_cast<size_t>(n));
    close(fd);
    return got;
}

std::string rawGet(const std::string& path) {
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
}
} // namespace

TEST(FaultReplies, EachKnobAnswersAsARealHostWould) {
    FakeHost host;
    host.route("GET", "/empty", Reply::empty());
    host.route("GET", "/nonjson", Reply::nonJson());
    host.route("GET", "/error", Reply::errorPage());
    host.route("GET", "/busy", Reply::status(503));
    host.route("GET", "/moved", Reply::redirect(302, "http://127.0.0.1:1/elsewhere"));
    host.route("GET", "/bytes", Reply::bytes(std::string("\x89PNG\0\x01", 6), "image/png"));
    host.route("GET", "/tagged", Reply::json({{"a", 1}}).withHeader("Etag", "304"));
    host.start();
    httplib::Client c("127.0.0.1", host.port());  // does not follow redirects unless told

    auto empty = c.Get("/empty");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->status, 200);
    EXPECT_EQ(empty->body, "");
    EXPECT_EQ(empty->get_header_value("Content-Length"), "0");

    auto nonJson = c.Get("/nonjson");
    ASSERT_TRUE(nonJson);
    EXPECT_EQ(nonJson->status, 200);
    EXPECT_FALSE(nonJson->body.empty());
    EXPECT_FALSE(nlohmann::json::accept(nonJson->body));

    auto error = c.Get("/error");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->status, 200);
    EXPECT_NE(error->body.find("<title>error.jsp</title>"), std::string::npos);

    auto busy = c.Get("/busy");
    ASSERT_TRUE(busy);
    EXPECT_EQ(busy->status, 503);

    auto moved = c.Get("/moved");
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->status, 302);
    EXPECT_EQ(moved->get_header_value("Location"), "http://127.0.0.1:1/elsewhere");

    auto bytes = c.Get("/bytes");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->body, std::string("\x89PNG\0\x01", 6));
    EXPECT_EQ(bytes->get_header_value("Content-Type"), "image/png");

    auto tagged = c.Get("/tagged");
    ASSERT_TRUE(tagged);
    EXPECT_EQ(tagged->get_header_value("Etag"), "304");
    EXPECT_EQ(tagged->body, R"({"a":1})");
}

TEST(FaultReplies, CloseWithoutReplyAnswersNoBytesAndHostCarriesOn) {
    FakeHost host;
    host.route("GET", "/drop", Reply::closeWithoutReply());
    host.route("GET", "/ok", Reply::text(200, "fine"));
    host.start();
    EXPECT_EQ(roundTrip(host.port(), rawGet("/drop")), "");
    std::string after = roundTrip(host.port(), rawGet("/ok"));
    EXPECT_EQ(after.rfind("HTTP/1.1 200", 0), 0u) << after;
    EXPECT_EQ(host.requestsTo("/drop").size(), 1u);
}

TEST(FaultReplies, DelayHoldsTheReplyBack) {
    FakeHost host;
    host.route("GET", "/slow", Reply::text(200, "late").withDelay(0.2));
    host.start();
    httplib::Client c("127.0.0.1", host.port());
    auto t0 = Clock::now();
    auto res = c.Get("/slow");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "late");
    EXPECT_GE(Clock::now() - t0, std::chrono::milliseconds(190));
}

TEST(FaultReplies, StopDropsAHeldReplyAndClosesAnIdleKeptAliveConnection) {
    auto host = std::make_unique<FakeHost>();
    host->route("GET", "/slow", Reply::text(200, "never").withDelay(3600));
    host->route("GET", "/ok", Reply::text(200, "fine"));
    host->setWakesMainLoop(true); // the loop below waits for a request, not for a reply
    host->start();
    int port = host->port();

    // A kept-alive connection, idle after one reply: the host would keep it far longer than the
    // guard below, so only the stop itself can close it.
    int idle = connectTo(port);
    const std::string ask = "GET /ok HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    ASSERT_EQ(send(idle, ask.data(), ask.size(), MSG_NOSIGNAL), static_cast<ssize_t>(ask.size()));
    std::string reply;
    char buf[4096];
    while (reply.find("fine") == std::string::npos) {
        ssize_t n = recv(idle, buf, sizeof buf, 0);
        ASSERT_GT(n, 0) << reply;
        reply.append(buf, static_cast<size_t>(n));
    }

    auto held = std::async(std::launch::async, [port] { return roundTrip(port, rawGet("/slow")); });
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return host->requestsTo("/slow").size() == 1; }, 60));

    auto stopped = std::async(std::launch::async, [&] { host.reset(); });
    if (stopped.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        std::fprintf(stderr, "the host's stop waits for its held reply or its idle connection\n");
        std::abort(); // the stop would hold the test program until its own time-out
    }
    EXPECT_EQ(held.get(), "");  // the held reply is dropped, not sent
    EXPECT_EQ(recv(idle, buf, sizeof buf, 0), 0) << "the idle connection is closed";
    close(idle);
}
