// The synchronous request: the final URL with every field in the query, its own ETag cache
// keyed by the enciphered URL without the user part, and the failures it raises.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <nlohmann/json.hpp>

#include "classes/account/User.h"
#include "classes/common/DeviceInfo.h"
#include "classes/common/ETagStore.h"
#include "classes/common/HttpRequest.h"
#include "classes/common/NamedException.h"
#include "classes/common/Url.h"
#include "classes/common/monitor/LogFileUtil.h"
#include "classes/common/monitor/Logger.h"
#include "classes/common/monitor/MonitorCenter.h"
#include "hostsim/Reply.h"
#include "platform/foundation/Dispatch.h"
#include "tests/support/HttpTestSupport.h"

namespace {

using httptest::HostTest;
using hostsim::HostProtocol;
using hostsim::Reply;
using Knob = hostsim::HostProtocol::ETagKnob;

// When doRequest raises, the body stays unset and finalUrl stays empty, since the throw leaves the
// block before finalUrl is assigned. A test on finalUrl therefore means something just where no
// failure was recorded.
struct SyncResult {
    std::optional<std::string> body;
    std::optional<NamedException> failure;
    std::string finalUrl;
};

class SyncRequestTest : public HostTest {
protected:
    // Runs the request on a background thread, as the features do.
    SyncResult perform(const std::string& u, const std::optional<HttpRequest::Params>& params = std::nullopt) {
        // The request is built inside the callable, so its constructor runs on the background
        // thread together with doRequest. u and params are captured by reference, which holds
        // because the call blocks until the block has run.
        return perform([&] { return std::make_unique<HttpRequest>(u, params); });
    }
    // Posts one block to the background queue and waits on the calling thread until it has set the
    // flag. The block writes r and done by reference, so both must stay in scope until it ends.
    // NamedException is the one type turned into a result; another exception would leave the block
    // uncaught.
    SyncResult perform(const std::function<std::unique_ptr<HttpRequest>()>& make) {
        SyncResult r;
        std::atomic<bool> done{false};
        foundation::Dispatch::globalAsync([&] {
            try {
                auto req = make();
                r.body = req->doRequest();
                r.finalUrl = req->getNewUrlString();
            } catch (const NamedException& e) {
                r.failure = e;
            }
            // Set after r is complete: the atomic store is what lets the waiting thread read r
            // without a data race.
            done = true;
            // The waiting side may be idle in the main run loop, so it is woken to look at the
            // flag again.
            foundation::RunLoop::main().wakeUp();
        });
        waitFor([&] { return done.load(); });
        return r;
    }
    // The echo path already carries an "action" field in its query, which is why a test appends
    // with "&" and counts one field more than it passed.
    std::string echoUrl() { return Url::appendToTovane3GRootUrl(HostProtocol::kMainEchoPath); }
    void TearDown() override {
        // Background blocks are drained before the monitor centre is reset and the base fixture
        // torn down, so that none of them runs across either step.
        waitFor([] { return foundation::Dispatch::globalPending() == 0; });
        MonitorCenter::reset();
        HostTest::TearDown();
    }
    // Everything the error log holds once the queued records are written.
    std::string errorLog() {
        // The order of the two waits matters: a block still pending could queue another record
        // after the logger had gone idle.
        waitFor([] { return foundation::Dispatch::globalPending() == 0; });
        Logger::sharedLogger()->waitUntilIdle();
        std::string all;
        std::error_code ec;
        // Given the error code, a missing log folder yields an empty range instead of an
        // exception, and the result is then an empty string. Files come in no fixed order, so
        // callers look for fragments and not for positions.
        for (const auto& e : std::filesystem::recursive_directory_iterator(LogFileUtil::getLogRootPath(), ec)) {
            if (!e.is_regular_file()) continue;
            std::ifstream in(e.path());
            std::stringstream ss;
            ss << in.rdbuf();
            all += ss.str();
        }
        return all;
    }
};

// Counts on no user being logged in: the expected prefix has userId, loginId and remoteIP with
// nothing after the equals sign.
TEST(HttpRequestURL, UserFieldsFirstThenTheRestEscaped) {
    HttpRequest req("http://h/p.wr?action=a", HttpRequest::Params{{"name", "a b"}, {"lang", "xx"}});
    const std::string u = req.getNewUrlString();
    // rfind with position 0 can match just at the start of the string, so a result of 0 means
    // "begins with".
    ASSERT_EQ(u.rfind("http://h/p.wr?action=a&userId=&loginId=&remoteIP=", 0), 0u) << u;
    // usersIdFk belongs to the user fields, so a caller's field has to come after it.
    const auto afterUser = u.find("&usersIdFk=");
    ASSERT_NE(afterUser, std::string::npos);
    EXPECT_LT(afterUser, u.find("name=a%20b"));
    EXPECT_NE(u.find("&lang=xx"), std::string::npos);
    // A caller's field replaces the base field of the same name. Were both sent, the query would
    // hold "lang" twice.
    EXPECT_EQ(u.find("lang=zh"), std::string::npos);
    // An address with no query gets "?" before userId, where the one above, which had "?action=a",
    // was continued with "&".
    EXPECT_EQ(HttpRequest("http://h/p").getNewUrlString().rfind("http://h/p?userId=", 0), 0u);
}

// Runs the encoder over an address without a query and one with a query, which differ in the
// joining character: "?" for seat.jsp, "&" after step=2.
TEST(HttpRequestURL, QueryEncoderMergesTheBaseFields) {
    const HttpRequest::Params fields{{"lang", "xx"}, {"seat", "12A & 12B"}};
    struct Case {
        const char* url;
        const char* joined;
    } cases[] = {{"http://h/seat.jsp", "http://h/seat.jsp?"}, {"http://h/seat.jsp?step=2", "http://h/seat.jsp?step=2&"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const std::string u = HttpRequest::urlEncode(c.url, fields);
        ASSERT_EQ(u.rfind(c.joined, 0), 0u) << u;
        // Every base field travels, the caller's "lang" replacing the base one, values escaped.
        for (const auto& [name, value] : HttpRequest::addBaseParams())
            EXPECT_NE(u.find(name + "="), std::string::npos) << name;
        EXPECT_NE(u.find("&lang=xx"), std::string::npos) << u;
        EXPECT_EQ(u.find("lang=zh"), std::string::npos) << u;
        // The seat value holds spaces and an "&". Left unescaped, the "&" would end the field
        // after "12A " and start a new one.
        EXPECT_NE(u.find("seat=" + Url::urlEncodeValue("12A & 12B")), std::string::npos) << u;
        EXPECT_EQ(u.find(' '), std::string::npos) << u;
    }
}

// The caller hands over x=2, yet the address must go out as it was given. The q=1 appended to it
// shows that the address's own query survives.
TEST_F(SyncRequestTest, OutsideServiceFormSendsTheAddressUnchanged) {
    const std::string u = echoUrl() + "&q=1";
    auto r = perform([&] {
        return HttpRequest::initHttpRequestSina(u, 30, "POST", HttpRequest::Params{{"x", "2"}});
    });
    // The streamed text is evaluated just when the assertion fails, so the empty optional is not
    // dereferenced on success.
    ASSERT_FALSE(r.failure) << r.failure->reason();
    EXPECT_EQ(r.finalUrl, u);
    auto reqs = host.requestsTo(HostProtocol::kMainEchoPath);
    ASSERT_EQ(reqs.size(), 1u);
    // No base fields and no caller fields: only what the address itself holds.
    EXPECT_EQ(reqs[0].query.count("deviceSN"), 0u);
    EXPECT_EQ(reqs[0].query.count("x"), 0u);
    EXPECT_EQ(reqs[0].query.at("q"), "1");
    EXPECT_EQ(reqs[0].body, "");
}

TEST_F(SyncRequestTest, EveryFieldInTheQueryAndAnEmptyBody) {
    auto r = perform(echoUrl(), HttpRequest::Params{{"x", "1 2"}});
    ASSERT_FALSE(r.failure);
    auto reqs = host.requestsTo(HostProtocol::kMainEchoPath);
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].method, "POST");
    EXPECT_EQ(reqs[0].body, "");
    // The empty body is announced by an explicit zero length; the header is not left out.
    EXPECT_EQ(reqs[0].header("Content-Length"), "0");
    EXPECT_EQ(reqs[0].query.at("x"), "1 2");
    EXPECT_EQ(reqs[0].query.size(), 15u); // 13 base fields, "action" and "x"
    // The body may be dereferenced here because the assertion above ruled out a failure.
    EXPECT_EQ(nlohmann::json::parse(*r.body)["method"], "POST");
}

