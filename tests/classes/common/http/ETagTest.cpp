// The host's ETag protocol as the asynchronous operation runs it: tags stored per language,
// sent back as the form field "Etag", "304" serving the stored body and "200" storing nothing.
#include <filesystem>
#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "classes/common/BaseEngine.h"
#include "classes/common/CacheUtil.h"
#include "classes/common/ETagStore.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Url.h"
#include "hostsim/Reply.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Sandbox.h"
#include "tests/support/HttpTestSupport.h"

namespace {

using httptest::HostTest;
using hostsim::HostProtocol;
using Knob = hostsim::HostProtocol::ETagKnob;

class ETagTest : public HostTest {
protected:
    std::shared_ptr<HNNetworkOperation> echoOp() {
        return BaseEngine().operationWithURLString(Url::appendToTovane3GRootUrl(HostProtocol::kMainEchoPath),
                                                   {{"q", "1"}});
    }
    // The "Etag" field the host received with the last echo request ("" when none).
    std::string lastSentTag() {
        auto reqs = host.requestsTo(HostProtocol::kMainEchoPath);
        return reqs.empty() ? "?" : reqs.back().field("Etag");
    }
};

TEST_F(ETagTest, RoundTrip) {
    protocol->setETagKnob(Knob::NewTag, "v1");
    auto first = runToEnd(echoOp());
    ASSERT_EQ(first->completions, 1);
    EXPECT_EQ(lastSentTag(), "");
    const std::string firstBody = *first->body;

    // "304": the stored body comes back in place of the empty reply.
    protocol->setETagKnob(Knob::NotModified);
    auto second = runToEnd(echoOp());
    ASSERT_EQ(second->completions, 1);
    EXPECT_EQ(lastSentTag(), "v1");
    EXPECT_EQ(*second->body, firstBody);

    // "200": the new body is used and nothing is stored; the tag stays.
    protocol->setETagKnob(Knob::NoCache);
    auto third = runToEnd(echoOp());
    EXPECT_NE(*third->body, firstBody);
    runToEnd(echoOp());
    EXPECT_EQ(lastSentTag(), "v1");

    // A new tag replaces tag and body.
    protocol->setETagKnob(Knob::NewTag, "v2");
    auto fourth = runToEnd(echoOp());
    protocol->setETagKnob(Knob::NotModified);
    auto fifth = runToEnd(echoOp());
    EXPECT_EQ(lastSentTag(), "v2");
    EXPECT_EQ(*fifth->body, *fourth->body);
}

TEST_F(ETagTest, UntaggedRequestSendsNoStoredTag) {
    protocol->setETagKnob(Knob::NewTag, "v1");
    runToEnd(echoOp());
    auto op = echoOp();
    op->withoutTags();
    runToEnd(op);
    EXPECT_EQ(lastSentTag(), "");
    runToEnd(echoOp());
    EXPECT_EQ(lastSentTag(), "v1");
}

TEST_F(ETagTest, NotModifiedWithNothingStoredGivesEmptyBody) {
    protocol->setETagKnob(Knob::NotModified);
    auto out = runToEnd(echoOp());
    ASSERT_EQ(out->completions, 1);
    EXPECT_EQ(out->body, std::string());
}

TEST_F(ETagTest, NoTagSentAfterALanguageSwitch) {
    InternationalUtil::setUserlanguage("zh-Hans");
    protocol->setETagKnob(Knob::NewTag, "zh1");
    runToEnd(echoOp());
    runToEnd(echoOp());
    EXPECT_EQ(lastSentTag(), "zh1");
    InternationalUtil::setUserlanguage("en");
    runToEnd(echoOp());
    EXPECT_EQ(lastSentTag(), "");
}

TEST_F(ETagTest, FailedReplyStoresNothing) {
    host.route("POST", "tagged-error", hostsim::Reply::errorPage().withHeader("Etag", "bad"));
    auto op = BaseEngine().operationWithURLString(url("tagged-error"));
    auto out = runToEnd(op);
    EXPECT_EQ(out->errors, 1);
    EXPECT_EQ(ETagStore(true).tag(op->uniqueIdentifier()), std::nullopt);
}

// A tag is sent only while its body can be served: with the body store emptied, damaged or
// grown past what a whole-file read takes, the request goes without its tag and the host's full
// reply shows, not the empty body of a "304". The next reply stores tag and body afresh.
TEST_F(ETagTest, ATagWhoseBodyIsGoneIsNotSent) {
    host.route("POST", "tagged", httptest::tagging([](const hostsim::Request&) {
                   return hostsim::Reply::json({{"fares", "full"}});
               }));
    const auto taggedOp = [&] { return BaseEngine().operationWithURLString(url("tagged"), {{"q", "1"}}); };
    const auto sentTags = [&] {
        std::vector<std::string> tags;
        for (const auto& r : host.requestsTo("tagged")) tags.push_back(r.field("Etag"));
        return tags;
    };
    // The store's file holds `bytes`, then (sparse) grows to `size` when one is given.
    const auto damage = [](const std::string& bytes, std::optional<std::uintmax_t> size = std::nullopt) {
        ASSERT_TRUE(CacheUtil::saveData(CacheObject(foundation::Value(foundation::Value::Bytes(bytes.begin(), bytes.end()))),
                                        ETagStore::kBodyFile, CacheUtil::kData, true));
        if (size)
            std::filesystem::resize_file(
                foundation::Sandbox::documents() / CacheUtil::addSysLanguage(ETagStore::kBodyFile), *size);
    };
    struct Case {
        const char* what;
        std::function<void()> loseBody;
    };
    const Case cases[] = {
        {"store emptied", [] { ASSERT_TRUE(CacheUtil::deleteData(ETagStore::kBodyFile, CacheUtil::kDictionary, true)); }},
        {"store damaged", [&] { damage("not an archive"); }},
        {"store too large to read", [&] { damage("{", foundation::AtomicFile::kReadLimit + 1); }},
        {"no body under the key", [] { ASSERT_TRUE(CacheUtil::saveData(CacheObject(foundation::Value(foundation::Value::Dictionary{})),
                                                                      ETagStore::kBodyFile, CacheUtil::kDictionary, true)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.clearRequests();
        ASSERT_TRUE(CacheUtil::clearCache(""));
        const auto first = runToEnd(taggedOp());
        ASSERT_TRUE(first->body && !first->body->empty());
        c.loseBody();
        auto out = runToEnd(taggedOp());
        ASSERT_EQ(out->completions, 1);
        EXPECT_EQ(out->body, first->body);
        // Stored anew: the tag goes out again and its "304" brings the body back.
        auto again = runToEnd(taggedOp());
        ASSERT_EQ(again->completions, 1);
        EXPECT_EQ(again->body, out->body);
        EXPECT_EQ(sentTags(), (std::vector<std::string>{"", "", "t1"}));
    }
}

// A body that would grow the store past what a whole-file read takes is not kept, and neither
// is its tag, nor the tag of the body it replaces; other keys keep theirs.
TEST(ETagStoreBound, ABodyTheStoreCannotKeepLeavesItsKeyUntagged) {
    const ETagStore store(true);
    store.store("other", "o1", "other body");
    store.store("key", "v1", "first body");
    ASSERT_EQ(store.tag("key"), "v1");
    // Kept as hex, this body alone is larger than a whole-file read takes.
    store.store("key", "v2", std::string(foundation::AtomicFile::kReadLimit / 2 + 1, 'x'));
    EXPECT_EQ(store.tag("key"), std::nullopt);
    EXPECT_EQ(store.tag("other"), "o1");
    EXPECT_EQ(store.body("other"), "other body");
}

} // namespace
