/*
 * Runs URLConnection against a fake host on the loopback and checks what each side saw: the host's
 * recorded requests and the Recorder's list of calls. The main loop delivers the delegate's calls,
 * so tests wait by running it with runUntil(). Blocking sends mostly go to a background job while
 * the main thread keeps its loop turning. Time-out tests use a manual clock that they advance
 * themselves, except where a blocked thread needs real time. A Gate holds the host's handlers so
 * that a test can act while a request is under way.
 */
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "hostsim/FakeHost.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/net/Settings.h"
#include "platform/net/URLConnection.h"
#include "tests/platform/net/NetTestSupport.h"

using namespace net;
using lanyu::testing::Gate;
using nettest::Recorder;

namespace {

class URLConnectionTest : public ::testing::Test {
protected:
    void SetUp() override { host.start(); }

    std::shared_ptr<URLConnection> load(const URLRequest& req, const std::shared_ptr<Recorder>& rec) {
        return URLConnection::create(req, rec);
    }
    // Ends on success and on failure alike, so callers go on to check finished or error. The
    // result is false if the loop gave up first, hence the ASSERT_TRUE around it.
    bool waitDone(const Recorder& rec) {
        return foundation::RunLoop::main().runUntil([&] { return rec.done(); });
    }
    // The path has no leading slash because baseUrl() already ends in one. X-Trace is a marker
    // field, by which a test can tell that the request's own fields arrived.
    URLRequest formPost(const std::string& path, std::string body) {
        URLRequest req(host.baseUrl() + path);
        req.setMethod("POST");
        req.setHeader("content-type", "application/x-www-form-urlencoded; charset=utf-8");
        req.setHeader("X-Trace", "t1");
        req.setBody(std::move(body));
        return req;
    }

    void TearDown() override { gate.openAll(); } // held handlers answer before the host stops

    Gate gate; // outlives the host, whose handlers may still be leaving it
    hostsim::FakeHost host;
};

TEST_F(URLConnectionTest, FormPostReachesHostAndReplyReachesDelegateOnMainThread) {
    host.route("POST", "/form", hostsim::Reply::json({{"statusCode", "Y"}}).withHeader("Etag", "abc"));
    auto rec = std::make_shared<Recorder>();
    auto c = load(formPost("form", "a=1&b=x%20y"), rec);

    ASSERT_TRUE(waitDone(*rec));
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"willSend", "response", "data", "finish"}));
    // The Recorder notes the thread of the calls it lists, so this covers the reply's whole way to
    // the delegate.
    EXPECT_FALSE(rec->offMain);
    ASSERT_TRUE(rec->response);
    EXPECT_EQ(rec->response->statusCode, 200);
    EXPECT_EQ(rec->response->headers.value("ETAG"), "abc");
    EXPECT_EQ(rec->response->url, host.baseUrl() + "form");
    EXPECT_EQ(nlohmann::json::parse(rec->body)["statusCode"], "Y");

    auto reqs = host.requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].method, "POST");
    EXPECT_EQ(reqs[0].field("a"), "1");
    // The body goes out as it was given, "x%20y"; the blank appears when the host decodes the
    // field.
    EXPECT_EQ(reqs[0].field("b"), "x y");
    EXPECT_EQ(reqs[0].header("X-Trace"), "t1");
    EXPECT_EQ(reqs[0].header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
    // libcurl can add "Expect: 100-continue" to a POST, and then holds the body back while it
    // waits for an interim answer. The field must not go out.
    EXPECT_EQ(reqs[0].header("Expect"), "");
}

