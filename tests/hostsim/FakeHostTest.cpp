// Routing, decoding and the request log, seen through a plain HTTP client.
#include <gtest/gtest.h>
#include <httplib.h>

#include "hostsim/FakeHost.h"

using hostsim::FakeHost;
using hostsim::Reply;
using hostsim::Request;

namespace {
// Starts the host and hands back its port in one expression, so that a member initializer can use
// it; the port can be read only once the host has started.
int started(FakeHost& host) {
    host.start();
    return host.port();
}

// Member order matters here: host is built first, then the client's initializer starts it and
// takes its port. Swapped, the client would be initialized from a host not yet constructed.
// Destruction runs in reverse, so the client goes before its host.
struct Running {
    FakeHost host;
    httplib::Client client{"127.0.0.1", started(host)};
};
} // namespace

TEST(FakeHost, ServesOnFreePortAtBaseUrl) {
    FakeHost host;
    host.start();
    ASSERT_GT(host.port(), 0);
    EXPECT_EQ(host.baseUrl(), "http://127.0.0.1:" + std::to_string(host.port()) + "/");
    FakeHost second;
    // An explicit port is not swapped for a free one: the first host still holds it, so start
    // throws and the second host's port stays 0.
    EXPECT_THROW(second.start(host.port()), std::runtime_error);
    EXPECT_EQ(second.port(), 0);
}

TEST(FakeHost, PostRouteSeesDecodedFormAndHeaders) {
    Running r;
    Request seen;
    // The key has no leading slash and names one query pair, yet it takes a request whose path has
    // the slash and whose query also carries lang.
    r.host.route("POST", "tovane3g/remote/wr/login.wr?action=login", [&](const Request& req) {
        seen = req;
        return Reply::json({{"code", "0000"}});
    });
    httplib::Headers headers{{"Etag", "abc-1"}, {"X-Device", "ios"}};
    // "+" is a space, "%2B" a plus, multi-byte text arrives as UTF-8.
    auto res = r.client.Post("/tovane3g/remote/wr/login.wr?action=login&lang=zh", headers,
                             "userId=u%2B1&name=%E5%B2%9A%E7%BE%BD&note=a+b&empty=",
                             "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(nlohmann::json::parse(res->body)["code"], "0000");
    EXPECT_EQ(res->get_header_value("Content-Type"), "application/json;charset=UTF-8");

    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.path, "/tovane3g/remote/wr/login.wr");
    // Query and form stay separate maps: the action and lang pairs from the URL do not show up
    // among the form fields, nor the reverse.
    EXPECT_EQ(seen.query, (std::map<std::string, std::string>{{"action", "login"}, {"lang", "zh"}}));
    EXPECT_EQ(seen.form, (std::map<std::string, std::string>{
                             {"userId", "u+1"}, {"name", "岚羽"}, {"note", "a b"}, {"empty", ""}}));
    EXPECT_EQ(seen.header("etag"), "abc-1");
    EXPECT_EQ(seen.header("ETAG"), "abc-1");
    EXPECT_EQ(seen.header("x-device"), "ios");
    EXPECT_EQ(seen.header("REMOTE_ADDR"), "");  // the server's own bookkeeping is not a header
    // Decoding leaves the raw body as it was sent, with its escapes intact.
    EXPECT_EQ(seen.body, "userId=u%2B1&name=%E5%B2%9A%E7%BE%BD&note=a+b&empty=");

    auto log = r.host.requests();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].field("name"), "岚羽");
    EXPECT_GE(std::chrono::system_clock::now(), log[0].received);
}

TEST(FakeHost, GetFormComesFromQuery) {
    Running r;
    r.host.route("GET", "/ZOzedevidIruvurir/m/weather/get", Reply::text(200, "ok"));
    ASSERT_TRUE(r.client.Get("/ZOzedevidIruvurir/m/weather/get?city=%E5%8C%97%E4%BA%AC&day=1"));
    // A GET has no body to read fields from, so field() finds the decoded query values.
    auto log = r.host.requestsTo("ZOzedevidIruvurir/m/weather/get");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].field("city"), "北京");
    EXPECT_EQ(log[0].field("day"), "1");
}

