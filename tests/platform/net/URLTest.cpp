#include <curl/curl.h>
#include <optional>

#include <gtest/gtest.h>

#include "hostsim/FakeHost.h"
#include "platform/net/URL.h"

using net::URL;

namespace {

TEST(URLTest, PartsAreReadAsLibcurlReadsThem) {
    struct Case {
        const char* address;
        bool parsed;
        const char *scheme = "", *userInfo = "", *host = "";
        std::optional<int> port = {};
        const char *path = "", *query = "", *fragment = "";
    };
    const Case cases[] = {
        {"HTTPS://Pay.Example:8443/a/b?x=1&y=%41#top", true, "https", "", "pay.example", 8443, "/a/b", "x=1&y=%41", "top"},
        {"http://h", true, "http", "", "h", {}, "/", "", ""},
        {"https://u:p@h/p", true, "https", "u:p", "h", {}, "/p", "", ""},
        {"http://h/p?x=1#frag?y", true, "http", "", "h", {}, "/p", "x=1", "frag?y"},
        {"https://[::1]:80/x", true, "https", "", "[::1]", 80, "/x", "", ""},
        {"lanyu://reply?data=00", true, "lanyu", "", "reply", {}, "/", "data=00", ""},
        {"https://%70ay.example/", true, "https", "", "pay.example", {}, "/", "", ""},
        {"", false},
        {"no scheme", false},
        {"pay.example/pay", false},
        {"http://", false},
        {"http://h/a b", false},
        {"http://h:99999/", false},
        {"tel:123", false},
        {"HTTP://%7F#to:80/a=2F#top", false}, // a host that decodes to a control character
        {"http://a%20b/", false},
        {"H.:/%3780", false}, // "780" written out reads as 0.0.3.12
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        const auto u = URL::parse(c.address);
        ASSERT_EQ(u.has_value(), c.parsed);
        if (!u) continue;
        EXPECT_EQ(u->scheme(), c.scheme);
        EXPECT_EQ(u->userInfo(), c.userInfo);
        EXPECT_EQ(u->host(), c.host);
        EXPECT_EQ(u->port(), c.port);
        EXPECT_EQ(u->path(), c.path);
        EXPECT_EQ(u->query(), c.query);
        EXPECT_EQ(u->fragment(), c.fragment);
    }
    // The connection would stop at the NUL and go to the first host.
    EXPECT_FALSE(URL::parse(std::string_view("https://pay.example\0.elsewhere.example/", 40)));
}

// Each hostile address is checked against the payment host and then fetched by libcurl, sent to
// the fake host whatever it names; the Host header received is the host libcurl meant. A check
// that says "on the payment host" must mean the connection went there.
TEST(URLTest, TheHostCheckAndTheConnectionAgree) {
    hostsim::FakeHost fake;
    fake.start();
    fake.startTls();
    constexpr const char* kPay = "pay.example";
    struct Case {
        const char* address;
        bool onPayHost;
    };
    const Case cases[] = {
        {"https://pay.example:1@elsewhere.example/pay", false},   // user info that looks like a port
        {"https://pay.example@elsewhere.example/pay", false},     // user info without a port
        {"https://pay.example\\@elsewhere.example/pay", false},   // a backslash before the user's "@"
        {"https://pay.example#@elsewhere.example/pay", true},     // "@" only in the fragment
        {"https://pay.example?@elsewhere.example/pay", true},     // "@" only in the query
        {"https://:1@pay.example/pay", false},                    // the right host, but user info
        {"https://@pay.example/pay", false},                      // an empty user is user info too
        {"https://PAY.Example/pay", true},                        // upper case
        {"https://pay%2eexample/pay", true},                      // a percent-encoded host
        {"https://%65lsewhere.example/pay", false},
        {"pay.example/pay", false},                               // no scheme: guessed by libcurl only
        {"https:///pay", false},                                  // an empty host
        {"https://pay.example./pay", false},                      // a trailing dot
        {"https://pay.example:8443/pay", true},
        {"http://pay.example/pay", true},                         // the scheme is the caller's check
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        const auto u = URL::parse(c.address);
        EXPECT_EQ(u && u->isOnHost(kPay), c.onPayHost);

        // Refused here, even where libcurl would guess a scheme and go on: the safe side.
        if (!u) continue;
        fake.clearRequests();
        CURL* e = curl_easy_init();
        ASSERT_NE(e, nullptr);
        const bool tls = std::string_view(c.address).starts_with("https");
        const std::string to = "::127.0.0.1:" + std::to_string(tls ? fake.tlsPort() : fake.port());
        curl_slist* connectTo = curl_slist_append(nullptr, to.c_str());
        curl_easy_setopt(e, CURLOPT_URL, c.address);
        curl_easy_setopt(e, CURLOPT_CONNECT_TO, connectTo);
        curl_easy_setopt(e, CURLOPT_NOPROXY, "*");
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 0L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 0L);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, +[](char*, size_t, size_t n, void*) { return n; });
        const CURLcode rc = curl_easy_perform(e);
        curl_easy_cleanup(e);
        curl_slist_free_all(connectTo);