// Handles are kept from one transfer to the next: nothing of a request may reach the next one
// that goes out on the same handle (method, body, fields, time limit).
TEST_F(URLConnectionTest, KeptHandlesCarryNothingIntoTheNextRequest) {
    host.route("/echo", [](const hostsim::Request&) { return hostsim::Reply::text(200, "ok"); });
    struct Case {
        const char* method;
        const char* body;
        bool traced;
    };
    // The order matters, as each request could inherit from the one before it. The GET must not
    // carry "a=1" or X-Trace from the first POST, the PUT after the HEAD must read a reply body
    // again, and the empty POST must have neither the earlier "c=3" nor the DELETE's X-Trace.
    const Case cases[] = {{"POST", "a=1", true}, {"GET", "", false},  {"HEAD", "", false}, {"PUT", "b=2", false},
                          {"POST", "c=3", false}, {"DELETE", "", true}, {"POST", "", false}, {"GET", "", true}};
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.method);
        URLRequest req(host.baseUrl() + "echo");
        req.setMethod(tc.method);
        req.setBody(tc.body);
        if (tc.traced) req.setHeader("X-Trace", "t1");
        // Leaves only this round's request in the host's record, so the count of one below also
        // shows that nothing was sent twice.
        host.clearRequests();
        auto rec = std::make_shared<Recorder>();
        auto c = load(req, rec);
        ASSERT_TRUE(waitDone(*rec));
        ASSERT_FALSE(rec->error);
        auto reqs = host.requests();
        ASSERT_EQ(reqs.size(), 1u);
        EXPECT_EQ(reqs[0].method, tc.method);
        EXPECT_EQ(reqs[0].body, tc.body);
        EXPECT_EQ(reqs[0].header("X-Trace"), tc.traced ? "t1" : "");
        // A reply to HEAD has no body, even though the route answers "ok" for every method.
        EXPECT_EQ(rec->body, std::string(tc.method) == "HEAD" ? "" : "ok");
    }
}

TEST_F(URLConnectionTest, HeaderFieldsCannotCorruptTheExchange) {
    host.route("POST", "/len", hostsim::Reply::text(200, "ok"));
    auto rec = std::make_shared<Recorder>();
    URLRequest req = formPost("len", "abc");
    req.setHeader("Content-Length", "99"); // stale: would leave the host waiting for bytes
    // Sent as it stands, the line break would end X-Name and begin a field of its own. The test
    // asks only that the host sees no such field, not what becomes of X-Name.
    req.setHeader("X-Name", "a\r\nX-Injected: 1");
    auto c = load(req, rec);
    ASSERT_TRUE(waitDone(*rec));
    EXPECT_TRUE(rec->finished);
    ASSERT_EQ(host.requests().size(), 1u);
    // The length comes from the body, "abc", and not from the field the caller set.
    EXPECT_EQ(host.requests()[0].header("Content-Length"), "3");
    EXPECT_EQ(host.requests()[0].header("X-Injected"), "");
}

// Any complete HTTP reply ends in didFinishLoading with its status and body; didFailWithError is
// kept for exchanges that gave no usable reply.
TEST_F(URLConnectionTest, HttpErrorStatusIsAReplyNotAFailure) {
    host.route("GET", "/missing", hostsim::Reply::text(404, "nope"));
    auto rec = std::make_shared<Recorder>();
    auto c = load(URLRequest(host.baseUrl() + "missing"), rec);
    ASSERT_TRUE(waitDone(*rec));
    EXPECT_TRUE(rec->finished);
    EXPECT_EQ(rec->response->statusCode, 404);
    EXPECT_EQ(rec->body, "nope");
}

