// The SMS-code and registration requests against the fake host: which key decides, which text
// a refusal carries, and that no reply leaves a caller waiting.
#include <gtest/gtest.h>

#include "classes/account/password/PasswordAccess.h"
#include "classes/account/password/PasswordService.h"
#include "classes/account/register/RegistDataCenter.h"
#include "hostsim/protocol/HostCipher.h"
#include "tests/classes/account/register/AccountFixture.h"

namespace {

using hostsim::Reply;
using nlohmann::json;
using namespace accounttest;

// What one request's callbacks leave behind. Each callback holds its own shared_ptr to this
// record, so a reply that comes after the test has moved on still writes to live memory. Both
// outcomes raise the same count, so a success followed by a failure shows up as 2.
struct Heard {
    int calls = 0;
    bool offMain = false;
    std::optional<json> reply;
    std::optional<Register> result;
    std::optional<std::string> error;
};

class AccountRequestsTest : public AccountFixture {
protected:
    // Plain and Loyalty go through the same registration call and differ only in its boolean
    // argument; Forget has a call of its own.
    enum class Code { Plain, Loyalty, Forget };

    std::shared_ptr<Heard> askCode(Code kind, const std::string& phone) {
        auto h = std::make_shared<Heard>();
        auto ok = [h](const json& r) {
            ++h->calls;
            // Or-ing makes the mark stick: one callback off the main thread is enough, whatever
            // later ones do.
            h->offMain |= !foundation::RunLoop::isMainThread();
            h->reply = r;
        };
        auto fail = [h](const std::string& t) {
            ++h->calls;
            h->offMain |= !foundation::RunLoop::isMainThread();
            h->error = t;
        };
        if (kind == Code::Forget) PasswordService::sendSmsCodeForForget(phone, ok, fail);
        else PasswordService::sendSmsCodeForRegist(phone, kind == Code::Loyalty, ok, fail);
        settle(h);
        return h;
    }
    std::shared_ptr<Heard> regist(const RegisterArguments& a) {
        auto h = std::make_shared<Heard>();
        RegistDataCenter::regist(
            a,
            [h](const Register& r) {
                ++h->calls;
                h->result = r;
            },
            [h](const std::string& t) {
                ++h->calls;
                h->error = t;
            });
        settle(h);
        return h;
    }
    // Waits for the first callback, then drains the main loop before counting, so that a second
    // callback already queued is caught as well. Exactly one is allowed: 0 means the caller was
    // left waiting, 2 that it was answered twice.
    void settle(const std::shared_ptr<Heard>& h) {
        waitFor([&] { return h->calls > 0; });
        foundation::RunLoop::main().runUntilIdle();
        EXPECT_EQ(h->calls, 1);
        EXPECT_FALSE(h->offMain);
    }
    // Fills both password fields alike and leaves isemailreg untouched, which selects the phone
    // route. The default code is the one the fake host accepts; pass another to be refused.
    static RegisterArguments phoneArguments(const std::string& phone, const std::string& code = hostsim::kSmsCode) {
        RegisterArguments a;
        a.txtName = "王小羽";
        a.txtPhone = phone;
        a.txtVerifyCode = code;
        a.txtPassword = a.txtAffirmPwd = "newpass1";
        return a;
    }
};

TEST_F(AccountRequestsTest, EachCodeRequestReadsItsOwnKeys) {
    const std::string plain = PasswordAccess::kRegistCodePath, other = PasswordAccess::kValidateCodePath;
    struct Case {
        const char* what;
        Code kind;
        Reply reply;
        // An empty string is not the same as none: "" expects the failure callback with no text,
        // as when a loyalty reply has only ifSuccess and so lacks both statusCode and a
        // description.
        std::optional<std::string> error; // none: success
    };
    const Case cases[] = {
        {"plain Y", Code::Plain, Reply::json({{"ifSuccess", "Y"}}), std::nullopt},
        {"plain N", Code::Plain, Reply::json({{"ifSuccess", "N"}, {"errMsg", "号码有误"}}), "号码有误"},
        {"plain lower-case y", Code::Plain, Reply::json({{"ifSuccess", "y"}, {"errMsg", "号码有误"}}), "号码有误"},
        {"loyalty reads statusCode", Code::Loyalty, Reply::json({{"ifSuccess", "Y"}}), ""},
        {"loyalty Y", Code::Loyalty, Reply::json({{"statusCode", "Y"}}), std::nullopt},
        {"forget N", Code::Forget, Reply::json({{"statusCode", "N"}, {"statusDescription", "未注册"}}), "未注册"},
        {"forget reads statusCode", Code::Forget, Reply::json({{"ifSuccess", "Y"}, {"errMsg", "x"}}), ""},
        {"forget Y", Code::Forget, Reply::json({{"statusCode", "Y"}}), std::nullopt},
        {"empty body", Code::Plain, Reply::empty(), kNetworkText},
        {"not JSON", Code::Loyalty, Reply::nonJson(), kNetworkText},
        {"empty dictionary", Code::Forget, Reply::json(json::object()), kNetworkText},
        {"HTTP 500", Code::Plain, Reply::status(500), kNetworkText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Loyalty and Forget share one path, so each round replaces the reply the previous one
        // scripted there.
        host.route("POST", c.kind == Code::Plain ? plain : other, c.reply);
        auto h = askCode(c.kind, " 1380013800 ");
        EXPECT_EQ(h->error, c.error);
        // Only successes are parsed here, since the bodies of some failing cases are not JSON. The
        // caller must receive the whole reply, not just the deciding key.
        if (!c.error) {
            EXPECT_EQ(h->reply, json::parse(c.reply.body));
        }
    }
    // The phone goes as given; only the loyalty request says "flag" "6".
    for (const auto& r : host.requests()) {
        EXPECT_EQ(r.field("phoneNo"), " 1380013800 ");
        const bool loyalty = r.form.count("flag") > 0;
        if (loyalty) {
            EXPECT_EQ(r.field("flag"), "6");
        }
    }
    // Three loyalty cases and four forget cases share this path. Since the path cannot tell them
    // apart, the flag count below does: 3 of the 7 carry it.
    EXPECT_EQ(host.requestsTo(other).size(), 7u);
    std::size_t flagged = 0;
    for (const auto& r : host.requestsTo(other)) flagged += r.form.count("flag");
    EXPECT_EQ(flagged, 3u);
}

TEST_F(AccountRequestsTest, PhoneRegistrationCreatesAnAccountThatLogsIn) {
    struct Case {
        const char* phone;
        std::string shown;
    };
    const Case cases[] = {{"13912345678", hostsim::kRegisterCouponText},
                          {"13912345670", "恭喜您，注册成功了！\n请直接登录."}}; // the host's "null"
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phone);
        ASSERT_FALSE(askCode(Code::Plain, c.phone)->error);
        auto h = regist(phoneArguments(c.phone));
        // Stops the test here on a refusal, because the lines below dereference the result.
        ASSERT_TRUE(h->result) << h->error.value_or("");
        EXPECT_TRUE(h->result->isSuccessRegister);
        EXPECT_EQ(h->result->couponInfo, c.shown);
        // Registering must not log the user in. This has to come before canLogIn, which logs out
        // at its end and would hide a session left open.
        EXPECT_FALSE(User::sharedInstance()->isLoggedIn());
        EXPECT_TRUE(canLogIn(c.phone, "newpass1"));
    }
    // The login text travels enciphered, in its slots.
    const auto sent = host.requestsTo(RegistEngine::kPhoneRegistPath).back();
    EXPECT_EQ(sent.field("mobileType"), "iphone");
    // The last request belongs to the second phone, hence 13912345670 in the expected text.
    const auto plain = hostsim::HostCipher(httptest::testKeys()).decryptField(sent.field("req"));
    ASSERT_TRUE(plain);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The next check takes the text from the last bar on; slots between the two are not compared.
    EXPECT_EQ(plain->rfind("reglogin|13912345670|newpass1|0|王小羽|246810|", 0), 0u) << *plain;
    EXPECT_EQ(plain->substr(plain->rfind('|')), "|zh_CN");
}

