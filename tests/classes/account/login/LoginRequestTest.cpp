// The login requests against the fake host's accounts: password login with its
// customer-information step, the shared-customer logins and WeChat's two calls.
#include <gtest/gtest.h>

#include "classes/account/User.h"
#include "classes/account/login/LoginDataCenter.h"
#include "classes/account/login/LoginEngine.h"
#include "classes/common/DeploymentConfig.h"
#include "tests/support/SharedState.h"
#include "classes/common/DeviceInfo.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Url.h"
#include "hostsim/protocol/HostCipher.h"
#include "hostsim/sample/Accounts.h"
#include "tests/support/HttpTestSupport.h"

namespace {

using hostsim::Reply;
using nlohmann::json;

// Sends the login requests to the fake host and checks what was sent, what the callbacks got and
// what User holds afterwards. A test calls LoginDataCenter with the handlers from success() and
// error(), which write into the shared Heard record, and finish() waits until one of them has run.
// Routes replaced in a test change the host's answer for one step. A test that sends more than
// once needs a new Heard before the next request, because finish() accepts exactly one callback
// per record.
constexpr const char* kNetworkText = "网络连接异常,请稍后再试!";

// What the callbacks of one request reported. Success and failure share the counter, so a request
// that called both handlers would show two calls.
struct Heard {
    int calls = 0;
    // Sticky: one callback away from the main thread sets it, and a later one on the main thread
    // does not clear it.
    bool offMain = false;
    std::optional<json> reply;
    std::optional<std::string> error;
};

class LoginRequestTest : public httptest::HostTest {
protected:
    // The base class goes first, since the accounts are installed on the host it sets up. Client
    // and host must work with the same keys, here the test keys.
    void SetUp() override {
        HostTest::SetUp();
        hostsim::installAccounts(host, httptest::testKeys());
    }

    // The handler holds its own reference to the current record. Putting a new one in `heard`
    // later does not redirect it, so a late callback cannot be counted for the next request.
    LoginSuccessHandler success() {
        return [h = heard](const json& reply) {
            ++h->calls;
            h->offMain |= !foundation::RunLoop::isMainThread();
            h->reply = reply;
        };
    }
    LoginErrorHandler error() {
        return [h = heard](const std::string& text) {
            ++h->calls;
            h->offMain |= !foundation::RunLoop::isMainThread();
            h->error = text;
        };
    }
    // Waits for the first callback, then empties the main run loop so that a second one already
    // queued there is counted too. Without that step a doubled callback could pass unseen.
    void finish() {
        waitFor([&] { return heard->calls > 0; });
        foundation::RunLoop::main().runUntilIdle();
        EXPECT_EQ(heard->calls, 1);
        EXPECT_FALSE(heard->offMain);
    }
    // Returns only after the callback has run, so the caller can look at `heard`, User and the
    // host's requests at once.
    void login(const std::string& name, const std::string& password) {
        LoginArgument argument;
        argument.setLoginId(name);
        argument.setLoginPwd(password);
        LoginDataCenter::loginData_Engine(argument, success(), error());
        finish();
    }
    // Replaces a route of the sample accounts for one test.
    void answer(const std::string& path, Reply reply) { host.route("POST", path, std::move(reply)); }

    std::shared_ptr<Heard> heard = std::make_shared<Heard>();
};

TEST_F(LoginRequestTest, PasswordLoginFillsUserFromBothReplies) {
    const auto& account = hostsim::sampleAccounts().front();
    login(account.loginId, account.password);
    ASSERT_TRUE(heard->reply) << heard->error.value_or("");
    EXPECT_EQ(heard->reply->value("custId", ""), account.custId);

    auto user = User::sharedInstance();
    EXPECT_TRUE(user->isLoggedIn());
    EXPECT_EQ(user->userId(), account.userId);
    EXPECT_EQ(user->loginId(), account.loginId);
    EXPECT_EQ(user->sexNumber(), account.sex);
    EXPECT_EQ(user->bithtday(), account.birthday);

    // The customer-information step asks for the customer the login named.
    auto info = host.requestsTo(LoginEngine::kCustInfoPath);
    // The size is asserted before info[0] is read; an empty list would otherwise be indexed.
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info[0].field("custId"), account.custId);
}