TEST_F(URLConnectionTest, TimesOutOnTheMainLoopClock) {
    foundation::ScopedManualClock clock;
    host.route("/slow", [this](const hostsim::Request&) {
        gate.pass();
        return hostsim::Reply::text(200, "late");
    });
    struct Case {
        double requestTimeout;
        std::optional<double> override;
        double advance;
    };
    // The first case uses the request's own 5 s. In the second the override of 1 s replaces the
    // request's 30 s, so the failure comes just after 1 s.
    for (Case tc : {Case{5, std::nullopt, 5.01}, Case{30, 1.0, 1.01}}) {
        Settings::setTimeoutOverride(tc.override);
        auto rec = std::make_shared<Recorder>();
        URLRequest req(host.baseUrl() + "slow");
        req.setTimeout(tc.requestTimeout);
        // Arrivals add up over both cases, so each waits for one more than it found. Advancing the
        // clock before the host has the request would test a different moment.
        int before = gate.arrived();
        auto c = load(req, rec);
        ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return gate.arrived() > before; }));
        // Stops just short of the limit, at 4.99 s and 0.99 s; the next 0.02 s passes it. Together
        // the two steps show that the time-out comes neither early nor late.
        clock.advance(tc.advance - 0.02);
        EXPECT_FALSE(rec->done());
        clock.advance(0.02);
        // No loop run is needed in between: advancing the clock past the limit delivers the
        // failure itself.
        ASSERT_TRUE(rec->error);
        EXPECT_EQ(rec->error->code, kURLErrorTimedOut);
        EXPECT_EQ(rec->calls, (std::vector<std::string>{"willSend", "fail"}));
        gate.release(); // the late reply changes nothing
        ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return gate.passed() > before; }));
        // Gives anything the late reply may have queued its chance to run before the calls are
        // counted again.
        foundation::RunLoop::main().runUntilIdle();
        EXPECT_EQ(rec->calls.size(), 2u);
    }
}

// A script's clock moves only when the script lets time pass, and then waits for replies in
// real time as if they took none: a reply within the request's limit arrives, a later one fails.
TEST_F(URLConnectionTest, OnAScriptsClockALimitHoldsAsOnTheWall) {
    foundation::ScopedManualClock clock;
    // Without this, moving the clock would not wait for the host, and the limit could pass before
    // a reply that takes real time had come in.
    clock.setAwaitsOutsideWork(true);
    struct Case {
        double held, limit;
        bool arrives;
    };
    // Ten times apart, so that a busy machine's late wake-ups cannot turn one into the other.
    for (Case tc : {Case{0.2, 2.0, true}, Case{2.0, 0.2, false}}) {
        SCOPED_TRACE(tc.held);
        // The case is copied into the handler, which runs on the host's side and may still be
        // waiting out its delay when this round has moved on.
        host.route("/held", [tc](const hostsim::Request&) {
            auto r = hostsim::Reply::text(200, "late");
            r.delaySeconds = tc.held;
            return r;
        });
        auto rec = std::make_shared<Recorder>();
        URLRequest req(host.baseUrl() + "held");
        req.setTimeout(tc.limit);
        const auto start = std::chrono::steady_clock::now();
        auto c = load(req, rec);
        // 60 steps of 0.05 s make 3 s, more than the 2 s that either the reply or the limit can
        // take, so both cases end within the loop.
        for (int step = 0; step < 60 && !rec->done(); ++step) clock.advance(0.05); // "wait 3" in steps
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ASSERT_TRUE(rec->done()) << took;
        EXPECT_EQ(!rec->error, tc.arrives) << (rec->error ? rec->error->description() : "") << " after " << took;

        // The same from a background job's blocking request.
        std::atomic<bool> done{false};
        URLConnection::SyncResult r;
        foundation::Dispatch::globalAsync([&] {
            r = URLConnection::sendSynchronousRequest(req);
            // Set last: the main thread reads r only after it has seen done, and the atomic makes
            // the finished result visible to it.
            done = true;
        });
        // The job blocks its own thread, so the main thread has to keep the clock moving for the
        // limit to be reached.
        for (int step = 0; step < 60 && !done; ++step) clock.advance(0.05);
        ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return done.load(); }));
        EXPECT_EQ(!r.error, tc.arrives) << "blocking";
    }
}

