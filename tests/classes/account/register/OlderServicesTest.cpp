// The blocking login, registration and password services, called from a background thread as
// their callers must: the named failures with the host's texts, and what each success leaves.
#include <future>

#include <gtest/gtest.h>

#include "classes/account/login/LoginEngine.h"
#include "classes/account/login/LoginService.h"
#include "classes/account/login/RememberedLogin.h"
#include "classes/account/password/ChangePasswordService.h"
#include "classes/account/password/ChangePwdEngine.h"
#include "classes/account/password/ForgetPasswordService.h"
#include "classes/account/password/ForgetPwdEngine.h"
#include "classes/account/password/PasswordService.h"
#include "classes/account/register/RegistEngine.h"
#include "classes/account/register/RegisterService.h"
#include "classes/common/CacheUtil.h"
#include "classes/common/MyMD5.h"
#include "classes/common/NamedException.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Value.h"
#include "tests/classes/account/register/AccountFixture.h"

namespace {

using hostsim::Reply;
using nlohmann::json;
using namespace accounttest;

// The two parts of an exception the tests compare. Wrapped in an optional, an empty value means
// the call raised nothing.
struct Raised {
    std::string name, reason;
    // EXPECT_EQ needs the comparison; the defaulted one compares both name and reason.
    bool operator==(const Raised&) const = default;
};
// GoogleTest finds this by argument-dependent lookup and prints the two texts in a failure instead
// of raw bytes.
void PrintTo(const Raised& r, std::ostream* os) { *os << "{" << r.name << ", " << r.reason << "}"; }

// Built on the fixture without screens: the tests call the services directly and read the results
// from the host and the stored state.
class OlderServicesTest : public AccountFixture {
protected:
    // Runs `work` on a background thread; what it raised, if anything.
    std::optional<Raised> offMain(const std::function<void()>& work) {
        // std::launch::async forces a separate thread; the default policy could run the work on
        // the calling thread inside get().
        auto done = std::async(std::launch::async, [work]() -> std::optional<Raised> {
            try {
                work();
            } catch (const NamedException& e) {
                return Raised{e.name(), e.reason()};
            }
            return std::nullopt;
        });
        // Blocks until the work has ended, which is why the callers' lambdas may capture local
        // variables by reference.
        return done.get();
    }
    // A complete phone registration. isemailreg is left as it is by default, which selects the
    // phone request.
    static RegisterArguments phoneRegistration() {
        RegisterArguments phone;
        phone.txtName = "王小羽";
        phone.txtPhone = kNewPhone;
        phone.txtVerifyCode = "246810";
        phone.txtPassword = phone.txtAffirmPwd = "newpass1";
        return phone;
    }
    static RegisterArguments emailRegistration(const std::string& name, const std::string& address,
                                               const std::string& password) {
        RegisterArguments email;
        // The text "1" sends the same service to the e-mail request instead of the phone one. The
        // repeated password stays unset, since the service registers without it.
        email.isemailreg = "1";
        email.txtName = name;
        email.txtemail = address;
        email.txtPassword = password;
        return email;
    }
    static LoginArgument argument(const std::string& name, const std::string& password) {
        LoginArgument a;
        a.setLoginId(name);
        a.setLoginPwd(password);
        return a;
    }
};

TEST_F(OlderServicesTest, LoginRaisesTheHostsTextOrTheUnknownCustomerText) {
    // A wrong password raises a named exception with the host's own text, and the user remains
    // signed out.
    EXPECT_EQ(offMain([] { LoginService().login(argument("13800138000", "wrong1")); }),
              (Raised{"LoginException", hostsim::kWrongPasswordText}));
    EXPECT_FALSE(User::sharedInstance()->isLoggedIn());

    EXPECT_EQ(offMain([] { LoginService().login(argument("13800138000", "lanyu123")); }), std::nullopt);
    EXPECT_TRUE(User::sharedInstance()->isLoggedIn());
    // The value comes from the customer query that follows the login, so this shows that both
    // requests were made and read.
    EXPECT_EQ(User::sharedInstance()->sexNumber(), hostsim::sampleAccounts().front().sex);
    // Signs out again, because the last part has to show that a failed customer query leaves
    // nobody signed in.
    User::logout();

    // The login itself succeeds here and the query after it is refused. The exception then has an
    // empty name and a fixed text; the host's description is not passed on.
    host.route("POST", LoginEngine::kCustInfoPath, Reply::json({{"statusCode", "N"}, {"statusDescription", "客户冻结"}}));
    EXPECT_EQ(offMain([] { LoginService().login(argument("13800138000", "lanyu123")); }),
              (Raised{"", "未知异常-查询用户信息"}));
    EXPECT_FALSE(User::sharedInstance()->isLoggedIn());
}

TEST_F(OlderServicesTest, AlipaySignsInOnlyOnY) {
    // A status other than "Y" raises the host's description under an empty name and signs nobody
    // in.
    host.route("POST", LoginEngine::kAlipayLoginPath, Reply::json({{"statusCode", "E"}, {"statusDescription", "授权过期"}}));
    EXPECT_EQ(offMain([] { LoginService().shareLoginForAlipay("2088", "AUTH"); }), (Raised{"", "授权过期"}));
    EXPECT_FALSE(User::sharedInstance()->isLoggedIn());
    host.route("POST", LoginEngine::kAlipayLoginPath,
               Reply::json({{"statusCode", "Y"}, {"custId", "AC-1"}, {"userId", "A-1"}, {"realName", "支付宝用户"}}));
    EXPECT_EQ(offMain([] { LoginService().shareLoginForAlipay("2088", "AUTH"); }), std::nullopt);
    EXPECT_TRUE(User::sharedInstance()->isZhiFuBaoLogin());

    // The WeChat form is kept but does nothing.
    bool called = false;
    // Either callback would set the flag, so it shows an answer of both kinds.
    LoginService().shareLoginForWeiXinToGetToken("a", "s", "c", "authorization_code",
                                                 [&](const json&) { called = true; },
                                                 [&](const std::string&) { called = true; });
    // Runs whatever is queued on the main loop first, so a callback that was merely late would
    // still be noticed.
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(called);
    EXPECT_TRUE(host.requestsTo(LoginEngine::kWeiXinTokenPath).empty());
}

TEST_F(OlderServicesTest, RegistrationReturnsOrRaises) {
    const RegisterArguments phone = phoneRegistration();
    struct Case {
        const char* what;
        Reply reply;
        std::optional<Raised> raised;
        std::string couponInfo;
    };
    // "Y" in ifSuccess is not enough: with result "1" inside loginInfo the service raises errMsg.
    // With "0" it returns, and the coupon text comes back in the result. An empty reply fails
    // earlier, in the request, and so has the network text and no exception name.
    const Case cases[] = {
        // The synchronous request itself refuses an empty reply.
        {"empty reply", Reply::empty(), Raised{"", kNetworkText}, ""},
        {"Y with loginInfo 1", Reply::json({{"ifSuccess", "Y"}, {"loginInfo", {{"result", "1"}}}, {"errMsg", "停用"}}),
         Raised{"RegisterException", "停用"}, ""},
        {"coupon", Reply::json({{"ifSuccess", "Y"}, {"loginInfo", {{"result", "0"}}}, {"couponInfo", "送券"}}),
         std::nullopt, "送券"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.route("POST", RegistEngine::kPhoneRegistPath, c.reply);
        // Fresh for each case: when the service raises, the assignment does not happen and the
        // default values are what the checks see.
        Register result;
        EXPECT_EQ(offMain([&] { result = RegisterService().regist(phone); }), c.raised);
        // True for the coupon case alone; the other two raise before they return anything.
        EXPECT_EQ(result.isSuccessRegister, !c.raised && !c.couponInfo.empty());
        EXPECT_EQ(result.couponInfo, c.couponInfo);
    }

    // By e-mail through the fake host: a typed "&" stays inside the name.
    const RegisterArguments email = emailRegistration("Lin & Co=1", "lin@co.example", "fly2027");
    Register result;
    EXPECT_EQ(offMain([&] { result = RegisterService().regist(email); }), std::nullopt);
    // For an e-mail registration couponInfo carries the success message, not a coupon.
    EXPECT_EQ(result.couponInfo, "恭喜您，注册成功了！\n请直接登录.");
    const auto sent = host.requestsTo(RegistEngine::kEmailRegistPath).back();
    EXPECT_EQ(sent.field("custFamilyName"), "Lin & Co=1");
    EXPECT_EQ(sent.form.count("Co"), 0u);
    EXPECT_TRUE(canLogIn("lin@co.example", "fly2027"));
    // The same address a second time: the host now knows it and refuses, which also confirms that
    // the first call was stored.
    EXPECT_EQ(offMain([&] { RegisterService().regist(email); }), (Raised{"", hostsim::kEmailTakenText}));
}

TEST_F(OlderServicesTest, ChangeSendsNoPasswordInClear) {
    // An empty or absent customer id returns false before any request is made, so these two calls
    // need no background thread.
    EXPECT_FALSE(ChangePasswordService().updatePWD("lanyu123", "abcdef", std::string()));
    EXPECT_FALSE(ChangePasswordService().updatePWD("lanyu123", "abcdef", std::nullopt));
    EXPECT_TRUE(host.requestsTo(ChangePwdEngine::kModifyPath).empty());

    const std::string custId = hostsim::sampleAccounts().front().custId;
    bool changed = false;
    // The refused attempt comes first and is looked at by the loop below as well: a failed change
    // must not carry the passwords either.
    EXPECT_EQ(offMain([&] { changed = ChangePasswordService().updatePWD("wrong12", "abcdef", custId); }),
              (Raised{"JSONException", hostsim::kCurrentPasswordWrongText}));
    EXPECT_EQ(offMain([&] { changed = ChangePasswordService().updatePWD("lanyu123", "abcdef", custId); }), std::nullopt);
    EXPECT_TRUE(changed);
    // Goes through every form field of both requests and not just the two password fields, so a
    // password sent under another name is caught too.
    for (const auto& r : host.requestsTo(ChangePwdEngine::kModifyPath))
        for (const auto& [name, value] : r.form) {
            EXPECT_NE(value, "lanyu123") << name;
            EXPECT_NE(value, "abcdef") << name;
        }
    EXPECT_TRUE(canLogIn("13800138000", "abcdef"));

    struct Case {
        Reply reply;
        std::string reason;
    };
    // A refusal gives the host's errCode and an unreadable reply gives the fixed text, while an
    // HTTP error gives an empty reason; the exception name is the same for the three.
    const Case cases[] = {{Reply::json({{"result", "false"}, {"errCode", "冻结"}}), "冻结"},
                          {Reply::nonJson(), "密码修改失败!"},
                          {Reply::status(500), ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        host.route("POST", ChangePwdEngine::kModifyPath, c.reply);
        // The change above succeeded, so the current password is now "abcdef".
        EXPECT_EQ(offMain([&] { ChangePasswordService().updatePWD("abcdef", "ghijkl", custId); }),
                  (Raised{"JSONException", c.reason}));
    }
}

TEST_F(OlderServicesTest, ResetRaisesTheHostsDescription) {
    // The service sends these fields as they are, so the caller has to compute the digest
    // beforehand.
    const std::map<std::string, std::string> fields{
        {"phoneNo", "13800138000"}, {"password", MyMD5::md5("newpass9")}, {"validateCode", "246810"}};
    // No code has been sent to this phone yet, so the host refuses the very fields it accepts
    // further down.
    EXPECT_EQ(offMain([&] { ForgetPasswordService().getLostPwd(fields); }),
              (Raised{"JSONException", hostsim::kCodeWrongText}));
    bool sent = false;
    PasswordService::sendSmsCodeForForget("13800138000", [&](const json&) { sent = true; }, [&](const std::string&) {});
    // The code is requested asynchronously; the reset must not start before the host has confirmed
    // it.
    waitFor([&] { return sent; });
    EXPECT_EQ(offMain([&] { ForgetPasswordService().getLostPwd(fields); }), std::nullopt);
    EXPECT_TRUE(canLogIn("13800138000", "newpass9"));
    host.route("POST", ForgetPwdEngine::kResetPath, Reply::status(500));
    EXPECT_EQ(offMain([&] { ForgetPasswordService().getLostPwd(fields); }), (Raised{"JSONException", kNetworkText}));
}

// Credentials, customer ids and personal data travel in the body, never in an address that logs
// and proxies keep.
TEST_F(OlderServicesTest, TheirFieldsTravelInTheBody) {
    const std::string custId = hostsim::sampleAccounts().front().custId;
    const RegisterArguments email = emailRegistration("林羽", "lin@yu.example", "fly2028");
    const RegisterArguments phone = phoneRegistration();
    // One row per request: its path, a field that has to arrive in the body, and the call that
    // sends it.
    struct Case {
        const char* path;
        const char* field; // one the host must read from the body
        std::function<void()> ask;
    };
    // The first two rows make the same call, because one login sends both the login and the
    // customer query.
    const Case cases[] = {
        {LoginEngine::kLoginPath, "req", [] { LoginService().login(argument("13800138000", "lanyu123")); }},
        {LoginEngine::kCustInfoPath, "custId", [] { LoginService().login(argument("13800138000", "lanyu123")); }},
        {LoginEngine::kAlipayLoginPath, "auth_code", [] { LoginService().shareLoginForAlipay("2088", "AUTH"); }},
        {RegistEngine::kEmailRegistPath, "custFamilyName", [&] { RegisterService().regist(email); }},
        {RegistEngine::kPhoneRegistPath, "req", [&] { RegisterService().regist(phone); }},
        {ChangePwdEngine::kModifyPath, "newPassword", [&] { ChangePasswordService().updatePWD("lanyu123", "abcdef", custId); }},
        {ForgetPwdEngine::kResetPath, "password",
         [] { ForgetPasswordService().getLostPwd({{"phoneNo", "13800138000"}, {"password", MyMD5::md5("x")}}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The result is dropped on purpose: a refused call serves as well, since the request it
        // sent is what gets examined. The reset in the last row, for instance, carries no code.
        offMain(c.ask);
        const auto sent = host.requestsTo(c.path);
        ASSERT_FALSE(sent.empty());
        // The address may carry just the "action" that belongs to the path; any other name there
        // is a field that left the body.
        for (const auto& [name, value] : sent.back().query) EXPECT_EQ(name, "action") << "only the path's own";
        EXPECT_FALSE(sent.back().field(c.field).empty());
        EXPECT_EQ(sent.back().form.count("loginId"), 1u) << "the base fields come along";
    }
    // A name outside ASCII reaches the host unchanged through the form encoding.
    EXPECT_EQ(host.requestsTo(RegistEngine::kEmailRegistPath).back().field("custFamilyName"), "林羽");
}

// The older record signs in only when it says "YES" and automatic login is on: a logout turns it
// off for this run and the next starts.
TEST_F(OlderServicesTest, LaunchCheckLogsInOnlyWhenTheFileSaysYesAndAutomaticLoginIsOn) {
    // Counts the login requests so far, so each check can show whether a launch check sent
    // another.
    auto logins = [&] { return host.requestsTo(LoginEngine::kLoginPath).size(); };
    // Switches automatic login on, which leaves the content of the file to decide in the first
    // half.
    RememberedLogin::storeAttempt("13800138000", true, true);
    LoginService::checkLoginMessage(); // no file
    for (const char* flag : {"NO", "YES"}) {
        SCOPED_TRACE(flag);
        ASSERT_TRUE(CacheUtil::saveData(
            CacheObject(foundation::Value::fromJson({{"loginId", "13800138000"}, {"password", "lanyu123"}, {"isAutoLogin", flag}})),
            "LoginMessage.txt", CacheUtil::kDictionary, true));
        LoginService::checkLoginMessage();
        // The login runs in the background after the launch check returns. Counting before it has
        // finished could miss a request.
        ASSERT_TRUE(foundation::Dispatch::waitForBackgroundWork(10));
    }
    // Three launch checks gave one login: no file and "NO" send nothing, "YES" sends one.
    EXPECT_EQ(logins(), 1u);
    EXPECT_TRUE(User::sharedInstance()->isLoggedIn());

    User::logout();
    // The record on disk still says "YES" after this; what stops the login from here on is that
    // automatic login is off.
    RememberedLogin::forgetAtLogout();
    // This run comes first, then the restart, to show that the switch holds in memory and is also
    // kept in the store.
    for (bool restarted : {false, true}) {
        SCOPED_TRACE(restarted ? "the next start" : "this run");
        if (restarted) foundation::Sandbox::simulateRestart();
        LoginService::checkLoginMessage();
        ASSERT_TRUE(foundation::Dispatch::waitForBackgroundWork(10));
        // Still the one login from before the logout.
        EXPECT_EQ(logins(), 1u);
    }
}

} // namespace