TEST_F(LoginRequestTest, LoginTextTravelsEncipheredAndUnescaped) {
    // Stays empty until the route has run and the text could be deciphered, so the comparison
    // below also fails when no request arrives.
    std::optional<std::string> plain;
    const hostsim::HostCipher cipher(httptest::testKeys());
    host.route("POST", LoginEngine::kLoginPath, [&plain, cipher](const hostsim::Request& r) {
        plain = cipher.decryptField(r.field("req"));
        // A refusal ends the login at this step, so no user is signed in and the second round
        // starts like the first.
        return Reply::json({{"result", "1"}, {"errMsg", "x"}});
    });
    // The first pair contains the separator itself and gives "login|a|b|p|w|0|", then the device's
    // UUID and a closing bar. The second has an empty password and gives "login|13800138000||0|"
    // with the same ending.
    for (const auto& [name, password] : {std::pair{"a|b", "p|w"}, std::pair{"13800138000", ""}}) {
        heard = std::make_shared<Heard>();
        login(name, password);
        const std::string expected =
            std::string("login|") + name + "|" + password + "|0|" + DeviceInfo::getCurrentDeviceUUID() + "|";
        EXPECT_EQ(plain, expected);
        const auto sent = host.requestsTo(LoginEngine::kLoginPath).back();
        for (const auto& [field, value] : sent.form) {
            // An empty password is found at position 0 of any string, so the search would fail for
            // the second pair whatever was sent.
            if (*password) {
                EXPECT_EQ(value.find(password), std::string::npos) << field << " shows the password";
            }
        }
        EXPECT_EQ(sent.field("userId"), "");
    }
}

TEST_F(LoginRequestTest, EveryFailingStepGivesItsTextAndLeavesUserAlone) {
    // A user is already there, so a failing login that wrote even part of its reply into User
    // would change this id.
    User::initWithDic({{"userId", "EARLIER"}, {"username", "earlier"}});
    const std::string custInfo = LoginEngine::kCustInfoPath;
    const std::string loginPath = LoginEngine::kLoginPath;
    struct Case {
        const char* what;
        std::string path;
        Reply reply;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"refused", loginPath, Reply::json({{"result", "1"}, {"errMsg", "密码错误"}}), "密码错误"},
        {"login not a dictionary", loginPath, Reply::json(json::array({1, 2})), "数据格式异常，请重试"},
        {"login not JSON", loginPath, Reply::nonJson(), kNetworkText},
        {"login empty", loginPath, Reply::empty(), kNetworkText},
        {"login HTTP 500", loginPath, Reply::status(500), kNetworkText},
        {"login error page", loginPath, Reply::errorPage(), kNetworkText},
        {"info refused", custInfo, Reply::json({{"statusCode", "N"}, {"statusDescription", "查无此人"}}), "查无此人"},
        {"info not a dictionary", custInfo, Reply::json(json::array()), "数据格式异常，请重试"},
        {"info dropped", custInfo, Reply::closeWithoutReply(), kNetworkText},
    };
    const auto& account = hostsim::sampleAccounts().front();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts back the route that the last case replaced; the customer-information cases need a
        // login step that succeeds. It has to come before answer(), or it would overwrite the
        // reply of this case.
        hostsim::installAccounts(host, httptest::testKeys());
        answer(c.path, c.reply);
        heard = std::make_shared<Heard>();
        login(account.loginId, account.password);
        EXPECT_EQ(heard->error, c.expected);
        // This also covers the three customer-information cases, where the login itself was
        // accepted: User is filled only once both steps have succeeded.
        EXPECT_EQ(User::sharedInstance()->userId(), "EARLIER");
    }
}

TEST_F(LoginRequestTest, ATaggingHostGetsNoLoginReplyKeptOnTheDevice) {
    const auto& account = hostsim::sampleAccounts().front();
    // The reply carries personal data, the mobile and identity numbers, which is what must not be
    // kept on the device.
    const json reply = {{"result", "0"}, {"userId", account.userId}, {"custId", account.custId},
                        {"mobile", account.loginId}, {"idno", "110101199001011234"}};
    host.route("POST", LoginEngine::kLoginPath,
               httptest::tagging([reply](const hostsim::Request&) { return Reply::json(reply); }));
    host.route("POST", LoginEngine::kCustInfoPath, httptest::tagging([](const hostsim::Request&) {
                   return Reply::json({{"statusCode", "Y"}, {"getCustInfoDto", {{"sex", "2"}}}});
               }));
    // The first sign-in changes what the requests carry; from the second on they are alike.
    for (int round = 0; round < 3; ++round) {
        // Rounds 1 and 2 send alike requests, so round 2 is the first that repeats an earlier one
        // and could bring back something kept from its reply.
        SCOPED_TRACE(round);
        heard = std::make_shared<Heard>();
        login(account.loginId, account.password);
        ASSERT_TRUE(heard->reply) << heard->error.value_or("");
        EXPECT_EQ(User::sharedInstance()->custId(), account.custId);
        for (const char* path : {LoginEngine::kLoginPath, LoginEngine::kCustInfoPath})
            EXPECT_FALSE(httptest::sentTag(host.requestsTo(path).back())) << path;
    }
}