TEST_F(URLConnectionTest, TimeOutCountsFromTheLastProgress) {
    foundation::ScopedManualClock clock;
    // The head announces 6 bytes and only 3 follow, so the transfer has made progress but cannot
    // finish. The peer sends no more until its destructor runs.
    nettest::HeldReplyPeer peer("HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nabc");
    auto rec = std::make_shared<Recorder>();
    URLRequest req("http://127.0.0.1:" + std::to_string(peer.port()) + "/part");
    req.setTimeout(5);
    auto c = load(req, rec);
    clock.advance(3);
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return rec->body == "abc"; })); // progress at 3 s
    // 3 + 4.98 = 7.98 s, just short of the 8 s at which the limit now ends; the next 0.04 s
    // reaches 8.02 s. Counted from the start, the request would have failed at 5 s.
    clock.advance(4.98); // past the first 5 s: the time-out now counts from 3 s
    EXPECT_FALSE(rec->done());
    clock.advance(0.04);
    ASSERT_TRUE(rec->error);
    EXPECT_EQ(rec->error->code, kURLErrorTimedOut);
}

// A request the host acts on goes out once: when a kept-alive connection closes without a reply,
// libcurl would send it again on a new one. The caller hears of the lost connection instead.
TEST_F(URLConnectionTest, APostIsSentOnceWhenAKeptAliveConnectionDrops) {
    host.route("GET", "/warm", hostsim::Reply::text(200, "ok"));
    host.route("POST", "/order", hostsim::Reply::closeWithoutReply());
    struct Case {
        const char* name;
        std::function<std::optional<NetError>(const URLRequest&)> send;
    };
    // Both ways of sending take the same two steps, a GET that leaves a connection open and a POST
    // that loses it, and each must report the same error.
    const Case cases[] = {
        {"asynchronous",
         [&](const URLRequest& req) {
             auto rec = std::make_shared<Recorder>();
             auto c = load(req, rec);
             // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
             // that returns one cannot do.
             EXPECT_TRUE(waitDone(*rec));
             return rec->error;
         }},
        {"synchronous", [](const URLRequest& req) { return URLConnection::sendSynchronousRequest(req).error; }},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        ASSERT_FALSE(tc.send(URLRequest(host.baseUrl() + "warm"))); // leaves a kept-alive connection
        // The count below covers this round only; the first round's POST to /order would otherwise
        // be added to the second's.
        host.clearRequests();
        auto error = tc.send(formPost("order", "item=1"));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code, kURLErrorNetworkConnectionLost);
        EXPECT_EQ(host.requestsTo("/order").size(), 1u);
    }
}

TEST_F(URLConnectionTest, TransportFailuresCarryThePlatformCodes) {
    host.route("GET", "/drop", hostsim::Reply::closeWithoutReply());
    host.route("GET", "/loop", hostsim::Reply::redirect(302, "/loop"));
    struct Case {
        std::string url;
        long code;
    };
    // One address for each kind of failure: a port nobody listens on, a host that hangs up, a
    // redirect to itself without end, and a scheme that is not supported.
    for (const Case& tc : {Case{"http://127.0.0.1:" + std::to_string(nettest::closedPort()) + "/x",
                                kURLErrorCannotConnectToHost},
                           Case{host.baseUrl() + "drop", kURLErrorNetworkConnectionLost},
                           Case{host.baseUrl() + "loop", kURLErrorHTTPTooManyRedirects},
                           Case{"ftp://127.0.0.1/x", kURLErrorUnsupportedURL}}) {
        SCOPED_TRACE(tc.url);
        auto rec = std::make_shared<Recorder>();
        auto c = load(URLRequest(tc.url), rec);
        ASSERT_TRUE(waitDone(*rec));
        ASSERT_TRUE(rec->error);
        EXPECT_EQ(rec->error->code, tc.code);
        EXPECT_EQ(rec->error->domain, kURLErrorDomain);
        // The error names the address, so a handler that gets only the error can still tell which
        // request it belongs to.
        EXPECT_EQ(rec->error->userInfo["url"], tc.url);
        // This holds for the redirect loop as well: its 302 replies are followed and are not shown
        // to the delegate as a response.
        EXPECT_FALSE(rec->response);
    }
}

