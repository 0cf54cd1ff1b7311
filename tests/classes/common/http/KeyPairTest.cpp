// The five key-pair forms: each one's outcome for a good pair and for every kind of bad reply,
// and one protected exchange through the host's side of the ciphers.
#include <gtest/gtest.h>

#include <atomic>
#include <nlohmann/json.hpp>

#include "classes/common/BaseEngine.h"
#include "classes/common/DES3Util.h"
#include "classes/common/DESEncrytion.h"
#include "classes/common/GetOrderSecret.h"
#include "classes/common/GetOrderSecretEngine.h"
#include "classes/common/GetOrderSecretRequest.h"
#include "classes/common/GetSecretUtil.h"
#include "classes/common/NamedException.h"
#include "classes/common/RequestKeyPair.h"
#include "classes/common/RequestResult.h"
#include "hostsim/Reply.h"
#include "platform/foundation/Dispatch.h"
#include "tests/support/HttpTestSupport.h"

namespace {

using httptest::HostTest;
using hostsim::Reply;
using nlohmann::json;

// The expected texts are written out here, so a changed message in the code fails the test. This
// one has an ASCII comma and exclamation mark, while the next two use full-width ones.
const std::string kNetwork = "网络连接异常,请稍后再试!";
const std::string kNoReply = "网络连接失败，请重新尝试连接！";
const std::string kEmpty = "网络连接失败（返回数据异常），请稍后再尝试连接！";
const std::string kParse = "解析失败";

// What a form reported: "ok:<n texts>" or "fail:<text>" (a raised exception: "raise:<name>|<reason>").
using Form = std::function<std::string(HostTest&)>;

// Each helper runs one form and folds its outcome into a single string, so that blocks with
// different signatures and raised exceptions can be compared in one table.
class KeyPairTest : public HostTest {
public:
    // An empty string means "not finished", so every block has to write something. The text is
    // read after the loop is drained, so a second, later call would overwrite it and be noticed.
    // When the wait gives up, the result is empty and matches no expected text.
    std::string await(const std::shared_ptr<std::string>& out) {
        waitFor([&] { return !out->empty(); });
        foundation::RunLoop::main().runUntilIdle();
        return *out;
    }
    // For the forms that return their texts or raise. They block their caller, while HTTP handlers
    // arrive on the main thread, so the form runs on a worker and the main loop stays free.
    std::string sync(const std::function<std::vector<std::string>()>& fn) {
        // Shared state only: the job may outlive this call when the wait gives up.
        auto out = std::make_shared<std::string>();
        auto done = std::make_shared<std::atomic<bool>>(false);
        // The outcome is written before done is set. The atomic flag thus also makes the string
        // visible to the main thread.
        foundation::Dispatch::globalAsync([fn, out, done] {
            try {
                *out = "ok:" + std::to_string(fn().size());
            } catch (const NamedException& e) {
                *out = "raise:" + e.name() + "|" + e.reason();
            }
            *done = true;
            foundation::RunLoop::main().wakeUp();
        });
        waitFor([&] { return done->load(); });
        // The string is read only once done is set, since until then the worker may still be
        // writing it.
        return done->load() ? *out : std::string("timed out");
    }

