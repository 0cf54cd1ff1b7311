// BaseEngine's dictionary forms, builders and cancelling against the fake host.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "classes/common/BaseEngine.h"
#include "classes/common/RequestKeyPair.h"
#include "classes/common/Url.h"
#include "hostsim/Reply.h"
#include "platform/foundation/Bundle.h"
#include "tests/support/HttpTestSupport.h"

namespace {

using httptest::HostTest;
using hostsim::HostProtocol;
using hostsim::Reply;

// Tally of how the requests of one test ended. It is held by shared pointer, so the blocks stored
// in a dictionary keep it alive for as long as they exist themselves.
struct Calls {
    int responses = 0;
    std::vector<std::string> errors;
    int total() const { return responses + static_cast<int>(errors.size()); }
};

// Gives a dictionary with the address and both blocks set, which tests then adjust. The blocks
// copy the pointer, so several dictionaries can add to one tally.
BaseEngine::RequestDict dictFor(const std::string& url, const std::shared_ptr<Calls>& calls) {
    BaseEngine::RequestDict d;
    d.URL = url;
    d.ResponeseBlock = [calls](const BaseEngine::OperationPtr&) { ++calls->responses; };
    d.ErrorBlock = [calls](const std::string& text) { calls->errors.push_back(text); };
    return d;
}

class EngineTest : public HostTest {
protected:
    // Waits for n outcomes of either kind, then drains the main loop so that a surplus handler
    // call is counted before the exact checks. The tally is never reset: a second request with the
    // same tally is awaited with n = 2.
    void finish(const std::shared_ptr<Calls>& calls, int n = 1) {
        waitFor([&] { return calls->total() >= n; });
        foundation::RunLoop::main().runUntilIdle();
    }
    std::shared_ptr<BaseEngine> engine = BaseEngine::initWithDefaultSetting();
};

TEST_F(EngineTest, KeyPairPathPostsThirteenBaseFieldsWithKitHeaders) {
    auto calls = std::make_shared<Calls>();
    engine->requestWithParams(dictFor(RequestKeyPair::kPath, calls));
    finish(calls);
    EXPECT_EQ(calls->responses, 1);
    auto reqs = host.requestsTo(RequestKeyPair::kPath);
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].method, "POST");
    // The dictionary carries no Params, so all thirteen fields come from the engine itself.
    EXPECT_EQ(reqs[0].form.size(), 13u);
    EXPECT_EQ(reqs[0].form.count("userId"), 1u);
    EXPECT_EQ(reqs[0].field("channelId"), "-2");
    auto bundle = foundation::Bundle::main();
    EXPECT_EQ(reqs[0].header("User-Agent"), bundle->bundleName() + "/" + bundle->version());
    // The front of the value is left open and only its fixed tail is compared.
    EXPECT_TRUE(reqs[0].header("Accept-Language").ends_with(", en-us"));
}

TEST_F(EngineTest, IsFullURLMustBeExactlyYes) {
    auto calls = std::make_shared<Calls>();
    auto lower = dictFor(HostProtocol::kMainEchoPath, calls);
    // With a lower-case "yes" the path must still be completed with the main root. Taken as a full
    // address it would have no scheme and end in the error block.
    lower.IsFullURL = "yes";
    engine->requestWithParams(lower);
    auto full = dictFor(Url::appendToEBusiness3gRootUrl(HostProtocol::kEBusinessEchoPath), calls);
    full.IsFullURL = "Yes";
    engine->requestWithParams(full);
    finish(calls, 2);
    EXPECT_EQ(calls->responses, 2);
    EXPECT_EQ(host.requestsTo(HostProtocol::kMainEchoPath).size(), 1u);
    EXPECT_EQ(host.requestsTo(HostProtocol::kEBusinessEchoPath).size(), 1u);
}

TEST_F(EngineTest, FieldSetsOfTheEBusinessForms) {
    auto calls = std::make_shared<Calls>();
    auto simple = dictFor(HostProtocol::kEBusinessEchoPath, calls);
    // The value holds +, / and =, which have a meaning of their own in a form body and must come
    // back unchanged after decoding.
    simple.Params = std::map<std::string, std::string>{{"data", "abc+/="}};
    engine->requestWithSimpleParamsForeEBusiness(simple);
    finish(calls);
    auto reqs = host.requestsTo(HostProtocol::kEBusinessEchoPath);
    ASSERT_EQ(reqs.size(), 1u);
    // Comparing the whole map also proves that this form adds no base fields.
    EXPECT_EQ(reqs[0].form, (std::map<std::string, std::string>{{"data", "abc+/="}}));

    auto clear = dictFor(HostProtocol::kEBusinessEchoPath, calls);
    clear.Params = std::map<std::string, std::string>{{"lang", "xx"}};
    engine->requestWithClearParamsForEBusiness(clear);
    finish(calls, 2);
    reqs = host.requestsTo(HostProtocol::kEBusinessEchoPath);
    ASSERT_EQ(reqs.size(), 2u);
    // Thirteen base fields less the three user fields below give ten, so the given lang must
    // replace a base value and not come as an eleventh field.
    EXPECT_EQ(reqs[1].form.size(), 10u);
    for (const char* k : {"userId", "loginId", "usersIdFk"}) EXPECT_EQ(reqs[1].form.count(k), 0u) << k;
    EXPECT_EQ(reqs[1].field("lang"), "xx");
}