// A reply past its bound fails the request; one that announces too much is refused before a
// byte of it is read; neither grows the process with the host.
TEST_F(URLConnectionTest, ARepliesBoundEndsItAsAFailure) {
    constexpr std::uint64_t kSlack = std::uint64_t{16} << 20; // what the sockets hold on the way
    host.route("GET", "/endless", hostsim::Reply::endlessBody());
    host.route("GET", "/announced", hostsim::Reply::endlessBody(1'000'000'000'000ULL));
    host.route("GET", "/exact", hostsim::Reply::text(200, std::string(1000, 'a')));
    struct Case {
        std::string path;
        std::size_t limit;
        bool fails;
        bool headShown; // the head came before the bound was reached
    };
    // The endless reply passes 1 MiB only after its head was delivered. The announced one gives
    // its length in the head and is refused there, so not even a response is seen. The bound
    // itself is allowed: 1000 bytes fit a limit of 1000, while a limit of 999 refuses them by
    // their announced length.
    for (const Case& tc : {Case{"endless", std::size_t{1} << 20, true, true},
                           Case{"announced", URLRequest::kDefaultReplyLimit, true, false},
                           Case{"exact", 1000, false, true},
                           Case{"exact", 999, true, false}}) {
        SCOPED_TRACE(tc.path + " " + std::to_string(tc.limit));
        // The host's count runs on over all rounds, so each round compares with where it began.
        const auto sentBefore = host.endlessBytesSent();
        URLRequest req(host.baseUrl() + tc.path);
        req.setReplyLimit(tc.limit);
        auto rec = std::make_shared<Recorder>();
        auto c = load(req, rec);
        ASSERT_TRUE(waitDone(*rec));
        // Pieces delivered before the failure stay in the Recorder, but they never add up to more
        // than the limit.
        EXPECT_LE(rec->body.size(), tc.limit);
        EXPECT_EQ(rec->response.has_value(), tc.headShown);
        // Shows that the host was stopped too, and that the client did not just read on and drop
        // the bytes.
        EXPECT_LT(host.endlessBytesSent() - sentBefore, tc.limit + kSlack);
        if (!tc.fails) {
            EXPECT_TRUE(rec->finished);
            continue;
        }
        ASSERT_TRUE(rec->error);
        EXPECT_EQ(rec->error->code, kURLErrorDataLengthExceedsMaximum);
        EXPECT_EQ(rec->calls.back(), "fail");
        if (!tc.headShown) {
            EXPECT_TRUE(rec->body.empty());
        }
    }
}

TEST_F(URLConnectionTest, ASynchronousSendEndsAtTheBoundToo) {
    host.route("GET", "/endless", hostsim::Reply::endlessBody());
    URLConnection::SyncResult r;
    std::atomic<bool> done{false};
    foundation::Dispatch::globalAsync([&] {
        URLRequest req(host.baseUrl() + "endless");
        req.setReplyLimit(std::size_t{1} << 20);
        r = URLConnection::sendSynchronousRequest(req);
        done = true;
    });
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return done.load(); }));
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->code, kURLErrorDataLengthExceedsMaximum);
    // A blocking caller gets no part of the body along with the error, unlike a delegate, which
    // may have received pieces before the failure.
    EXPECT_TRUE(r.data.empty());
}