TEST_F(LoginRequestTest, DemoHostReadsTheBundlesDeploymentKeys) {
    lanyu::testing::dropShared<DeploymentConfig>(); // the client back on the bundle's values too
    Url::setAllRootsHost("127.0.0.1:" + std::to_string(host.port()));
    host.clearRoutes();
    // Installed without the test keys, unlike in SetUp. The login text can be read by the host
    // only if its own keys match those the client takes from the bundle.
    hostsim::installAccounts(host);
    const auto& account = hostsim::sampleAccounts().back();
    login(account.loginId, account.password);
    EXPECT_TRUE(heard->reply) << heard->error.value_or("");
    EXPECT_EQ(User::sharedInstance()->custId(), account.custId);
}

// The sample accounts answer here with no route replaced, so the text comes from the host's own
// password check.
TEST_F(LoginRequestTest, WrongPasswordIsRefusedWithTheHostsText) {
    login(hostsim::sampleAccounts().front().loginId, "mistyped");
    EXPECT_EQ(heard->error, hostsim::kWrongPasswordText);
    EXPECT_FALSE(User::sharedInstance()->isLoggedIn());
}

TEST_F(LoginRequestTest, MissingCustomerRecordGivesSexOneAndKeepsBirthday) {
    // A value set beforehand shows the difference between the two fields: without a customer
    // record the sex falls back to "1", while the birthday is left as it was.
    User::sharedInstance()->setBithtday("1970-01-01");
    answer(LoginEngine::kCustInfoPath, Reply::json({{"statusCode", "Y"}}));
    const auto& account = hostsim::sampleAccounts().front();
    login(account.loginId, account.password);
    EXPECT_TRUE(heard->reply);
    EXPECT_TRUE(User::sharedInstance()->isLoggedIn());
    EXPECT_EQ(User::sharedInstance()->sexNumber(), "1");
    EXPECT_EQ(User::sharedInstance()->bithtday(), "1970-01-01");
}

TEST_F(LoginRequestTest, CustomerInformationLanguage) {
    // Languages outside the table's four known ones, such as "fr", and an empty language give an
    // empty code, not a default language.
    const std::pair<const char*, const char*> table[] = {
        {"zh-Hans", "zh_cn"}, {"zh-Hant", "zh_hk"}, {"en", "en_us"}, {"ja", "ja"}, {"fr", ""}, {"", ""}};
    for (const auto& [language, code] : table) EXPECT_EQ(LoginEngine::custInfoLanguage(language), code) << language;

    // Set before the login, because the customer-information request carries the language in use
    // when it is sent.
    InternationalUtil::setUserlanguage("ja");
    const auto& account = hostsim::sampleAccounts().front();
    login(account.loginId, account.password);
    EXPECT_EQ(host.requestsTo(LoginEngine::kCustInfoPath).at(0).field("lang"), "ja");
}

TEST_F(LoginRequestTest, AlipayLoginSucceedsOnlyOnY) {
    // Every status here other than "Y" counts as a refusal, the empty one included, even though
    // the reply names a customer.
    for (const char* status : {"N", "E", ""}) {
        SCOPED_TRACE(status);
        answer(LoginEngine::kAlipayLoginPath,
               Reply::json({{"statusCode", status}, {"statusDescription", "授权失败"}, {"custId", "AC"}}));
        heard = std::make_shared<Heard>();
        LoginDataCenter::sharedInstance()->shareLoginForAlipay("2088", "code", success(), error());
        finish();
        EXPECT_EQ(heard->error, "授权失败");
        EXPECT_FALSE(User::sharedInstance()->isLoggedIn());
    }

    // Brings back the sample answer for the Alipay path, which the loop above replaced.
    hostsim::installAccounts(host, httptest::testKeys());
    heard = std::make_shared<Heard>();
    LoginDataCenter::sharedInstance()->shareLoginForAlipay("2088", "code", success(), error());
    finish();
    ASSERT_TRUE(heard->reply);
    EXPECT_FALSE(heard->reply->contains("memberCode")) << "the reply is handed back as received";
    auto user = User::sharedInstance();
    EXPECT_TRUE(user->isLoggedIn() && user->isAlipay() && user->isZhiFuBaoLogin());
    EXPECT_EQ(user->loginId(), "支付宝用户");
    auto sent = host.requestsTo(LoginEngine::kAlipayLoginPath).back();
    EXPECT_EQ(sent.field("loginMarker"), "2088");
    EXPECT_EQ(sent.field("auth_code"), "code");
}