        const auto received = fake.requests();
        ASSERT_EQ(rc, CURLE_OK);
        ASSERT_EQ(received.size(), 1u);
        std::string reached = received.front().header("Host");
        if (u->port()) reached.resize(reached.rfind(':'));
        for (char& ch : reached) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(reached, u->host());
        if (c.onPayHost) {
            EXPECT_EQ(reached, kPay);
        }
    }
}

TEST(URLTest, ReferencesResolveAndQueriesJoinBeforeTheFragment) {
    const auto base = URL::parse("http://127.0.0.1:9/ad/page/list.html?x=1#top");
    ASSERT_TRUE(base);
    struct Resolve {
        const char *reference, *out;
    };
    for (const auto& c : {Resolve{"spring.html", "http://127.0.0.1:9/ad/page/spring.html"},
                          Resolve{"/m/member.html", "http://127.0.0.1:9/m/member.html"},
                          Resolve{"../up.html?y=2", "http://127.0.0.1:9/ad/up.html?y=2"},
                          Resolve{"//other/x", "http://other/x"},
                          Resolve{"https://Other.Example/x", "https://Other.Example/x"},
                          // Only a fragment or a query: the page itself, not its folder.
                          Resolve{"#7", "http://127.0.0.1:9/ad/page/list.html?x=1#7"},
                          Resolve{"?y=2", "http://127.0.0.1:9/ad/page/list.html?y=2"},
                          Resolve{"?y=2#7", "http://127.0.0.1:9/ad/page/list.html?y=2#7"},
                          Resolve{"", "http://127.0.0.1:9/ad/page/list.html?x=1"}}) {
        const auto r = base->resolve(c.reference);
        ASSERT_TRUE(r) << c.reference;
        EXPECT_EQ(r->string(), c.out);
    }
    // A reference whose written-out form reads on another host (a percent-encoded number) is
    // no address, resolved as parsed.
    EXPECT_FALSE(URL::parse("http://%35/x"));
    EXPECT_FALSE(base->resolve("http://%35/x"));

    // A link's own query, whether the link is whole or relative to a page not known here.
    struct Query {
        const char* reference;
        std::optional<std::string> query;
    };
    for (const auto& c : {Query{"http://h/p?a=1#f", "a=1"}, Query{"a.html?gotoApp=true&x=1", "gotoApp=true&x=1"},
                          Query{"../p/a.html?x=%26", "x=%26"}, Query{"?x=1", "x=1"}, Query{"//other/x?y=2", "y=2"},
                          Query{"a.html", ""}, Query{"a.html#x=1", ""}, Query{"http://%35/x?a=1", std::nullopt},
                          Query{"a b.html?x=1", std::nullopt}}) {
        SCOPED_TRACE(c.reference);
        EXPECT_EQ(URL::referenceQuery(c.reference), c.query);
    }

    struct Join {
        const char *address, *query, *out;
    };
    for (const auto& c : {Join{"http://h/p", "a=1", "http://h/p?a=1"},
                          Join{"http://h/p?z=0", "a=1&b=2", "http://h/p?z=0&a=1&b=2"},
                          Join{"http://h/p#f?x", "a=1", "http://h/p?a=1#f?x"},
                          Join{"http://h/p?", "a=%2F", "http://h/p?&a=%2F"},
                          Join{"https://h?x@e/#f", "a=1", "https://h?x@e/&a=1#f"},
                          Join{"http://h/p", "", "http://h/p?"}}) {
        const auto joined = URL::appendingQuery(c.address, c.query);
        EXPECT_EQ(joined, c.out) << c.address;
        // libcurl reads the joined pairs as the query's end, whatever the address held.
        const auto u = URL::parse(joined);
        ASSERT_TRUE(u) << joined;
        EXPECT_TRUE(u->query().ends_with(c.query)) << joined;
    }
}

} // namespace
