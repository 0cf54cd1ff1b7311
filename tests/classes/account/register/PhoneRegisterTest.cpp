// The phone registration screen through the UI driver on the manual clock: the SMS buttons
// and their countdowns per mode, the checks of both modes in order, the registration and the
// loyalty application, and what success leaves on the device.
#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "classes/account/LoginViewController.h"
#include "classes/account/login/RememberedLogin.h"
#include "classes/account/password/PasswordAccess.h"
#include "classes/account/register/RegistEngine.h"
#include "classes/account/register/RegisterViewController.h"
#include "hostsim/protocol/AccountCentreRoutes.h"
#include "platform/foundation/Dispatch.h"
#include "tests/classes/account/register/AccountFixture.h"

namespace {

using hostsim::Reply;
using nlohmann::json;
using namespace accounttest;

class PhoneRegisterTest : public AccountScreensFixture {
protected:
    // The card types are routed before the screen opens, and idle lets the requests of the opening
    // finish, so a test starts from a quiet screen.
    void SetUp() override {
        AccountScreensFixture::SetUp();
        host.route("POST", "tovane3g/wl/tnew/queryCardType.wl",
                   Reply::json({{"result", "Y"},
                                {"cardTypes",
                                 {{{"cardTypeId", 1}, {"cardTypeName", "身份证"}, {"catdTypeCode", "NI"}},
                                  {{"cardTypeId", 2}, {"cardTypeName", "护照"}, {"catdTypeCode", "PP"}}}}}));
        screen = std::make_shared<RegisterViewController>();
        open(screen);
        idle();
    }
    // Tags 1 to 3 are name, phone and code in both modes. Tags 4 and 5 change meaning: password
    // and its repetition in the plain mode, document type and document number in the loyalty mode.
    std::shared_ptr<ui::TextField> field(int tag) { return screen->fieldWithTag(tag); }
    void type(int tag, const std::string& text) { typeInto(field(tag), text); }
    void tap(const std::shared_ptr<ui::View>& v) {
        ASSERT_TRUE(d().tap(v)) << d().lastError() << d().dump();
        d().settle();
    }
    void switchMode() { tap(screen->plumeraSwitch()); }
    void fillPlain(const std::string& name, const std::string& phone, const std::string& code, const std::string& pwd,
                   const std::string& again) {
        type(1, name);
        type(2, phone);
        type(3, code);
        type(4, pwd);
        type(5, again);
    }
    std::string sendTitle(const std::shared_ptr<ui::Button>& b) { return b->titleForState(ui::StateDisabled).value_or(""); }