// Asked so, the fields go in the body and the address stays as given; such a request sends no
// tag and its reply is never reused, but an empty reply is still a failure.
TEST_F(SyncRequestTest, BodyFormKeepsTheAddressBareAndStaysOutOfTheTagCache) {
    // A user id that is not empty lets the check further down tell a userId that reached the body
    // from a missing one.
    User::sharedInstance()->setUserId("U7");
    auto bodyForm = [&] {
        auto req = std::make_unique<HttpRequest>(echoUrl(), HttpRequest::Params{{"req", "a b&c"}});
        req->sendFieldsInBody();
        return req;
    };
    protocol->setETagKnob(Knob::NewTag, "t1");
    auto first = perform(bodyForm);
    ASSERT_FALSE(first.failure) << first.failure->reason();
    EXPECT_EQ(first.finalUrl, echoUrl());
    protocol->setETagKnob(Knob::NotModified);
    auto second = perform(bodyForm);
    ASSERT_FALSE(second.failure);
    // Had the first body been stored under its tag, the not-modified reply would have brought it
    // back and the two would be equal.
    EXPECT_NE(second.body, first.body) << "the first reply was not kept";
    auto reqs = host.requestsTo(HostProtocol::kMainEchoPath);
    ASSERT_EQ(reqs.size(), 2u);
    for (const auto& r : reqs) {
        EXPECT_EQ(r.query.size(), 1u) << "only the path's own \"action\"";
        EXPECT_EQ(r.field("req"), "a b&c");
        EXPECT_EQ(r.field("userId"), "U7");
        EXPECT_EQ(r.field("Etag"), "");
    }

    host.route("POST", "tovane3g/sync", Reply::empty());
    auto empty = perform([&] {
        auto req = std::make_unique<HttpRequest>(Url::appendToTovane3GRootUrl("tovane3g/sync"));
        req->sendFieldsInBody();
        return req;
    });
    ASSERT_TRUE(empty.failure);
    EXPECT_EQ(empty.failure->reason(), "网络连接异常,请稍后再试!");
}