TEST_F(LoginRequestTest, SharedCustomerLoginsByKind) {
    using Call = void (*)(const std::string&, const std::string&, LoginSuccessHandler, LoginErrorHandler);
    // Pairs each login call with the customer type its request must carry. The two calls take the
    // same arguments, so the type is what tells the host which service the customer came from.
    const std::pair<Call, const char*> kinds[] = {{&LoginDataCenter::shareLoginForQQ, "24"},
                                                  {&LoginDataCenter::shareLoginForWeiXin, "23"}};
    for (const auto& [call, type] : kinds) {
        SCOPED_TRACE(type);
        // Without the logout the second kind would find the first one's user still signed in, and
        // the check of isLoggedIn would prove nothing.
        User::logout();
        heard = std::make_shared<Heard>();
        call("open-1", "小岚", success(), error());
        finish();
        ASSERT_TRUE(heard->reply) << heard->error.value_or("");
        auto sent = host.requestsTo(LoginEngine::kShareLoginPath).back();
        EXPECT_EQ(sent.field("custTypeId"), type);
        EXPECT_EQ(sent.field("familyName"), "小岚");
        auto user = User::sharedInstance();
        EXPECT_TRUE(user->isLoggedIn());
        EXPECT_EQ(user->loginId(), "小岚");
        EXPECT_EQ(user->realName(), "小岚");
        // The host makes the id from the type and the open id, for example "S24-open-1" for QQ, so
        // this shows that User took it from the reply.
        EXPECT_EQ(user->userId(), std::string("S") + type + "-open-1");
    }

    // A reply without "userImg" still signs in, with the picture address taken.
    answer(LoginEngine::kShareLoginPath,
           Reply::json({{"statusCode", "Y"}, {"userId", "U9"}, {"custId", "C9"}, {"userImgUrl", "http://img/9"}}));
    heard = std::make_shared<Heard>();
    LoginDataCenter::shareLoginForQQ("open-2", "QQ", success(), error());
    finish();
    EXPECT_EQ(User::sharedInstance()->headImgUrl(), "http://img/9");
    EXPECT_EQ(User::sharedInstance()->headImgName(), "");

    // The shared-customer step also reports a refusal with the host's own description.
    answer(LoginEngine::kShareLoginPath, Reply::json({{"statusCode", "N"}, {"statusDescription", "账号已冻结"}}));
    heard = std::make_shared<Heard>();
    LoginDataCenter::shareLoginForWeiXin("open-3", "WX", success(), error());
    finish();
    EXPECT_EQ(heard->error, "账号已冻结");
}

TEST_F(LoginRequestTest, WeChatGetsOnlyItsOwnFields) {
    // Sends WeChat's calls to the fake host, so its two routes can be answered and their forms
    // read.
    DeploymentConfig::set(LoginEngine::kWeiXinRootKey, host.baseUrl());
    // Somebody is signed in on purpose: if the user's ids were added to these requests, as base
    // parameters are elsewhere, the exact comparison of the forms would show them.
    User::initWithDic({{"userId", "U1"}, {"username", "someone"}});
    host.route("POST", LoginEngine::kWeiXinTokenPath, Reply::json({{"access_token", "T"}, {"openid", "O"}}));
    LoginDataCenter::shareLoginForWeiXinToGetToken("appid", "secret", "code", "authorization_code", success(), error());
    finish();
    ASSERT_TRUE(heard->reply);
    EXPECT_EQ(heard->reply->value("access_token", ""), "T");
    // The whole form is compared, so one extra field fails the test as surely as a missing one.
    const auto sent = host.requestsTo(LoginEngine::kWeiXinTokenPath).at(0).form;
    EXPECT_EQ(sent, (std::map<std::string, std::string>{
                        {"appid", "appid"}, {"secret", "secret"}, {"code", "code"}, {"grant_type", "authorization_code"}}));

    struct Case {
        Reply reply;
        std::string expected;
    };
    // A reply that is JSON but holds an error code, and one that is not JSON, both give the retry
    // text. Only the HTTP failure gives the network text, unlike the password login, where a reply
    // that is not JSON gives it too.
    const Case cases[] = {{Reply::json({{"errcode", 40029}}), "登录失败，请重试"},
                          {Reply::nonJson(), "登录失败，请重试"},
                          {Reply::status(502), kNetworkText}};
    for (const auto& c : cases) {
        host.route("POST", LoginEngine::kWeiXinUserInfoPath, c.reply);
        heard = std::make_shared<Heard>();
        LoginDataCenter::shareLoginForWeiXinGetUserInfo("T", "O", success(), error());
        finish();
        EXPECT_EQ(heard->error, c.expected);
    }
    // The three cases sent the same arguments, so the first request stands for them.
    EXPECT_EQ(host.requestsTo(LoginEngine::kWeiXinUserInfoPath).at(0).form,
              (std::map<std::string, std::string>{{"access_token", "T"}, {"openid", "O"}}));
}

} // namespace
