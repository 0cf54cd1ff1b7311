// Request building that needs no host: form encoding, URLs of an operation, the unique
// identifier and the request headers set at creation.
#include <gtest/gtest.h>

#include "classes/account/User.h"
#include "classes/common/BaseEngine.h"
#include "classes/common/HNNetworkOperation.h"
#include "classes/common/MoneySymbol.h"
#include "classes/common/MyMD5.h"
#include "classes/common/RequestKeyPair.h"

namespace {

using Params = HNNetworkOperation::Params;

// Names and values are escaped byte by byte: 中 is three bytes in UTF-8 and becomes %E4%B8%AD. A
// space becomes %20, never +, and a real + becomes %2B, so the two stay distinct. An empty value
// keeps its equals sign, and no fields at all give an empty string.
TEST(FormEncoding, EscapesAllButUnreservedCharacters) {
    struct Case {
        Params fields;
        std::string want;
    } cases[] = {
        {{{"a", "1"}, {"b", "x y"}}, "a=1&b=x%20y"},
        {{{"k", "-._~"}}, "k=-._~"},
        {{{"k", "a+b/c=d&e?f'g"}}, "k=a%2Bb%2Fc%3Dd%26e%3Ff%27g"},
        {{{"k", "中"}}, "k=%E4%B8%AD"},
        {{{"n m", ""}}, "n%20m="},
        {{}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(HNNetworkOperation::formEncode(c.fields), c.want);
}

// For a post the fields belong in the body, so the address must stay as given. The content type is
// already set at creation, before anything is sent.
TEST(HNNetworkOperationCreation, PostGetsFormContentTypeAndKeepsUrl) {
    auto op = HNNetworkOperation::initWithURLString("http://h/p", Params{{"a", "1"}, {"b", "x y"}}, "POST");
    ASSERT_TRUE(op);
    EXPECT_EQ(op->url(), "http://h/p");
    EXPECT_EQ(op->readonlyRequest().header("Content-Type"),
              "application/x-www-form-urlencoded; charset=utf-8");
    EXPECT_EQ(op->readonlyRequest().timeout(), 30.0);
    EXPECT_FALSE(op->isCacheable());
    EXPECT_TRUE(op->isReady());
}

TEST(HNNetworkOperationCreation, GetAppendsFieldsToTheQuery) {
    // An empty method counts as GET.
    auto plain = HNNetworkOperation::initWithURLString("http://h/p", Params{{"a", "1"}}, "");
    EXPECT_EQ(plain->HTTPMethod(), "GET");
    EXPECT_EQ(plain->url(), "http://h/p?a=1");
    auto withQuery = HNNetworkOperation::initWithURLString("http://h/p?x=2", Params{{"a", "1"}}, "GET");
    // The address already has a query, so the fields are joined with & and not with a second
    // question mark.
    EXPECT_EQ(withQuery->url(), "http://h/p?x=2&a=1");
    EXPECT_EQ(withQuery->readonlyRequest().header("Content-Type"), "");
}

TEST(HNNetworkOperationCreation, DataPartTurnsGetIntoPost) {
    auto op = HNNetworkOperation::initWithURLString("http://h/p", std::nullopt, "GET");
    // A multipart body needs a method that carries one, so adding a part changes the method of an
    // existing operation.
    op->addData("xyz", "file");
    EXPECT_EQ(op->HTTPMethod(), "POST");
}

TEST(UniqueURL, FieldsWithoutUserPartInNameOrder) {
    // The fields are given out of order on purpose. The sorted map puts them in name order, so the
    // same set always yields the same address and identifier.
    auto op = HNNetworkOperation::initWithURLString(
        "http://h/p", Params{{"userId", "7"}, {"b", "2"}, {"a", "1"}, {"remoteIP", "10.0.0.1"}}, "POST");
    EXPECT_EQ(op->postFullURL(), "http://h/p?a=1&b=2&remoteIP=10.0.0.1&userId=7");
    // userId and remoteIP are left out here, while postFullURL keeps them.
    EXPECT_EQ(op->postUniqueURL(), "http://h/p?a=1&b=2");
    // The digest covers the method, one space and the unique address, so the same address under
    // another method has another identifier.
    EXPECT_EQ(op->uniqueIdentifier(), MyMD5::getMd5_32Bit_String("POST http://h/p?a=1&b=2"));
    EXPECT_EQ(op->uniqueIdentifier().size(), 32u);
}

// The separator is written even when no field follows: ? for a bare address, & when a query is
// already there. Identifiers are digests of this text, so dropping it would change them.
TEST(UniqueURL, NoFieldsGivesUrlAndSeparator) {
    auto op = HNNetworkOperation::initWithURLString("http://h/p", std::nullopt, "POST");
    EXPECT_EQ(op->postUniqueURL(), "http://h/p?");
    auto q = HNNetworkOperation::initWithURLString("http://h/p?x=1", std::nullopt, "POST");
    EXPECT_EQ(q->postUniqueURL(), "http://h/p?x=1&");
}

TEST(UniqueURL, SameSignedInAndOutDifferentUnderAnotherCurrency) {
    BaseEngine engine;
    const std::string u = "http://h/tovane3g/remote/wr/x.wr?action=y";
    // Taken before signing in, this is the reference for both comparisons below.
    const auto signedOut = engine.operationWithURLString(u, Params{{"q", "1"}})->uniqueIdentifier();

    auto user = User::sharedInstance();
    user->setUserId("U100");
    user->setLoginId("L100");
    user->setIsLoggedIn(true);
    auto signedInOp = engine.operationWithURLString(u, Params{{"q", "1"}});
    // Shows that the user fields really are in the request. Without this the equality below could
    // hold merely because nothing had changed.
    EXPECT_NE(signedInOp->postFullURL().find("userId=U100"), std::string::npos);
    EXPECT_EQ(signedInOp->uniqueIdentifier(), signedOut);

    const auto before = BaseEngine::addBaseParams().at("moneyClassId");
    // Picks a currency that differs from the current one: "1" becomes "2", anything else becomes
    // "1". The next check confirms that the base field followed.
    MoneySymbol().setNowMoney(before == "1" ? "2" : "1");
    ASSERT_NE(BaseEngine::addBaseParams().at("moneyClassId"), before);
    // The user is still signed in, which was just shown not to matter, so the difference comes
    // from the currency.
    EXPECT_NE(engine.operationWithURLString(u, Params{{"q", "1"}})->uniqueIdentifier(), signedOut);
}

// Two equal reads may stand for each other, but two equal posts are two submissions, so a post
// equals only itself.
TEST(HNNetworkOperationIdentity, GetEqualByIdentifierPostOnlyBySelf) {
    auto g1 = HNNetworkOperation::initWithURLString("http://h/p", Params{{"a", "1"}}, "GET");
    auto g2 = HNNetworkOperation::initWithURLString("http://h/p", Params{{"a", "1"}}, "GET");
    auto p1 = HNNetworkOperation::initWithURLString("http://h/p", Params{{"a", "1"}}, "POST");
    auto p2 = HNNetworkOperation::initWithURLString("http://h/p", Params{{"a", "1"}}, "POST");
    EXPECT_TRUE(g1->isEqual(*g2));
    EXPECT_FALSE(p1->isEqual(*p2));
    EXPECT_TRUE(p1->isEqual(*p1));
}

// Hashed containers need equal objects to have equal hashes. Each pair is therefore first asserted
// equal and then compared by hash.
TEST(HNNetworkOperationIdentity, EqualOperationsHashAlike) {
    auto op = [](const char* method, Params fields) {
        return HNNetworkOperation::initWithURLString("http://h/p", fields, method);
    };
    struct Case {
        const char* name;
        HNNetworkOperation::Ptr a, b;
    } cases[] = {
        {"get", op("GET", {{"a", "1"}}), op("GET", {{"a", "1"}})},
        {"head", op("HEAD", {}), op("HEAD", {})},
        // The user part is no part of the identity.
        {"other user", op("GET", {{"a", "1"}, {"userId", "7"}}), op("GET", {{"a", "1"}, {"userId", "8"}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.a->isEqual(*c.b));
        EXPECT_EQ(c.a->hash(), c.b->hash());
    }
    auto post = op("POST", {{"a", "1"}});
    // A post equals itself, so its hash must at least stay the same from call to call.
    EXPECT_EQ(post->hash(), post->hash());
    EXPECT_NE(op("GET", {{"a", "1"}})->hash(), op("GET", {{"a", "2"}})->hash());
}

TEST(URLParsing, RejectsWhatThePlatformCannotParse) {
    // The second pass gets the kept answers.
    for (int pass = 0; pass < 2; ++pass) {
        for (const char* good : {"http://127.0.0.1:8081/tovane3g/a.wr?action=b", "https://h/p%20q"})
            EXPECT_TRUE(HNNetworkOperation::isParsableURL(good)) << good;
        // In turn: empty, a raw space, no scheme, no host, a broken percent escape and an
        // unescaped character outside ASCII.
        for (const char* bad : {"", "http://h/a b", "no scheme", "http://", "http://h/%zz", "http://h/中"})
            EXPECT_FALSE(HNNetworkOperation::isParsableURL(bad)) << bad;
    }
    // More addresses than are kept: each still gets its own answer.
    for (int i = 0; i < 200; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_TRUE(HNNetworkOperation::isParsableURL("http://h/p" + n)) << n;
        EXPECT_FALSE(HNNetworkOperation::isParsableURL("http://h/p " + n)) << n;
    }
}

// Positions count from zero: "0123456789" loses its 3 and its 6 and gives "01245789". Position six
// must exist, so seven characters are the minimum and six give no result.
TEST(RequestKeyPairShortening, DropsPositionsThreeAndSix) {
    EXPECT_EQ(RequestKeyPair::shorten("0123456789"), "01245789");
    EXPECT_EQ(RequestKeyPair::shorten("0123456"), "01245");
    EXPECT_EQ(RequestKeyPair::shorten("012345"), std::nullopt);
    // Positions count characters, not bytes.
    EXPECT_EQ(RequestKeyPair::shorten("零一二三四五六七"), "零一二四五七");
}

// Seven characters is also the least that shorten accepts. The value must be an array of strings:
// the number 1234567 has seven digits and still fails. More than two texts pass only when the
// second argument is true.
TEST(RequestKeyPairCheck, TwoTextsOfSevenOrMore) {
    using nlohmann::json;
    EXPECT_TRUE(RequestKeyPair::usableTexts(json{"abcdefg", "hijklmn"}));
    EXPECT_FALSE(RequestKeyPair::usableTexts(json{"abcdef", "hijklmn"}));
    EXPECT_FALSE(RequestKeyPair::usableTexts(json{"abcdefg", 1234567}));
    EXPECT_FALSE(RequestKeyPair::usableTexts(json{"abcdefg"}));
    EXPECT_FALSE(RequestKeyPair::usableTexts(json{"abcdefg", "hijklmn", "opqrstu"}));
    EXPECT_TRUE(RequestKeyPair::usableTexts(json{"abcdefg", "hijklmn", "opqrstu"}, true));
    EXPECT_FALSE(RequestKeyPair::usableTexts(json::object()));
}

} // namespace
