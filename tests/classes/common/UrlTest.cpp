/*
 * Checks how addresses are built, escaped and taken apart, and the deployment configuration that
 * supplies their hosts. Each root joins a configured host with its own scheme and port, unless
 * setAllRootsHost points them all at one host. Configuration values come from overrides or, once
 * the shared object is dropped, from the bundle's deployment.json. Escaping comes in three
 * strengths: whole addresses keep their reserved characters, single values escape them but keep
 * the apostrophe, and query parameters escape the apostrophe too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "classes/common/DeploymentConfig.h"
#include "tests/support/SharedState.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Md5.h"
#include "classes/common/Url.h"
#include "classes/common/UrlScheme.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Sandbox.h"
#include "tests/support/DeepJson.h"

namespace {

TEST(UrlTest, RootsFromTheDeploymentConfiguration) {
    DeploymentConfig::set(DeploymentConfig::kMobileHost, "m.example");
    DeploymentConfig::set(DeploymentConfig::kHotelHost, "h.example");
    const std::string path = "tovane3g/remote/wr/act.wr?action=movieStar";
    EXPECT_EQ(Url::appendToTovane3GRootUrl(path), "http://m.example:8081/" + path);
    EXPECT_EQ(Url::appendToEBusiness3gRootUrl("ZOzedevidIruvurir/m/x"),
              "http://m.example:9191/ZOzedevidIruvurir/m/x");
    EXPECT_EQ(Url::appendToMWebRootUrl("p.html"), "http://m.example/p.html");
    EXPECT_EQ(Url::appendToTour3gRootUrl("tour3g/index.html"),
              "http://h.example:9001/tour3g/index.html");
    EXPECT_EQ(Url::appendToPayRootUrl("pay"), "https://m.example/pay");
    // This root adds the host code of the current language to the address, so the language is set
    // first.
    InternationalUtil::setUserlanguage("en");
    EXPECT_EQ(Url::appendToProvisonRootUrl("terms.html"), "http://m.example:9191/terms.html?lang=en_US");

    // Tests and the program point every root at one host.
    Url::setAllRootsHost("127.0.0.1:4567");
    // The override replaces scheme and port as well: port 8081 gives way to 4567, and the pay root
    // changes from https to http.
    EXPECT_EQ(Url::appendToTovane3GRootUrl("a"), "http://127.0.0.1:4567/a");
    EXPECT_EQ(Url::appendToPayRootUrl("a"), "http://127.0.0.1:4567/a");
    EXPECT_EQ(Url::appendToTour3gRootUrl("a"), "http://127.0.0.1:4567/a");
}

TEST(UrlTest, BundleConfigurationIsReadWhenNotOverridden) {
    // Discards the overrides installed before the test, so the reads below come from the bundle.
    lanyu::testing::dropShared<DeploymentConfig>();
    EXPECT_FALSE(DeploymentConfig::text(DeploymentConfig::kMobileHost).empty());
    EXPECT_EQ(DeploymentConfig::text(DeploymentConfig::kFieldKey).size(), 24u);
    EXPECT_EQ(DeploymentConfig::text(DeploymentConfig::kMessageKey).size(), 24u);
    EXPECT_EQ(DeploymentConfig::text(DeploymentConfig::kInitVector).size(), 8u);
    EXPECT_EQ(DeploymentConfig::text(DeploymentConfig::kAesKeyWord).size(), 8u);
    EXPECT_EQ(DeploymentConfig::text(DeploymentConfig::kDeviceHashPrefix).size(), 9u);
}

// A bundled configuration nested far too deep is unread: no value of it is taken.
TEST(UrlTest, AConfigurationFileNestedTooDeepIsUnread) {
    const auto root = foundation::Sandbox::tmp() / "deep-bundle";
    std::filesystem::create_directories(root / "config");
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before the configuration is read.
    std::ofstream(root / "config" / "deployment.json")
        << lanyu::testing::deepUnder("ports", R"("mobileHost":"m.example")");
    foundation::Bundle::setResourcesRoot(root);
    // The configuration must be loaded anew after the resources root changes, or the values
    // already in memory would answer.
    lanyu::testing::dropShared<DeploymentConfig>();
    EXPECT_TRUE(DeploymentConfig::value(DeploymentConfig::kMobileHost).is_null());
    // Drops the object that met the unreadable file, so the next use builds a new one.
    lanyu::testing::dropShared<DeploymentConfig>();
}

TEST(UrlTest, EscapeAddressEscapesWhatNoAddressHoldsAndNothingTwice) {
    // A percent sign stays when two hexadecimal digits follow it and becomes %25 otherwise: %E4 is
    // kept, while %zz turns into %25zz and %4 into %254.
    const struct {
        std::string in, out;
    } cases[] = {
        {"http://h:1/a b?q=中&k=[1]#f", "http://h:1/a%20b?q=%E4%B8%AD&k=[1]#f"},
        {"http://h/p?-._~:/?#[]@!$&'()*+,;=", "http://h/p?-._~:/?#[]@!$&'()*+,;="},
        {"http://h/p?q=%E4%B8%AD%20x", "http://h/p?q=%E4%B8%AD%20x"},
        {"http://h/p?off=50%&r=%zz%4", "http://h/p?off=50%25&r=%25zz%254"},
        {"\"<>\\^`{|}\t", "%22%3C%3E%5C%5E%60%7B%7C%7D%09"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Url::escapeAddress(c.in), c.out);
        // Escaping a finished address again must change nothing, because %25 is itself a valid
        // escape.
        EXPECT_EQ(Url::escapeAddress(c.out), c.out);
    }
}

TEST(UrlTest, UrlEncodeValueEscapesReservedCharacters) {
    // Characters outside ASCII are escaped byte by byte in UTF-8, so 中 becomes three escapes. The
    // apostrophe stays as it is.
    const struct {
        std::string in, out;
    } cases[] = {
        {"a b&c'd", "a%20b%26c'd"},
        {"AZaz09-._~", "AZaz09-._~"},
        {":/?#[]@!$&()*+,;=", "%3A%2F%3F%23%5B%5D%40%21%24%26%28%29%2A%2B%2C%3B%3D"},
        {"中", "%E4%B8%AD"},
        {"’", "%E2%80%99"},
        {"100%\"<>", "100%25%22%3C%3E"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Url::urlEncodeValue(c.in), c.out) << c.in;
        EXPECT_EQ(Md5::urlEncodeValue(c.in), c.out) << c.in;
        EXPECT_EQ(Url::urlDecodeString(c.out), c.in) << c.out;
    }
    // These two bytes are the start of a three-byte character, so there is no valid text to
    // return.
    EXPECT_EQ(Url::urlDecodeString("%E4%B8"), std::nullopt);
    // On a broken escape the Md5 variant hands back its input, where the Url one gives no value.
    EXPECT_EQ(Md5::urlDecodeString("a%2"), "a%2");
    // A plus sign is not read as a space.
    EXPECT_EQ(Url::urlDecodeString("a+b"), "a+b");
}

TEST(UrlTest, UrlWithQueryParamsEscapesValuesIncludingApostrophe) {
    // The first pair is joined with "?" or, when the address already has a query such as z=0, with
    // "&". Without parameters the address comes back unchanged.
    const struct {
        std::string url;
        UrlScheme::Params params;
        std::string out;
    } cases[] = {
        {"http://h/p", {{"a", "1"}, {"b", "x y"}}, "http://h/p?a=1&b=x%20y"},
        {"http://h/p?z=0", {{"q", "it's/&"}}, "http://h/p?z=0&q=it%27s%2F%26"},
        {"http://h/p", {{"c", "!*'();:@&=+$,/?%#[]"}},
         "http://h/p?c=%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D"},
        {"http://h/p", {}, "http://h/p"},
    };
    for (const auto& c : cases) EXPECT_EQ(UrlScheme::urlWith(c.url, c.params), c.out) << c.out;
}

TEST(UrlTest, QueryParamsDecodeAndLaterPairsWin) {
    const auto p = UrlScheme::queryParams("app://pay?a=1&b=%E4%B8%AD&a=2");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->at("a"), "2");
    EXPECT_EQ(p->at("b"), "中");
    // An address without a query gives no value, which callers can tell from an empty set of
    // parameters.
    EXPECT_EQ(UrlScheme::queryParams("app://pay"), std::nullopt);
    // A name without "=" gets an empty value, and the empty pair in "&&" does no harm. %FF decodes
    // to a byte that is not valid UTF-8, so the raw text is kept, and the fragment is cut off
    // before v is read.
    const auto odd = UrlScheme::queryParams("x://y?flag&bad=%FF&&v=1#frag");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->at("flag"), "");
    EXPECT_EQ(odd->at("bad"), "%FF");
    EXPECT_EQ(odd->at("v"), "1");
}

} // namespace