// Many HTTP clients turn a POST into a GET when they follow a 302. Here the second request has to
// be the same POST, with its body and fields, at the new address.
TEST_F(URLConnectionTest, RedirectKeepsMethodHeadersAndBody) {
    host.route("POST", "/old", hostsim::Reply::redirect(302, "/new"));
    host.route("POST", "/new", hostsim::Reply::text(200, "moved"));
    auto rec = std::make_shared<Recorder>();
    auto c = load(formPost("old", "k=v"), rec);
    ASSERT_TRUE(waitDone(*rec));
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"willSend", "redirect", "response", "data", "finish"}));
    // sent[0] is the first request and sent[1] the one proposed for the redirect. The host gave
    // only the path "/new", which is resolved against the old address before the delegate is
    // asked.
    EXPECT_EQ(rec->sent.at(1).url(), host.baseUrl() + "new");
    EXPECT_EQ(rec->body, "moved");
    auto moved = host.requestsTo("/new");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].method, "POST");
    EXPECT_EQ(moved[0].field("k"), "v");
    EXPECT_EQ(moved[0].header("X-Trace"), "t1");
    // The connection's current request moves on with the redirect and no longer names the address
    // first asked for.
    EXPECT_EQ(c->currentRequest().url(), host.baseUrl() + "new");
}

TEST_F(URLConnectionTest, RedirectRefusedByDelegateDeliversTheRedirectReply) {
    host.route("GET", "/old", hostsim::Reply::redirect(301, "/new"));
    auto rec = std::make_shared<Recorder>();
    rec->onWillSend = [](const URLRequest& r, const URLResponse* redirect) -> std::optional<URLRequest> {
        // The first request is offered with no redirect and must be let through; only the second
        // call, which carries the 301, is refused.
        if (redirect) return std::nullopt;
        return r;
    };
    auto c = load(URLRequest(host.baseUrl() + "old"), rec);
    ASSERT_TRUE(waitDone(*rec));
    // Refusing a redirect is not an error: the 301 becomes the final reply, and the exchange
    // finishes normally.
    EXPECT_TRUE(rec->finished);
    EXPECT_EQ(rec->response->statusCode, 301);
    EXPECT_TRUE(host.requestsTo("/new").empty());
}

TEST_F(URLConnectionTest, WillSendRequestMayChangeTheFirstRequest) {
    host.route("GET", "/h", hostsim::Reply::text(200, "ok"));
    auto rec = std::make_shared<Recorder>();
    // Takes the request by value so that it can change its copy; what goes out is the request
    // returned, not the one given to create().
    rec->onWillSend = [](URLRequest r, const URLResponse*) -> std::optional<URLRequest> {
        r.setHeader("Accept-Language", "zh-Hans, en-us");
        return r;
    };
    auto c = load(URLRequest(host.baseUrl() + "h"), rec);
    ASSERT_TRUE(waitDone(*rec));
    ASSERT_EQ(host.requests().size(), 1u);
    EXPECT_EQ(host.requests()[0].header("Accept-Language"), "zh-Hans, en-us");
}

TEST_F(URLConnectionTest, CancelWhileRunningSilencesTheDelegateEvenWhenTheReplyArrives) {
    host.route("/held", [this](const hostsim::Request&) {
        gate.pass();
        return hostsim::Reply::text(200, "too late");
    });
    host.route("GET", "/after", hostsim::Reply::text(200, "ok"));
    auto rec = std::make_shared<Recorder>();
    auto c = load(URLRequest(host.baseUrl() + "held"), rec);
    // Waits until the host has the request, so that the cancel falls in the middle of an exchange
    // and not before it.
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return gate.arrived() == 1; }));
    c->cancel();
    EXPECT_TRUE(c->isCancelled());
    gate.release();
    // The handler has now been let go, so a reply can still come in after the cancel.
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return gate.passed() == 1; }));
    // A later exchange on the same loop completes; the cancelled one still says nothing.
    auto after = std::make_shared<Recorder>();
    auto c2 = load(URLRequest(host.baseUrl() + "after"), after);
    ASSERT_TRUE(waitDone(*after));
    foundation::RunLoop::main().runUntilIdle();
    // The one entry dates from before the cancel. Neither a response nor a failure follows it, so
    // a caller that cancels must not wait for a last call.
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"willSend"}));
}