// Equal address and fields must not merge two posts into one: each gets its own exchange and its
// own response.
TEST_F(EngineTest, TwoIdenticalRequestsBothReachTheHost) {
    auto calls = std::make_shared<Calls>();
    engine->requestWithParams(dictFor(HostProtocol::kMainEchoPath, calls));
    engine->requestWithParams(dictFor(HostProtocol::kMainEchoPath, calls));
    finish(calls, 2);
    EXPECT_EQ(calls->responses, 2);
    EXPECT_EQ(host.requestsTo(HostProtocol::kMainEchoPath).size(), 2u);
}

TEST_F(EngineTest, FailuresPassOnlyTheNetworkMessage) {
    host.route("POST", "tovane3g/fail", Reply::status(500));
    auto calls = std::make_shared<Calls>();
    engine->requestWithParams(dictFor("tovane3g/fail", calls));
    // The space makes the address unparsable, so this request fails without a reply, while the one
    // before fails with status 500. Both must give the same text, with no status or code in it.
    auto bad = dictFor("http://127.0.0.1/a b", calls);
    bad.IsFullURL = "Yes";
    engine->requestWithParams(bad);
    finish(calls, 2);
    EXPECT_EQ(calls->responses, 0);
    EXPECT_EQ(calls->errors, (std::vector<std::string>{"网络连接异常,请稍后再试!", "网络连接异常,请稍后再试!"}));
}

TEST_F(EngineTest, IncompleteDictionariesAreIgnored) {
    auto calls = std::make_shared<Calls>();
    auto noBlock = dictFor(HostProtocol::kMainEchoPath, calls);
    noBlock.ResponeseBlock = nullptr;
    engine->requestWithParams(noBlock);
    auto noUrl = dictFor("", calls);
    engine->requestWithParams(noUrl);
    // A complete request serves as the end mark: the ignored ones give nothing to wait for. The
    // host must then have seen this one alone.
    engine->requestWithParams(dictFor(HostProtocol::kMainEchoPath, calls));
    finish(calls);
    EXPECT_EQ(host.requests().size(), 1u);
}

TEST_F(EngineTest, CancelMatchesPathAndPlainFieldValues) {
    std::mutex m;
    std::condition_variable cv;
    int arrived = 0;
    bool release = false;
    // Each call counts itself and then sleeps. The wait gives up the mutex while sleeping, so the
    // second call can enter and the test can read the count.
    host.route("POST", "tovane3g/held", [&](const hostsim::Request&) {
        std::unique_lock lock(m);
        ++arrived;
        foundation::RunLoop::main().wakeUp();
        cv.wait(lock, [&] { return release; });
        return Reply::text(200, "{}");
    });
    auto plain = std::make_shared<Calls>(), spaced = std::make_shared<Calls>();
    auto d1 = dictFor("tovane3g/held", plain);
    d1.Params = std::map<std::string, std::string>{{"code", "AB12"}};
    auto d2 = dictFor("tovane3g/held", spaced);
    d2.Params = std::map<std::string, std::string>{{"name", "a b"}};
    engine->requestWithParams(d1);
    engine->requestWithParams(d2);
    // Both requests must have reached the host before cancelling, so that the counts below concern
    // running operations.
    waitFor([&] { std::lock_guard lock(m); return arrived == 2; });

    EXPECT_EQ(BaseEngine::cancelOperationsContainingURLString("tovane3g/held", {{"code", "AB12"}}), 1u);
    // Form encoding writes this value as a%20b, so the plain text "a b" is expected to match
    // nothing, although the request is still held.
    EXPECT_EQ(BaseEngine::cancelOperationsContainingURLString("tovane3g/held", {{"name", "a b"}}), 0u);
    EXPECT_EQ(BaseEngine::cancelOperationsContainingURLString("tovane3g/other", {}), 0u);
    {
        // The flag changes under the mutex, so a handler cannot miss it between testing the
        // condition and going to sleep.
        std::lock_guard lock(m);
        release = true;
    }
    cv.notify_all();
    // Only the request that was not cancelled is awaited. The cancelled one must have called
    // neither of its blocks.
    finish(spaced);
    EXPECT_EQ(spaced->responses, 1);
    EXPECT_EQ(plain->total(), 0);
}

TEST_F(EngineTest, ImageRequestIsAPlainGet) {
    // The content type claims a picture but the bytes are none: the image must be absent while the
    // raw data is still delivered.
    host.route("GET", "pic.png", Reply::bytes("not a picture", "image/png"));
    auto calls = std::make_shared<Calls>();
    auto d = dictFor(url("pic.png"), calls);
    std::optional<std::string> body;
    // This replaces the block from dictFor, so it has to count the response itself or finish would
    // wait in vain.
    d.ResponeseBlock = [calls, &body](const BaseEngine::OperationPtr& op) {
        ++calls->responses;
        body = op->responseData();
        EXPECT_FALSE(op->responseImage());
    };
    engine->requestImageWithParams(d);
    finish(calls);
    EXPECT_EQ(body, "not a picture");
    auto reqs = host.requestsTo("pic.png");
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].method, "GET");
    EXPECT_TRUE(reqs[0].query.empty());
}

TEST_F(EngineTest, RequestSecretGivesTheTwoFetchedTexts) {
    std::vector<std::string> texts;
    std::string error;
    engine->requestSecret([&](const std::vector<std::string>& t) { texts = t; },
                          [&](const std::string& e) { error = e; });
    // Either block ends the wait, so a failure shows up at once in the size check and not as a
    // time-out.
    waitFor([&] { return !texts.empty() || !error.empty(); });
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].size(), 26u);
    // The host files its pairs under the device number the request carried. Exactly one pair, in
    // the same order, shows that the texts were passed on unaltered.
    auto pairs = protocol->pairsFor(BaseEngine::addBaseParams().at("deviceSN"));
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].first, texts[0]);
    EXPECT_EQ(pairs[0].second, texts[1]);
}

} // namespace