    // The caller keeps no reference to the engine, so the outcome has to arrive without one.
    std::string requestSecret() {
        auto out = std::make_shared<std::string>();
        BaseEngine::initWithDefaultSetting()->requestSecret(
            [out](const std::vector<std::string>& t) { *out = "ok:" + std::to_string(t.size()); },
            [out](const std::string& e) { *out = "fail:" + e; });
        return await(out);
    }
    // The success block gets the whole result object, so the texts are counted under its data key.
    // This is how a reply of three texts can show up as "ok:3".
    std::string orderSecretEngine() {
        auto out = std::make_shared<std::string>();
        GetOrderSecretEngine::initWithDefaultSetting()->getSecretFromTovane3g(
            [out](const json& d) { *out = "ok:" + std::to_string(d[RequestResult::kDataKey].size()); },
            [out](const std::string& e) { *out = "fail:" + e; });
        return await(out);
    }
    // One block serves success and failure alike, and the result itself tells which it was. The
    // counter catches a block called twice even if both calls write the same text.
    std::string orderSecretRequestFinish() {
        auto out = std::make_shared<std::string>();
        auto calls = std::make_shared<int>(0);
        GetOrderSecretRequest::initWithDefaultSetting()->getSecretFromTovane3g([out, calls](const json& r) {
            ++*calls;
            *out = RequestResult::isSuccess(r) ? "ok:" + std::to_string(r[RequestResult::kDataKey].size())
                                               : "fail:" + r[RequestResult::kMessageKey].get<std::string>();
        });
        auto result = await(out);
        EXPECT_EQ(*calls, 1);
        return result;
    }
    // The same method name as above: passing two blocks instead of one selects the other overload.
    std::string orderSecretRequestTwo() {
        auto out = std::make_shared<std::string>();
        GetOrderSecretRequest::initWithDefaultSetting()->getSecretFromTovane3g(
            [out](const std::vector<std::string>& t) { *out = "ok:" + std::to_string(t.size()); },
            [out](const std::string& e) { *out = "fail:" + e; });
        return await(out);
    }
};

TEST_F(KeyPairTest, EveryFormForEveryReply) {
    // The exception's name contains a bar itself. The second bar is the one sync puts between name
    // and reason.
    const std::string util = "raise:GetSecretUtil|querySecret:|" + kNoReply;
    // This exception has an empty name, so the bar follows the colon directly.
    const std::string order = "raise:|" + kEmpty;
    // The six texts stand in the order in which the forms are run below. The forms differ most on
    // the empty reply, which four different texts describe, and on three texts, which only the
    // engine form accepts. With status 500 all of them give the network text.
    struct Case {
        const char* name;
        Reply reply;
        std::string secret, engine, finish, two, secretUtil, orderSecret;
    } cases[] = {
        {"pair", Reply::json(json{"ABCDEFGHIJ", "KLMNOPQRST"}), "ok:2", "ok:2", "ok:2", "ok:2", "ok:2", "ok:2"},
        {"empty", Reply::empty(), "fail:" + kNetwork, "fail:" + kEmpty, "fail:" + kEmpty,
         "fail:" + kNoReply, "raise:|" + kNetwork, "raise:|" + kNetwork},
        {"three", Reply::json(json{"ABCDEFGHIJ", "KLMNOPQRST", "UVWXYZ0123"}), "fail:" + kNoReply, "ok:3",
         "fail:" + kParse, "fail:" + kParse, util, order},
        {"one", Reply::json(json{"ABCDEFGHIJ"}), "fail:" + kNoReply, "fail:" + kParse, "fail:" + kParse,
         "fail:" + kParse, util, order},
        {"short texts", Reply::json(json{"ABCDEF", "KLMNOPQRST"}), "fail:" + kNoReply, "fail:" + kParse,
         "fail:" + kParse, "fail:" + kParse, util, order},
        {"not json", Reply::nonJson(), "fail:" + kNoReply, "fail:" + kParse, "fail:" + kParse,
         "fail:" + kParse, util, order},
        {"object", Reply::json(json{{"a", "ABCDEFGHIJ"}, {"b", "KLMNOPQRST"}}), "fail:" + kNoReply,
         "fail:" + kParse, "fail:" + kParse, "fail:" + kParse, util, order},
        {"500", Reply::status(500), "fail:" + kNetwork, "fail:" + kNetwork, "fail:" + kNetwork,
         "fail:" + kNetwork, "raise:|" + kNetwork, "raise:|" + kNetwork},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Setting the route again replaces the reply of the previous row, so all six forms of one
        // row see the same reply.
        host.route("POST", RequestKeyPair::kPath, c.reply);
        EXPECT_EQ(requestSecret(), c.secret);
        EXPECT_EQ(orderSecretEngine(), c.engine);
        EXPECT_EQ(orderSecretRequestFinish(), c.finish);
        EXPECT_EQ(orderSecretRequestTwo(), c.two);
        EXPECT_EQ(sync(GetSecretUtil::getSecretFromTovane3g), c.secretUtil);
        EXPECT_EQ(sync(GetOrderSecret::getSecretFromTovane3g), c.orderSecret);
    }
}

TEST_F(KeyPairTest, ProtectedExchangeThroughTheHostCiphers) {
    // Filled by the success block. The assertion on ready stops the test before an unfilled pair
    // could be indexed.
    std::vector<std::string> pair;
    auto ready = std::make_shared<std::string>();
    BaseEngine::initWithDefaultSetting()->requestSecret(
        [&, ready](const std::vector<std::string>& t) { pair = t; *ready = "ok"; },
        [ready](const std::string& e) { *ready = e; });
    ASSERT_EQ(await(ready), "ok");
    const std::string deviceSN = BaseEngine::addBaseParams().at("deviceSN");

    // Field cipher: the caller shortens the texts itself.
    const auto requestKey = *RequestKeyPair::shorten(pair[0]);
    const auto field = DESEncrytion::encryptWithText("PEK 北京", requestKey);
    ASSERT_TRUE(field);
    // The host gets only the device number and the cipher text, and has to find the pair it issued
    // to that device.
    auto found = protocol->decipherField(deviceSN, *field);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->plain, "PEK 北京");
    // Requests use the first text and replies the second. Here the host shortens with its own
    // function, so the two shortenings are checked against each other.
    const auto replyField = protocol->cipher().encryptField("CA1234", hostsim::HostCipher::shorten(pair[1]));
    EXPECT_EQ(DESEncrytion::decryptWithText(replyField, *RequestKeyPair::shorten(pair[1])), "CA1234");

    // Whole-message cipher: given the fetched text, it shortens it itself.
    const auto data = DES3Util::encrypt(R"({"orderNo":"1"})", pair[0]);
    auto message = protocol->decipherMessage(deviceSN, data);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->plain, R"({"orderNo":"1"})");
    // The reply direction again uses the second text, handed over in full on both sides.
    EXPECT_EQ(DES3Util::decrypt(protocol->cipher().encryptMessage("{}", pair[1]), pair[1]), "{}");
    // The cipher text is the same as before, but no pair was issued to this device, so nothing can
    // be deciphered.
    EXPECT_FALSE(protocol->decipherField("another device", *field));
}

} // namespace