TEST_F(URLConnectionTest, ADelegateThatIsGoneHearsNothing) {
    host.route("GET", "/x", hostsim::Reply::text(200, "ok"));
    auto rec = std::make_shared<Recorder>();
    std::weak_ptr<URLConnection> weak;
    {
        auto c = load(URLRequest(host.baseUrl() + "x"), rec);
        weak = c;
        rec.reset(); // the delegate is gone; the connection must not touch it
    }
    // The local pointer went with the block, so the connection expires only once whatever else
    // held it during the exchange has let go too. A connection that kept itself alive would fail
    // here.
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return weak.expired(); }));
}

TEST_F(URLConnectionTest, SynchronousSendFromABackgroundThread) {
    host.route("POST", "/sync", [](const hostsim::Request& r) {
        return hostsim::Reply::text(200, "got " + r.field("q"), {{"Etag", "304"}});
    });
    host.route("POST", "/hop", hostsim::Reply::redirect(302, "/sync"));
    // Declared outside the job, which fills them from its own thread; they are read only after
    // done is seen.
    URLConnection::SyncResult ok, hopped, refused;
    std::atomic<bool> done{false};
    foundation::Dispatch::globalAsync([&] {
        URLRequest req(host.baseUrl() + "sync");
        req.setMethod("POST");
        req.setBody("q=1");
        ok = URLConnection::sendSynchronousRequest(req);
        // The same request goes to a path that redirects to /sync. Getting "got 1" again shows
        // that the blocking send follows the redirect and repeats the POST with its body.
        req.setUrl(host.baseUrl() + "hop");
        hopped = URLConnection::sendSynchronousRequest(req);
        refused = URLConnection::sendSynchronousRequest(
            URLRequest("http://127.0.0.1:" + std::to_string(nettest::closedPort()) + "/"));
        done = true;
    });
    // Runs the main loop while the job blocks, so the wait does not stop main-thread work.
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return done.load(); }));
    ASSERT_FALSE(ok.error);
    ASSERT_TRUE(ok.response);
    EXPECT_EQ(ok.response->statusCode, 200);
    EXPECT_EQ(ok.response->headers.value("etag"), "304");
    EXPECT_EQ(ok.data, "got 1");
    ASSERT_FALSE(hopped.error);
    EXPECT_EQ(hopped.data, "got 1");
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->code, kURLErrorCannotConnectToHost);
    // With no connection there was no reply, so the result has an error and an empty response.
    EXPECT_FALSE(refused.response);
}

TEST_F(URLConnectionTest, SynchronousSendTimesOut) {
    host.route("/slow", [this](const hostsim::Request&) {
        gate.pass();
        return hostsim::Reply::text(200, "late");
    });
    // The override also covers a request that sets no time limit of its own, such as the one sent
    // below.
    Settings::setTimeoutOverride(0.2); // real time: nothing else can drive a blocked thread
    URLConnection::SyncResult r;
    std::atomic<bool> done{false};
    foundation::Dispatch::globalAsync([&] {
        r = URLConnection::sendSynchronousRequest(URLRequest(host.baseUrl() + "slow"));
        done = true;
    });
    // The handler is still held at the gate at this point, so only the time-out can end the send;
    // TearDown() lets the handler go afterwards.
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return done.load(); }));
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->code, kURLErrorTimedOut);
}

// ---- TLS

class TlsTest : public ::testing::Test {
protected:
    // Makes one GET of /t and waits for its end, whichever that is; the caller checks the outcome.
    // A failed wait is only an EXPECT, as the function has to return the Recorder.
    std::shared_ptr<Recorder> get(const std::string& url) {
        auto rec = std::make_shared<Recorder>();
        connection = URLConnection::create(URLRequest(url + "t"), rec);
        EXPECT_TRUE(foundation::RunLoop::main().runUntil([&] { return rec->done(); }));
        return rec;
    }
    // Kept in the fixture so that the connection outlives get(); the next request replaces it.
    std::shared_ptr<URLConnection> connection;
};