// Four requests in a row: the first stores a body under t1, the second sends t1 and gets that body
// back, and the last two go out as another user with the same tag.
TEST_F(SyncRequestTest, ETagRoundTripWithTheTagLastInTheQuery) {
    protocol->setETagKnob(Knob::NewTag, "t1");
    auto first = perform(echoUrl());
    ASSERT_TRUE(first.body);

    protocol->setETagKnob(Knob::NotModified);
    auto second = perform(echoUrl());
    ASSERT_TRUE(second.body) << (second.failure ? second.failure->reason() : "");
    EXPECT_EQ(*second.body, *first.body);
    auto reqs = host.requestsTo(HostProtocol::kMainEchoPath);
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[1].query.at("Etag"), "t1");
    // The tag goes after the other fields, so the address in front of it reads the same with or
    // without a stored tag.
    EXPECT_TRUE(second.finalUrl.ends_with("&Etag=t1")) << second.finalUrl;

    // Another user shares the entry: the user part is not in the key.
    User::sharedInstance()->setUserId("U9");
    protocol->setETagKnob(Knob::NoCache);
    auto third = perform(echoUrl());
    EXPECT_NE(*third.body, *first.body);
    perform(echoUrl());
    reqs = host.requestsTo(HostProtocol::kMainEchoPath);
    // The last entry is the fourth request. Its t1 also shows that the NoCache reply to the third
    // neither dropped nor replaced the stored tag.
    EXPECT_EQ(reqs.back().query.at("Etag"), "t1");
    EXPECT_EQ(reqs.back().query.at("userId"), "U9");
}

TEST_F(SyncRequestTest, NotModifiedWithNothingStoredReturnsTheEmptyBody) {
    protocol->setETagKnob(Knob::NotModified);
    auto r = perform(echoUrl());
    EXPECT_FALSE(r.failure);
    // Comparing the optional itself also checks that a value is there: an unset body does not
    // equal an empty string.
    EXPECT_EQ(r.body, std::string());
}

// A "304" serves the body of the tag the request sent, even when other replies took the store
// past its bound while the request was out and dropped that body.
TEST_F(SyncRequestTest, ANotModifiedFindsItsBodyAfterTheStoreFilledUpMeanwhile) {
    const std::string filler(ETagStore::kMaxBytes / 10, 'f');
    // Read by the route handler and raised by the test between the two requests, hence atomic.
    std::atomic<bool> fillFirst{false};
    const auto serve = httptest::tagging([](const hostsim::Request&) { return Reply::json({{"fares", "full"}}); });
    host.route("POST", "tovane3g/tagged", [&, serve](const hostsim::Request& r) {
        // Other tagged replies land while this one is out.
        if (fillFirst && httptest::sentTag(r))
            for (int i = 0; i < 5; ++i) ETagStore(false).store("other" + std::to_string(i), "o", filler);
        return serve(r);
    });
    const std::string address = Url::appendToTovane3GRootUrl("tovane3g/tagged");
    const auto first = perform(address);
    ASSERT_TRUE(first.body && !first.body->empty());
    fillFirst = true;
    const auto second = perform(address);
    ASSERT_TRUE(second.body) << (second.failure ? second.failure->reason() : "");
    EXPECT_EQ(second.body, first.body);
    EXPECT_TRUE(second.finalUrl.ends_with("&Etag=t1")) << second.finalUrl;
}

