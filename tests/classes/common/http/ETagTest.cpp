// The host's ETag protocol as the asynchronous operation runs it: tags stored per language,
// sent back as the form field "Etag", "304" serving the stored body and "200" storing nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "classes/common/BaseEngine.h"
#include "classes/common/ETagStore.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Url.h"
#include "hostsim/Reply.h"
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

} // namespace