TEST_F(TlsTest, SelfSignedHostIsRefusedUnlessTheDelegateProceeds) {
    // The host is local to the test, since each one starts it with a different kind of
    // certificate.
    hostsim::FakeHost host;
    host.route("GET", "/t", hostsim::Reply::text(200, "secret"));
    host.startSelfSignedTls();
    Settings::setExtraCaFile(hostsim::testCaPath()); // another authority does not help

    auto refused = get(host.tlsBaseUrl());
    ASSERT_TRUE(refused->error);
    EXPECT_EQ(refused->error->code, kURLErrorServerCertificateUntrusted);
    // The delegate was asked once and, having no answer set, left it to the base class, which does
    // not proceed.
    EXPECT_EQ(refused->trustAsked, 1);
    EXPECT_EQ(refused->trustHost, "127.0.0.1"); // the host alone, as libcurl connects to it
    EXPECT_FALSE(refused->response);
    // The refusal comes during the handshake, before the request is sent, so the host has nothing
    // on record.
    EXPECT_TRUE(host.requests().empty());

    auto rec = std::make_shared<Recorder>();
    // The same host and certificate as before; the delegate's answer is the only difference, and
    // it lets the exchange finish.
    rec->trustAnswer = TrustDecision::Proceed;
    connection = URLConnection::create(URLRequest(host.tlsBaseUrl() + "t"), rec);
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return rec->done(); }));
    EXPECT_TRUE(rec->finished);
    EXPECT_EQ(rec->body, "secret");

    // A blocking send has no delegate to ask, so the certificate is refused. That also shows that
    // the Proceed just given held for its own connection and not for the host from then on.
    auto sync = URLConnection::sendSynchronousRequest(URLRequest(host.tlsBaseUrl() + "t"));
    ASSERT_TRUE(sync.error);
    EXPECT_EQ(sync.error->code, kURLErrorServerCertificateUntrusted);
}

TEST_F(TlsTest, TestAuthorityHostIsAcceptedOnlyWithTheExtraCaFile) {
    hostsim::FakeHost host;
    host.route("GET", "/t", hostsim::Reply::text(200, "hello"));
    host.startTls();

    // Without the extra file the test authority is unknown, so its certificate is refused like a
    // self-signed one.
    auto before = get(host.tlsBaseUrl());
    ASSERT_TRUE(before->error);
    EXPECT_EQ(before->error->code, kURLErrorServerCertificateUntrusted);

    Settings::setExtraCaFile(hostsim::testCaPath());
    auto accepted = get(host.tlsBaseUrl());
    EXPECT_TRUE(accepted->finished);
    // The delegate is asked only when the check of the certificate fails; here it passed, so the
    // count stays at zero.
    EXPECT_EQ(accepted->trustAsked, 0);
    EXPECT_EQ(accepted->body, "hello");
    // The extra file counts for blocking sends as well, which have no other way to accept this
    // host.
    auto sync = URLConnection::sendSynchronousRequest(URLRequest(host.tlsBaseUrl() + "t"));
    ASSERT_FALSE(sync.error);
    EXPECT_EQ(sync.data, "hello");

    // The authority leaves no trace in the shared store (a new host: no kept-alive connection).
    Settings::setExtraCaFile("");
    hostsim::FakeHost other;
    other.route("GET", "/t", hostsim::Reply::text(200, "hello"));
    other.startTls();
    // The same kind of certificate as the one just accepted, now refused again: the extra
    // authority applies only while it is set.
    auto after = get(other.tlsBaseUrl());
    ASSERT_TRUE(after->error);
    EXPECT_EQ(after->error->code, kURLErrorServerCertificateUntrusted);
}

} // namespace
