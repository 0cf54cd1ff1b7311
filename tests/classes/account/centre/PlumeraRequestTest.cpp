// The loyalty-membership requests against the fake host: the SMS code, and the application
// from the application form and from a registration, deciphered by the host under the key pair
// it issued.
#include <gtest/gtest.h>

#include "classes/account/plumera/PlumeraDataCenter.h"
#include "classes/common/RequestResult.h"
#include "hostsim/Request.h"
#include "hostsim/protocol/AccountRoutes.h"
#include "tests/classes/account/centre/AccountCentreFixture.h"

namespace {
using hostsim::AccountCentreHost;
using hostsim::Reply;
using nlohmann::json;

// A registration has a single name field. The whole of 王一鸣 is later expected as the family name,
// with the given name empty.
RegisterArguments registration() {
    RegisterArguments form;
    form.txtName = "王一鸣";
    form.txtPhone = "13900139000";
    form.txtVerifyCode = AccountCentreHost::kSmsCode;
    form.cardTypeId = "1";
    form.cardNo = "110101199001011234";
    return form;
}

// Turns the callback requests into plain calls that return their result, so a test can read as a
// sequence. Form, phone and code are chosen to match what the fake host accepts.
class PlumeraRequestTest : public centretest::AccountCentreFixture {
protected:
    // Waits for the first callback, then runs the loop until it is idle so that a second one would
    // be counted too. Counter and result are held by shared pointers that the callback copies, so
    // a callback arriving after this function has returned still writes to live memory.
    json finish(const std::function<void(PlumeraDataCenter::FinishBlock)>& start) {
        auto calls = std::make_shared<int>(0);
        auto got = std::make_shared<json>();
        start([calls, got](const json& result) {
            ++*calls;
            *got = result;
        });
        waitFor([&] { return *calls > 0; });
        foundation::RunLoop::main().runUntilIdle();
        EXPECT_EQ(*calls, 1);
        return *got;
    }
    json smsCode(const std::string& phone) {
        return finish([&](auto done) { PlumeraDataCenter().getSmsCodeForPlumera(phone, done); });
    }
    // Has no e-mail: the one the host receives is taken from the signed-in user.
    PlumeraAskFor form() {
        PlumeraAskFor ask;
        ask.familyName = "张";
        ask.personalName = "晓岚";
        ask.phoneNo = "13800138000";
        ask.validateCode = AccountCentreHost::kSmsCode;
        ask.cardType = "1";
        ask.cardNo = "110101198805200024";
        return ask;
    }
    json apply(const PlumeraAskFor& ask) {
        return finish([&](auto done) { PlumeraDataCenter().sendPlumeraApply(ask, done); });
    }
    std::size_t applications() const { return host.requestsTo(AccountCentreHost::kApplyPath).size(); }
};

// Positions count from 0: "0123456789" loses its 3 and 6 and becomes "01245789". Seven characters
// are the least that work, as "abcdef" ends at position 5 and gives no key.
TEST_F(PlumeraRequestTest, TheFieldKeyDropsCharactersThreeAndSix) {
    struct Case {
        const char* text;
        std::optional<std::string> key;
    } cases[] = {{"0123456789", "01245789"}, {"abcdefg", "abcef"}, {"abcdef", std::nullopt}, {"", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PlumeraEngine::fieldKey(c.text), c.key);
    }
}

TEST_F(PlumeraRequestTest, TheSmsCodeCarriesTheFullBaseFieldsAndFlagSix) {
    const json result = smsCode("13800138000");
    ASSERT_TRUE(RequestResult::isSuccess(result)) << result.dump();
    EXPECT_EQ(result[RequestResult::kDataKey]["statusCode"], "Y");
    const json sent = centre->lastAccepted(AccountCentreHost::kSmsCodePath);
    EXPECT_EQ(sent["flag"], "6");
    EXPECT_EQ(sent["userId"], centretest::kUser);

    // Seven digits are too few for the host. The result still counts as a success, because a reply
    // came back, and the refusal is found in its data.
    const json refused = smsCode("1380013");
    ASSERT_TRUE(RequestResult::isSuccess(refused)) << "a refusal is a reply: the caller decides";
    EXPECT_EQ(refused[RequestResult::kDataKey]["statusDescription"], hostsim::kBadPhoneText);
}

// Asks for the SMS code first, for the same phone number that the application then uses.
TEST_F(PlumeraRequestTest, AnApplicationIsReadUnderTheKeyOfItsPair) {
    User::sharedInstance()->setEmail("zhang@lanyu-air.example");
    smsCode("13800138000");
    const json result = apply(form());
    ASSERT_TRUE(RequestResult::isSuccess(result)) << result.dump();
    EXPECT_EQ(result[RequestResult::kDataKey]["ifSuccess"], "Y");
    // These are the values as the host deciphered them. The raw request further down shows what
    // actually travelled.
    const json got = centre->lastAccepted(AccountCentreHost::kApplyPath);
    EXPECT_EQ(got["phoneNo"], "13800138000");
    EXPECT_EQ(got["cardNo"], "110101198805200024");
    EXPECT_EQ(got["email"], "zhang@lanyu-air.example");
    EXPECT_EQ(got["familyName"], "张");
    EXPECT_EQ(got["personalName"], "晓岚");
    EXPECT_EQ(got["cardType"], "1");
    const auto sent = host.requestsTo(AccountCentreHost::kApplyPath).back();
    EXPECT_NE(sent.field("phoneNo"), "13800138000") << "personal fields travel enciphered";
    EXPECT_EQ(sent.field("validateCode"), AccountCentreHost::kSmsCode);
    // In contrast to the SMS request, which does carry the user id.
    EXPECT_EQ(sent.form.count("userId"), 0u) << "no signed-in user's fields";
    EXPECT_FALSE(sent.field("deviceSN").empty());
}

// The signed-in user has an e-mail here on purpose: the registration must not pick it up, while
// the application form does.
TEST_F(PlumeraRequestTest, ARegistrationApplicationSendsNoEmailNorGivenName) {
    User::sharedInstance()->setEmail("zhang@lanyu-air.example");
    smsCode("13900139000");
    const json result = finish([](auto done) { PlumeraDataCenter().sendPlumeraRegister(registration(), done); });
    ASSERT_TRUE(RequestResult::isSuccess(result)) << result.dump();
    EXPECT_EQ(result[RequestResult::kDataKey]["ifSuccess"], "Y") << result.dump();
    const json got = centre->lastAccepted(AccountCentreHost::kApplyPath);
    EXPECT_EQ(got["email"], "");
    EXPECT_EQ(got["personalName"], "");
    EXPECT_EQ(got["familyName"], "王一鸣");
    EXPECT_EQ(got["phoneNo"], "13900139000");
    const auto sent = host.requestsTo(AccountCentreHost::kApplyPath).back();
    EXPECT_FALSE(sent.field("email").empty()) << "the empty text enciphered, not left out";
}

// `applied` tells whether the application itself should have gone out. A fault in the key pair
// ends the attempt before that, while a fault in the application's own reply comes after it was
// sent. The short key pair is valid JSON and gets a message of its own.
TEST_F(PlumeraRequestTest, EveryFailureReachesTheHandlerOnce) {
    struct Case {
        const char* name;
        const char* path;
        Reply reply;
        std::string message;
        bool applied;
    } cases[] = {
        // The key pair's route is replaced for good, so the application's faults come first.
        {"application empty", AccountCentreHost::kApplyPath, Reply::empty(),
         "网络连接失败（返回数据异常），请稍后再尝试连接！", true},
        {"application not JSON", AccountCentreHost::kApplyPath, Reply::nonJson(),
         "网络连接失败（返回数据异常），请稍后再尝试连接！", true},
        {"application dropped", AccountCentreHost::kApplyPath, Reply::closeWithoutReply(), centretest::kNetworkText,
         true},
        {"key pair empty", hostsim::HostProtocol::kKeyPairPath, Reply::empty(),
         "网络连接失败（返回数据异常），请稍后再尝试连接！", false},
        {"key pair short", hostsim::HostProtocol::kKeyPairPath, Reply::json(json::array({"abc", "def"})), "解析失败",
         false},
        {"key pair HTTP 500", hostsim::HostProtocol::kKeyPairPath, Reply::status(500), centretest::kNetworkText, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = applications();
        // route() replaces the reply for good, while failNext() applies to the next request to
        // that path. Moving a key pair case to the front would break the application cases after
        // it.
        if (std::string(c.path) == hostsim::HostProtocol::kKeyPairPath) host.route("POST", c.path, c.reply);
        else centre->failNext(c.path, c.reply);
        const json result = apply(form());
        EXPECT_FALSE(RequestResult::isSuccess(result)) << result.dump();
        EXPECT_EQ(result.value(RequestResult::kMessageKey, ""), c.message);
        // Compares against the count from the start of this case, as earlier cases have already
        // left applications in the host's log.
        EXPECT_EQ(applications() > before, c.applied);
    }
}

} // namespace