    std::shared_ptr<RegisterViewController> screen;
};

TEST_F(PhoneRegisterTest, PlainChecksReportTheFirstFailure) {
    EXPECT_EQ(screen->title(), "快速注册");
    EXPECT_EQ(screen->tipHeight(), 30);
    const std::string sixteen = "abcdefgh12345678";
    struct Case {
        std::string name, phone, code, pwd, again, alert;
    };
    // The rows follow the order of the checks. Phones of 10 and 13 digits are refused, while one
    // of 12 passes on to the password check. Five characters are too short for a password, and the
    // 17 of the repeated one are too long. In the last row 16 and 6 characters both pass for
    // length, so the mismatch is what gets reported.
    const Case cases[] = {
        {"", "13912345670", "246810", "secret1", "secret1", "请输入您的姓名"},
        {"王小羽", "", "246810", "secret1", "secret1", "请输入您的手机号码"},
        {"王小羽", "1391234567", "246810", "secret1", "secret1", "手机号长度只能是11位或12位!"},
        {"王小羽", "1391234567012", "246810", "secret1", "secret1", "手机号长度只能是11位或12位!"},
        {"王小羽", "13912345670", "", "secret1", "secret1", "请输入验证码"},
        {"王小羽", "13912345670", "246810", "", "secret1", "请输入您的密码"},
        {"王小羽", "13912345670", "246810", "secret1", "", "请输入确认密码"},
        {"王小羽", "13912345670", "246810", "12345", "12345", "密码格式错误，请重新输入!"},
        {"王小羽", "139123456701", "246810", sixteen, sixteen + "9", "密码格式错误，请重新输入!"},
        {"王小羽", "13912345670", "246810", sixteen, "abcdef", "密码与确认密码不一致，请重新输入!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alert + " " + c.phone);
        fillPlain(c.name, c.phone, c.code, c.pwd, c.again);
        tap(screen->registerBtn());
        EXPECT_EQ(takeAlert(), c.alert);
    }
    EXPECT_TRUE(host.requestsTo(RegistEngine::kPhoneRegistPath).empty());
}

TEST_F(PhoneRegisterTest, LeavingDuringTheTipQueryFreesTheScreenAtOnce) {
    // Work left from SetUp must be gone first, or the pending count at the end would not speak for
    // this query alone.
    ASSERT_TRUE(d().waitUntil([] { return foundation::Dispatch::globalPending() == 0; }, 10));
    // The host holds the tip query until the test lets it go.
    auto asked = std::make_shared<std::atomic<bool>>(false);
    std::promise<void> release;
    std::shared_future<void> go = release.get_future().share();
    // The route runs on the host's side and may outlast this function's locals, so it copies the
    // shared flag and the shared future instead of referring to them.
    host.route(hostsim::AccountCentreHost::kSysParmPath, [asked, go](const hostsim::Request&) {
        *asked = true;
        go.wait();
        return Reply::json({{"paraKey", "REGISTER_TIP_COUPON"}, {"paraValue", "50"}, {"remark", "注册送券"}});
    });
    std::weak_ptr<RegisterViewController> weak;
    {
        // The inner block gives up the test's own reference, so that after Back the weak pointer
        // shows whether something else still holds the screen.
        auto held = std::make_shared<RegisterViewController>();
        weak = held;
        open(held);
    }
    // From here to set_value the checks are EXPECT and not ASSERT: an early return would skip the
    // release on which the host's handler waits.
    EXPECT_TRUE(d().waitUntil([&] { return asked->load(); }, 10));
    EXPECT_TRUE(d().back()) << d().lastError();
    d().settle();
    // The query is still unanswered at this point, so whatever runs it must not own the screen.
    // Its reply then arrives after the screen is gone and has to pass without effect.
    EXPECT_TRUE(weak.expired()) << "held by the background query";
    release.set_value();
    EXPECT_TRUE(d().waitUntil([] { return foundation::Dispatch::globalPending() == 0; }, 10));
    d().runUntilIdle();
    EXPECT_EQ(top(), screen);
}

TEST_F(PhoneRegisterTest, LoyaltyChecksAskForAValidIdentityCard) {
    switchMode();
    ASSERT_TRUE(screen->isRegisterPlumera());
    type(1, "王小羽");
    type(2, kNewPhone);
    type(3, "246810");
    // The cache holds no document types: none is chosen yet.
    tap(screen->registerBtn());
    EXPECT_EQ(takeAlert(), "请选择您的证件类型");
    tap(screen->addCardTypeBtn());
    idle();
    ASSERT_EQ(top()->className(), "CardTypeSelectViewController") << d().dump();
    ASSERT_TRUE(d().selectRow("身份证")) << d().lastError();
    idle();
    EXPECT_EQ(field(4)->text(), "身份证");
    EXPECT_EQ(screen->registArguments().cardTypeId, "1");
    struct Case {
        const char* number;
        const char* alert;
    };
    // The date inside the number is checked against the calendar, in both lengths. The
    // 15-character form gives the year two digits: after 110101 comes 900230, read as 1990-02-30,
    // a day that does not exist.
    const Case cases[] = {{"", "请输入你的证件号码"},
                          {"11010119900101123", "请输入正确的身份证号码！"},  // 17 characters
                          {"110101199002301234", "请输入正确的身份证号码！"}, // 30 February
                          {"110101900230123", "请输入正确的身份证号码！"}};   // 15: 1990-02-30
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        type(5, c.number);
        tap(screen->registerBtn());
        EXPECT_EQ(takeAlert(), c.alert);
    }
}

TEST_F(PhoneRegisterTest, CodeButtonsCountDownEachOnItsOwn) {
    auto plain = screen->btnSendVerificationSMS(), loyalty = screen->plumeraSendVerifyCodeBtn();
    // No phone: asked for, nothing sent, the button usable.
    tap(plain);
    EXPECT_EQ(takeAlert(), "请输入手机号码!");
    EXPECT_TRUE(plain->isEnabled());
    EXPECT_TRUE(host.requestsTo(PasswordAccess::kRegistCodePath).empty());

    type(2, kNewPhone);
    tap(plain);
    EXPECT_EQ(takeAlert(), "验证码已发送,请注意查收,如果没有收到,您可以在60秒后重新获取");
    EXPECT_FALSE(plain->isEnabled());
    d().advance(1);
    EXPECT_EQ(sendTitle(plain), "59 秒");
    type(3, "111111");

    // The loyalty mode has its own button, idle, and its own code.
    switchMode();
    EXPECT_TRUE(plain->isHidden());
    EXPECT_FALSE(loyalty->isHidden());
    EXPECT_TRUE(loyalty->isEnabled());
    EXPECT_EQ(field(3)->text(), "");
    type(3, "222222");
    tap(loyalty);
    EXPECT_EQ(takeAlert(), "验证码已发送,请注意查收,如果没有收到,您可以在60秒后重新获取");
    EXPECT_EQ(host.requestsTo(PasswordAccess::kValidateCodePath).at(0).field("flag"), "6");
    // The plain code went out at 0 s and the loyalty one at 1 s. Ten seconds on, the clock is at
    // 11 s, which leaves 60 - 11 = 49 for the first and 60 - 10 = 50 for the second.
    d().advance(10);
    EXPECT_EQ(sendTitle(loyalty), "50 秒");
    EXPECT_EQ(sendTitle(plain), "49 秒");

    switchMode();
    // The plain code typed before the change comes back, in the field and in the arguments,
    // although 222222 was typed in between.
    EXPECT_EQ(field(3)->text(), "111111");
    EXPECT_EQ(screen->registArguments().txtVerifyCode, "111111");
    // At 60 s the plain button shows 0 and is still disabled; the next tick frees it. The loyalty
    // button, one second behind, has then just reached its own 0.
    d().advance(49);
    EXPECT_EQ(sendTitle(plain), "0 秒");
    EXPECT_FALSE(plain->isEnabled());
    d().advance(1); // 61 s after the plain code was sent
    EXPECT_TRUE(plain->isEnabled());
    EXPECT_EQ(plain->currentTitle(), "发送验证短信");
    EXPECT_FALSE(loyalty->isEnabled());
}

TEST_F(PhoneRegisterTest, CountdownReadsSecondsInEnglish) {
    // The screen was opened before the language changed, so the unit must be looked up when the
    // countdown is drawn.
    InternationalUtil::setUserlanguage("en");
    type(2, kNewPhone);
    tap(screen->btnSendVerificationSMS());
    takeAlert();
    d().advance(1);
    EXPECT_EQ(sendTitle(screen->btnSendVerificationSMS()), "59 s");
}

TEST_F(PhoneRegisterTest, RefusedCodeRequestFreesTheButton) {
    // The screen sends any number; the host refuses one that is taken or is no phone number.
    const std::pair<const char*, const char*> cases[] = {{"13800138000", hostsim::kPhoneTakenText},
                                                         {"1380013", hostsim::kBadPhoneText}};
    for (const auto& [phone, text] : cases) {
        SCOPED_TRACE(phone);
        type(2, phone);
        tap(screen->btnSendVerificationSMS());
        EXPECT_EQ(takeAlert(), text);
        // No countdown may start on a refusal. The second case needs this too, since it taps the
        // same button right after the first.
        EXPECT_TRUE(screen->btnSendVerificationSMS()->isEnabled());
        EXPECT_EQ(screen->btnSendVerificationSMS()->currentTitle(), "发送验证短信");
    }
}

TEST_F(PhoneRegisterTest, RegistrationLeavesTheNameAndSignsNobodyIn) {
    // Set beforehand, so that the false at the end is the registration's doing and not the
    // default.
    LoginViewController::writeData(true, "isAutoLogin");
    const std::string phone = "13912345678"; // the host has a coupon for it
    type(2, phone);
    tap(screen->btnSendVerificationSMS());
    takeAlert();
    fillPlain("王小羽", phone, hostsim::kSmsCode, "newpass1", "newpass1");
    tap(screen->registerBtn());
    EXPECT_EQ(takeAlert(), hostsim::kRegisterCouponText);
    idle();
    EXPECT_NE(top(), screen);
    EXPECT_TRUE(indicatorDown());
    EXPECT_FALSE(User::sharedInstance()->isLoggedIn());
    EXPECT_EQ(RememberedLogin::userName(), phone);
    EXPECT_FALSE(LoginViewController::readDataWithKey("isAutoLogin"));
    EXPECT_TRUE(LoginViewController::readDataWithKey("isRememberUserName"));
    // Logging in with the new password shows that the account exists on the host, though the
    // device was left signed out.
    EXPECT_TRUE(canLogIn(phone, "newpass1"));
}

TEST_F(PhoneRegisterTest, RefusedRegistrationKeepsTheForm) {
    fillPlain("王小羽", kNewPhone, "135790", "newpass1", "newpass1");
    tap(screen->registerBtn());
    EXPECT_EQ(takeAlert(), hostsim::kCodeWrongText);
    idle();
    EXPECT_EQ(top(), screen);
    EXPECT_TRUE(indicatorDown());
    EXPECT_EQ(field(2)->text(), kNewPhone);
    EXPECT_EQ(field(4)->text(), "newpass1");
}

TEST_F(PhoneRegisterTest, LoyaltyRegistrationAppliesForMembership) {
    auto centre = hostsim::installAccountCentre(host, httptest::testKeys(), protocol);
    // Loyalty code requests are passed on to the account centre, so that the centre itself answers
    // them. The lambda holds its own copy of centre.
    accounts->setLoyaltyCodes([centre](const hostsim::Request& r) { return centre->smsCode(r); });
    switchMode();
    type(1, "王小羽");
    type(2, kNewPhone);
    tap(screen->plumeraSendVerifyCodeBtn());
    takeAlert();
    type(3, hostsim::kSmsCode);
    // With the keyboard up the picker opens once it has gone down.
    tap(screen->addCardTypeBtn());
    // The button is off while the keyboard goes down, which keeps a second tap from asking for a
    // second picker.
    EXPECT_FALSE(screen->addCardTypeBtn()->isEnabled());
    d().advance(0.3);
    ASSERT_TRUE(d().waitUntil([&] { return top()->className() == "CardTypeSelectViewController"; })) << d().dump();
    idle();
    ASSERT_TRUE(d().selectRow("身份证")) << d().lastError();
    idle();
    type(5, "110101900228123"); // 15 characters: 1990-02-28
    tap(screen->registerBtn());
    EXPECT_EQ(takeAlert(), hostsim::kAccountCentreAppliedText);
    idle();
    EXPECT_NE(top(), screen);
    EXPECT_EQ(User::sharedInstance()->ffpStatus(), "0");
    EXPECT_EQ(RememberedLogin::userName(), kNewPhone);
}

} // namespace