TEST_F(AccountRequestsTest, RefusedRegistrationsCarryTheHostsText) {
    struct Case {
        const char* what;
        std::optional<Reply> reply; // none: the fake host decides
        RegisterArguments arguments;
        std::string error;
    };
    RegisterArguments email;
    email.isemailreg = "1";
    email.txtemail = "x@y.example";
    email.txtPassword = "secret1";
    // The host decides first; then scripted replies replace its routes.
    const Case cases[] = {
        {"wrong code", std::nullopt, phoneArguments(kNewPhone, "135790"), hostsim::kCodeWrongText},
        {"Y without loginInfo result 0",
         Reply::json({{"ifSuccess", "Y"}, {"loginInfo", {{"result", "1"}}}, {"errMsg", "已停用"}}),
         phoneArguments(kNewPhone), "已停用"},
        {"phone empty body", Reply::empty(), phoneArguments(kNewPhone), kNetworkText},
        {"e-mail result 1 without errMsg", Reply::json({{"result", "1"}}), email, ""},
        {"e-mail null errMsg", Reply::json({{"result", "1"}, {"errMsg", "null"}}), email, ""},
        {"e-mail not JSON", Reply::nonJson(), email, kNetworkText},
        {"e-mail HTTP 502", Reply::status(502), email, kNetworkText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The scripted reply must sit on the path this registration will use, or the fake host's
        // own route would answer instead.
        if (c.reply) host.route("POST", c.arguments.isEmailRegistration() ? RegistEngine::kEmailRegistPath
                                                                          : RegistEngine::kPhoneRegistPath,
                                *c.reply);
        auto h = regist(c.arguments);
        EXPECT_FALSE(h->result);
        EXPECT_EQ(h->error, c.error);
    }
}

TEST_F(AccountRequestsTest, EmailRegistrationSplitsAtTheLastDashAndIgnoresTheCoupon) {
    RegisterArguments a;
    a.isemailreg = "1";
    a.txtName = "Mei Lin";
    // A dash on each side of the @ makes a cut at the wrong one lose part of the address. The
    // login at the end, with the full address, shows that the account was kept under it.
    a.txtemail = "mei-lin@sky-lanyu.example";
    a.txtPassword = a.txtAffirmPwd = "fly2027";
    auto h = regist(a);
    ASSERT_TRUE(h->result) << h->error.value_or("");
    EXPECT_EQ(h->result->couponInfo, "恭喜您，注册成功了！\n请直接登录.");
    EXPECT_EQ(h->result->regRes, "0");
    const auto sent = host.requestsTo(RegistEngine::kEmailRegistPath).back();
    EXPECT_EQ(sent.field("flag"), "1");
    // The name travels whole, space included, in the family name field.
    EXPECT_EQ(sent.field("custFamilyName"), "Mei Lin");
    EXPECT_EQ(sent.field("loginId"), "");
    EXPECT_TRUE(canLogIn("mei-lin@sky-lanyu.example", "fly2027"));

    // Only "1" is an e-mail registration.
    for (const char* kind : {"", "0", "2"}) {
        SCOPED_TRACE(kind);
        a.isemailreg = kind;
        // Drops the requests of earlier rounds and of the e-mail registration above, so the counts
        // cover this round alone.
        host.clearRequests();
        // The outcome is not looked at, as no phone number is set; only the chosen path matters,
        // though settle still demands exactly one callback.
        regist(a);
        EXPECT_EQ(host.requestsTo(RegistEngine::kPhoneRegistPath).size(), 1u);
        EXPECT_TRUE(host.requestsTo(RegistEngine::kEmailRegistPath).empty());
    }
}

} // namespace
