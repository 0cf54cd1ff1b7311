// The forgotten-password reset through the UI driver: opened from the login screen, the SMS
// button, the checks in order with the whitespace rule, the reset and the login with the new
// password, refusals, and a countdown that ends with its screen.
#include <gtest/gtest.h>

#include "classes/account/LoginViewController.h"
#include "classes/account/login/RememberedLogin.h"
#include "classes/account/password/ForgetPwdEngine.h"
#include "classes/account/password/ForgetPwdViewController.h"
#include "classes/account/password/PasswordAccess.h"
#include "classes/common/MyMD5.h"
#include "tests/classes/account/register/AccountFixture.h"

namespace {

using hostsim::Reply;
using nlohmann::json;
using namespace accounttest;

// An account the fake host already knows, with the password lanyu123 until a reset succeeds.
constexpr const char* kPhone = "13800138000";

// The form is not opened in SetUp, because it takes the remembered name when it opens and some
// tests have to store one first.
class ForgetPasswordTest : public AccountScreensFixture {
protected:
    // From the login screen's link, as a person opens it.
    std::shared_ptr<ForgetPwdViewController> openFromLogin() {
        open(std::make_shared<LoginViewController>());
        EXPECT_TRUE(d().tap("忘记密码")) << d().lastError();
        d().settle();
        // The cast gives null when some other screen is on top; the expectation then reports it
        // together with the driver's dump.
        auto screen = std::dynamic_pointer_cast<ForgetPwdViewController>(top());
        EXPECT_TRUE(screen) << d().dump();
        return screen;
    }
    // The parameters stand in the order of the fields on the form, which is also the numbering the
    // check table uses for the emptied field.
    void fill(const std::shared_ptr<ForgetPwdViewController>& s, const std::string& phone, const std::string& code,
              const std::string& fresh, const std::string& again) {
        typeInto(s->txtPhone(), phone);
        typeInto(s->txtVerificationCode(), code);
        typeInto(s->txtNewPassword(), fresh);
        typeInto(s->txtConfirmPwd(), again);
        ASSERT_TRUE(d().tap(s->confirmBtn())) << d().lastError() << d().dump();
        d().settle();
    }
    // Requests the code and leaves the resulting alert up, so the caller has to take it before
    // going on.
    void sendCode(const std::shared_ptr<ForgetPwdViewController>& s, const std::string& phone) {
        typeInto(s->txtPhone(), phone);
        ASSERT_TRUE(d().tap(s->btnSendVerificationSMS())) << d().lastError();
        d().settle();
    }
};

TEST_F(ForgetPasswordTest, RemembersOnlyAPhoneName) {
    // Eleven digits are filled in; an e-mail address and a ten-digit number leave the field empty.
    for (const auto& [name, shown] : {std::pair{"13800138000", "13800138000"}, std::pair{"a@b.example", ""},
                                      std::pair{"1380013800", ""}}) {
        SCOPED_TRACE(name);
        // Stored before the screen is opened, as the name is read on the way in.
        RememberedLogin::storeAttempt(name, true, false);
        auto screen = openFromLogin();
        EXPECT_EQ(screen->title(), "忘记密码");
        EXPECT_EQ(screen->txtPhone()->text(), shown);
        // Clears both the login and the reset screen, so the next round starts from the root
        // again.
        app->nav->popToRoot(false);
    }
}

TEST_F(ForgetPasswordTest, CodeButtonChecksThePhoneAsTyped) {
    auto screen = openFromLogin();
    struct Case {
        const char* phone;
        const char* alert;
        const char* left;
    };
    // Both refusals leave the field empty; the ten-digit number is removed.
    const Case cases[] = {{"", "请输入手机号码!", ""}, {"1380013800", "手机号长度只能是11位或12位!", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phone);
        sendCode(screen, c.phone);
        EXPECT_EQ(takeAlert(), c.alert);
        EXPECT_EQ(screen->txtPhone()->text(), c.left);
        // Still enabled, so a refused number starts no countdown and the user can try again at
        // once.
        EXPECT_TRUE(screen->btnSendVerificationSMS()->isEnabled());
    }
    EXPECT_TRUE(host.requestsTo(PasswordAccess::kValidateCodePath).empty());
    sendCode(screen, kPhone);
    EXPECT_EQ(takeAlert(), "验证码已发送,请注意查收,如果没有收到,您可以在60秒后重新获取");
    EXPECT_TRUE(indicatorDown());
    // The request for a reset code carries no "flag" field at all, not even an empty one.
    EXPECT_EQ(host.requestsTo(PasswordAccess::kValidateCodePath).at(0).form.count("flag"), 0u);
    d().advance(1);
    // The countdown starts at 60, so one second later the disabled button reads 59.
    EXPECT_EQ(screen->btnSendVerificationSMS()->titleForState(ui::StateDisabled), "59 秒");
}

TEST_F(ForgetPasswordTest, ChecksInOrderEmptyTheOffendingField) {
    auto screen = openFromLogin();
    // Eight letters and eight digits, the longest password accepted; adding "9" gives the 17
    // characters of the length case.
    const std::string sixteen = "abcdefgh12345678";
    struct Case {
        std::string phone, code, fresh, again, alert;
        int emptied;
    };
    // Blank fields are reported first, then the formats in field order, and the comparison last. A
    // 17-character password with a different repetition is reported for its format, not for the
    // mismatch. "abc def" has an allowed length of seven and fails on the space. In the last row
    // the passwords differ only in their final digit, and nothing is emptied.
    const Case cases[] = {
        {"", "246810", "abcdef", "abcdef", "请输入手机号码!", 0},
        {kPhone, " ", "abcdef", "abcdef", "请输入验证码!", 1},
        {kPhone, "246810", "", "abcdef", "新密码不能为空", 2},
        {kPhone, "246810", "abcdef", "", "请输入确认密码", 3},
        {"1380013800", "246810", "abcdef", "abcdef", "手机号长度只能是11位或12位!", 0},
        {kPhone, "246810", "abcde", "abcde", "新密码格式错误", 2},
        {kPhone, "246810", sixteen + "9", "abcdef", "新密码格式错误", 2},
        {kPhone, "246810", "abc def", "abc def", "请注意，密码必须为6-16位字符，可由英文字母、数字和符号组成", 2},
        {kPhone, "246810", sixteen, "abcde", "确认密码格式错误", 3},
        {kPhone, "246810", sixteen, "abcdefgh12345679", "新密码与确认密码不一致,请重新输入", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alert);
        fill(screen, c.phone, c.code, c.fresh, c.again);
        EXPECT_EQ(takeAlert(), c.alert);
        std::shared_ptr<ui::TextField> fields[] = {screen->txtPhone(), screen->txtVerificationCode(),
                                                   screen->txtNewPassword(), screen->txtConfirmPwd()};
        const std::string typed[] = {c.phone, c.code, c.fresh, c.again};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(fields[i]->text(), i == c.emptied ? "" : typed[i]) << i;
    }
    // The code in the table was never requested, which does not matter here because no case gets
    // as far as the host.
    EXPECT_TRUE(host.requestsTo(ForgetPwdEngine::kResetPath).empty());
}

TEST_F(ForgetPasswordTest, ResetSetsTheNextLoginsPassword) {
    RememberedLogin::storeAttempt(kPhone, true, true);
    // The old password is stored first so that the check after the reset shows it being replaced.
    RememberedLogin::storeAcceptedPassword("lanyu123", true);
    auto screen = openFromLogin();
    // The host accepts a reset only after a code was sent to the phone; without this step it would
    // answer that the code is wrong.
    sendCode(screen, kPhone);
    // Takes the alert about the sent code, so the next one read is the answer to the reset.
    takeAlert();
    // Spaces around and inside the code are dropped before sending: " 246 810 " arrives as
    // "246810".
    fill(screen, kPhone, " 246 810 ", "newpass9", "newpass9");
    EXPECT_EQ(takeAlert(), "密码修改成功");
    idle();
    EXPECT_EQ(top()->className(), "LoginViewController");
    EXPECT_TRUE(indicatorDown());
    const auto sent = host.requestsTo(ForgetPwdEngine::kResetPath).at(0);
    EXPECT_EQ(sent.field("phoneNo"), kPhone);
    EXPECT_EQ(sent.field("validateCode"), "246810");
    // The host receives the MD5 digest of the password, not the text typed into the form.
    EXPECT_EQ(sent.field("password"), MyMD5::md5("newpass9"));
    EXPECT_EQ(RememberedLogin::password(), "newpass9");
    EXPECT_TRUE(canLogIn(kPhone, "newpass9"));
    EXPECT_FALSE(canLogIn(kPhone, "lanyu123"));
}

TEST_F(ForgetPasswordTest, RefusalsAndUnusableRepliesKeepTheForm) {
    auto screen = openFromLogin();
    struct Case {
        const char* what;
        std::optional<Reply> reply;
        std::string alert;
    };
    // The first row has no prepared reply and no code was requested, so the fake host itself
    // refuses. An "N" without a description still raises an alert, with an empty text.
    const Case cases[] = {{"code never sent", std::nullopt, hostsim::kCodeWrongText},
                          {"empty body", Reply::empty(), kNetworkText},
                          {"not JSON", Reply::nonJson(), kNetworkText},
                          {"N without text", Reply::json({{"statusCode", "N"}}), ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.reply) host.route("POST", ForgetPwdEngine::kResetPath, *c.reply);
        fill(screen, kPhone, "246810", "newpass9", "newpass9");
        // Waits for the alert itself and not for words in it, since the last row expects an alert
        // whose text is empty.
        d().waitUntil([] { return ui::Application::shared().visibleAlert() != nullptr; }, 10);
        EXPECT_EQ(lanyu::testing::answerAlert(d()), c.alert);
        idle();
        EXPECT_EQ(top(), screen);
        EXPECT_TRUE(indicatorDown());
        EXPECT_EQ(screen->txtNewPassword()->text(), "newpass9");
    }
    // None of the four attempts changed the password on the host.
    EXPECT_TRUE(canLogIn(kPhone, "lanyu123"));
}

TEST_F(ForgetPasswordTest, CountdownEndsWithItsScreen) {
    // A weak pointer lets the test see whether the screen was destroyed without keeping it alive
    // itself.
    std::weak_ptr<ForgetPwdViewController> weak;
    {
        // This strong pointer has to go at the end of the block; otherwise the test would be the
        // owner that keeps the screen.
        auto screen = openFromLogin();
        weak = screen;
        sendCode(screen, kPhone);
        takeAlert();
        // Two of the 60 seconds pass, so the countdown is still running when the screen is left.
        d().advance(2);
        ASSERT_TRUE(d().back()) << d().lastError();
        idle();
    }
    EXPECT_EQ(top()->className(), "LoginViewController");
    // A timer holding a strong reference to the screen would keep it alive here.
    EXPECT_TRUE(weak.expired());
    d().advance(70); // no tick reaches the gone screen
}

} // namespace