// The status does not decide: a 500 and a 404 that carry a body are returned as they come, while
// an error page, an empty reply and a dropped connection raise one and the same message under an
// empty name.
TEST_F(SyncRequestTest, RepliesAndFailures) {
    struct Case {
        const char* name;
        Reply reply;
        bool raises;
    } cases[] = {
        {"error page", Reply::errorPage(), true},
        {"empty without tag", Reply::empty(), true},
        {"500 with json", Reply::text(500, "{\"a\":1}"), false},
        {"404 with text", Reply::text(404, "gone"), false},
        {"dropped", Reply::closeWithoutReply(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round routes the same path again, so the case relies on the new reply taking the
        // place of the one before.
        host.route("POST", "tovane3g/sync", c.reply);
        auto r = perform(Url::appendToTovane3GRootUrl("tovane3g/sync"));
        if (c.raises) {
            ASSERT_TRUE(r.failure);
            EXPECT_EQ(r.failure->name(), "");
            EXPECT_EQ(r.failure->reason(), "网络连接异常,请稍后再试!");
        } else {
            ASSERT_FALSE(r.failure);
            EXPECT_EQ(r.body, c.reply.body);
        }
    }
}

TEST_F(SyncRequestTest, ErrorLogEntryKeepsTheAddressWithoutItsQuery) {
    User::sharedInstance()->setUserId("SECRET-USER");
    host.route("POST", "tovane3g/page.wr", Reply::errorPage());
    const std::string u = Url::appendToTovane3GRootUrl("tovane3g/page.wr");
    auto r = perform(u + "?action=x");
    ASSERT_TRUE(r.failure);
    const std::string log = errorLog();
    EXPECT_NE(log.find("-[HttpRequest doRequest], [Line: "), std::string::npos) << log;
    // The line break expected straight after the address proves that the query was cut:
    // "?action=x" or a base field would stand between them.
    EXPECT_NE(log.find("], url: " + u + "\n error: "), std::string::npos) << log;
    EXPECT_NE(log.find("error.jsp"), std::string::npos);
    EXPECT_EQ(log.find("SECRET-USER"), std::string::npos);
    EXPECT_EQ(log.find("deviceSN"), std::string::npos);
}

// A 31 MB error page leaves only its head in the error log: the log folder's other files stay.
TEST_F(SyncRequestTest, AHugeErrorPageLeavesOnlyItsHeadInTheLog) {
    const std::string earlier =
        LogFileUtil::getLogRootPath() + "/" + DeviceInfo::getCurrentDeviceUUID() + "_Other_100.txt";
    std::filesystem::create_directories(LogFileUtil::getLogRootPath());
    // The temporary stream is closed at the end of this statement, so the record is on disk before
    // the request runs. Binary mode keeps the line ends as written.
    std::ofstream(earlier, std::ios::binary) << "[t]\r\nearlier record\r\n";
    // The title stands before the filler, so a log that keeps the head of the page still names it.
    const std::string page =
        "<html><head><title>error.jsp</title></head><body>" + std::string(31'000'000, 'x') + "</body></html>";
    // The page comes with status 200, so it is its content that makes the request raise.
    host.route("POST", "tovane3g/huge.wr", Reply::text(200, page, {{"Content-Type", "text/html;charset=UTF-8"}}));
    auto r = perform(Url::appendToTovane3GRootUrl("tovane3g/huge.wr"));
    ASSERT_TRUE(r.failure);
    const std::string log = errorLog();
    EXPECT_NE(log.find("earlier record"), std::string::npos);
    EXPECT_NE(log.find("<title>error.jsp</title>"), std::string::npos);
    EXPECT_NE(log.find(" bytes cut]"), std::string::npos);
    // The limit covers the files errorLog() joined together, the earlier record included, and not
    // just the new entry.
    EXPECT_LT(log.size(), 4096u);
}

} // namespace