TEST(FakeHost, RouteKeysMatchPathAndQueryPairs) {
    Running r;
    const std::string act = "/tovane3g/remote/wr/act.wr";
    // Without a method the route answers GET and POST alike, which makes it the fallback for this
    // path.
    r.host.route("tovane3g/remote/wr/act.wr", [](const Request&) { return Reply::text(200, "generic"); });
    r.host.route("POST", act + "?action=movieStar", Reply::text(200, "keys"));
    r.host.route("GET", "/tour3g/rest/hotel?city=PEK&type=a", Reply::text(200, "hotel-a"));
    r.host.route("GET", "/tour3g/rest/hotel?city=PEK&type=a", Reply::text(200, "hotel-a2"));  // replaces
    // Registered after the two-pair route and matching the same requests when type=a is present.
    // The two-pair route still wins, while movieStar wins though added after its generic route, so
    // the number of pairs decides and not the order of registration.
    r.host.route("GET", "tour3g/rest/hotel?city=PEK", Reply::text(200, "hotel"));

    struct Case {
        const char* method;
        std::string target;
        int status;
        const char* body;
    } cases[] = {
        {"POST", act + "?action=movieStar", 200, "keys"},
        {"POST", act + "?x=1&action=movieStar", 200, "keys"},      // extra pairs are fine
        {"GET", act + "?action=movieStar", 200, "generic"},        // method-bound route skipped
        {"POST", act + "?action=other", 200, "generic"},
        {"POST", act, 200, "generic"},
        {"GET", "/tour3g/rest/hotel?type=a&city=PEK", 200, "hotel-a2"},  // most pairs wins
        {"GET", "/tour3g/rest/hotel?city=PEK", 200, "hotel"},
        {"GET", "/tour3g/rest/hotel?city=SHA", 404, nullptr},
        {"GET", "/tour3g/rest/hotel/x?city=PEK", 404, nullptr},
        {"GET", "/tovane3g/remote/wr/act", 404, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.target);
        auto res = std::string(c.method) == "GET" ? r.client.Get(c.target.c_str())
                                                  : r.client.Post(c.target.c_str(), "", "text/plain");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status);
        // A null body marks the 404 cases, where only the status is checked.
        if (c.body) {
            EXPECT_EQ(res->body, c.body);
        }
    }
    EXPECT_EQ(r.host.requests().size(), std::size(cases));
    // Counts two POSTs and one GET: the log filter looks at path and pairs, not at the method or
    // at which route answered.
    EXPECT_EQ(r.host.requestsTo(act + "?action=movieStar").size(), 3u);
    // The city=SHA request counts although it got a 404; hotel/x does not, because the path must
    // match whole.
    EXPECT_EQ(r.host.requestsTo("tour3g/rest/hotel").size(), 3u);

    r.host.clearRoutes();
    r.host.clearRequests();
    auto res = r.client.Post((act + "?action=movieStar").c_str(), "", "text/plain");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404);
    // The log was emptied just before, so the one entry is the unrouted request itself.
    EXPECT_EQ(r.host.requests().size(), 1u);
}

TEST(FakeHost, RouteKeyPairsAlsoMatchFormFields) {
    // One path serving several templates named in the form body: each goes to its own route;
    // a pair in the query is read before the form's.
    Running r;
    const std::string ad = "/tovane3g/remote/wr/queryAd.wr?action=byTemplate";
    r.host.route("POST", ad, Reply::text(200, "none"));
    r.host.route("POST", ad + "&tpl=A", Reply::text(200, "A"));
    r.host.route("POST", ad + "&tpl=B", Reply::text(200, "B"));
    // In the last case the query says tpl=B and the form tpl=A; the query is read first, so route
    // B answers.
    const struct {
        std::string target, form, body;
    } cases[] = {
        {ad, "tpl=A", "A"},
        {ad, "x=1&tpl=B", "B"},
        {ad, "tpl=C", "none"},
        {ad, "", "none"},
        {ad + "&tpl=B", "tpl=A", "B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target + " " + c.form);
        auto res = r.client.Post(c.target.c_str(), c.form, "application/x-www-form-urlencoded");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->body, c.body);
    }
    // Only the first case counts. The last one also has tpl=A in its form, but its query's tpl=B
    // hides it, so the log filter follows the same precedence as routing.
    EXPECT_EQ(r.host.requestsTo(ad + "&tpl=A").size(), 1u);
    EXPECT_EQ(r.host.requestsTo(ad).size(), std::size(cases));
}

TEST(FakeHost, MultipartUploadIsDecodedIntoParts) {
    Running r;
    r.host.route("POST", "/tovane3g/UploadServlet", Reply::json({{"result", "ok"}}));
    // The explicit length keeps the NUL byte and what follows: 2 letters, 4 escaped bytes and 7
    // characters of " binary" make 13. Built from the literal alone, the string would end after 4
    // bytes.
    std::string zip("PK\x03\x04\x00\xff binary", 13);
    httplib::MultipartFormDataItems items{
        {"file", zip, "Log.zip", "application/zip"},
        {"note", "日志", "", ""},
    };
    auto res = r.client.Post("/tovane3g/UploadServlet?userId=42&deviceSN=abc", items);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);

    auto log = r.host.requestsTo("/tovane3g/UploadServlet?userId=42");
    ASSERT_EQ(log.size(), 1u);
    const Request& req = log[0];
    EXPECT_EQ(req.query.at("deviceSN"), "abc");
    ASSERT_EQ(req.parts.size(), 2u);
    const hostsim::Part* file = req.part("file");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->filename, "Log.zip");
    EXPECT_EQ(file->contentType, "application/zip");
    EXPECT_EQ(file->bytes, zip);
    ASSERT_NE(req.part("note"), nullptr);
    EXPECT_EQ(req.part("note")->bytes, "日志");
    // A part sent without a file name is still listed, with an empty filename.
    EXPECT_EQ(req.part("note")->filename, "");
}

TEST(FakeHost, HandlerExceptionBecomes500) {
    Running r;
    // The return type must be spelled out, since a lambda that only throws would be deduced to
    // return void.
    r.host.route("/boom", [](const Request&) -> Reply { throw std::runtime_error("bad fixture"); });
    auto res = r.client.Get("/boom");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 500);
    EXPECT_NE(res->body.find("bad fixture"), std::string::npos);
}

TEST(FakeHost, RoutesAndLogSurviveRestartOnNewPort) {
    FakeHost host;
    host.route("GET", "/hostsim/x", Reply::text(200, "x"));
    host.start();
    {
        httplib::Client c("127.0.0.1", host.port());
        ASSERT_TRUE(c.Get("/hostsim/x"));
    }
    host.stop();
    EXPECT_EQ(host.port(), 0);
    host.start();
    // The port is asked for again because stop reset it to 0 and the new start may pick another.
    httplib::Client c("127.0.0.1", host.port());
    auto res = c.Get("/hostsim/x");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "x");
    // One request from each run: stopping clears neither the log nor the routes.
    EXPECT_EQ(host.requests().size(), 2u);
}
