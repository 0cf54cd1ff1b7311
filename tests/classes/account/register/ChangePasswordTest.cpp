// The password change through the UI driver: the checks in their order, the host's refusal,
// every failing step of the key pair and the change, success under and not under another
// screen, and the next login with the new password.
#include <gtest/gtest.h>

#include "classes/account/login/RememberedLogin.h"
#include "platform/foundation/UserDefaults.h"
#include "classes/account/password/ChangePwdEngine.h"
#include "classes/account/password/ChangePwdViewController.h"
#include "hostsim/protocol/HostProtocol.h"
#include "tests/classes/account/register/AccountFixture.h"
#include "tests/support/FullDisk.h"

namespace {

using hostsim::Reply;
using nlohmann::json;
using namespace accounttest;

constexpr const char* kName = "13800138000";
constexpr const char* kPassword = "lanyu123";

// Signs in and opens the change screen before each test, so a test body starts as a logged-in user
// with an untouched form.
class ChangePasswordTest : public AccountScreensFixture {
protected:
    void SetUp() override {
        AccountScreensFixture::SetUp();
        LoginArgument argument;
        argument.setLoginId(kName);
        argument.setLoginPwd(kPassword);
        bool done = false;
        // The login answers later through its callbacks, and both flag and lambda live in this
        // function, so SetUp must wait for the flag before going on. The failure callback does
        // nothing: a refused login leaves done false.
        LoginDataCenter::loginData_Engine(argument, [&](const json&) { done = true; }, [&](const std::string&) {});
        waitFor([&] { return done; });
        screen = std::make_shared<ChangePwdViewController>();
        open(screen);
    }
    void fill(const std::string& current, const std::string& fresh, const std::string& again) {
        typeInto(screen->currentPwd(), current);
        typeInto(screen->aNewPwd(), fresh);
        typeInto(screen->affirmNewPwd(), again);
        // A fatal assertion inside a helper leaves just the helper. The test body carries on, and
        // its next alert check then reports the missing tap as well.
        ASSERT_TRUE(d().tap(screen->changePwdBtn())) << d().lastError();
        d().settle();
    }

    // Kept as a member because fill() types into whatever it points to; a test that opens another
    // form has to assign it here first.
    std::shared_ptr<ChangePwdViewController> screen;
};

// The cases share one open form: a failed check leaves the screen where it is, and fill() gives
// the three fields new text for the next case.
TEST_F(ChangePasswordTest, ChecksReportTheFirstFailureAndEmptyOnlyItsField) {
    EXPECT_EQ(screen->title(), "修改登录密码");
    EXPECT_TRUE(d().find("确 定"));
    // Ten letters and six digits sit exactly on the upper limit of 16; the added "7" makes 17, the
    // first length refused.
    const std::string sixteen = "abcdefghij123456", seventeen = sixteen + "7";
    struct Case {
        std::string current, fresh, again, alert;
        int emptied; // field tag emptied and focused, -1 none
    };
    // Several rows break more than one rule, which pins the order. Row one has an empty current
    // password, a three-letter new one and no repetition, yet the current password is reported.
    // Blank fields come first, with "NULL" and a single space counting as blank, then the lengths,
    // then the comparison. Length and mismatch failures empty nothing.
    const Case cases[] = {
        {"", "abc", "", "请输入当前密码", 0},
        {"NULL", "abcdef", "abcdef", "请输入当前密码", 0},
        {kPassword, " ", "abcdef", "请输入新密码", 1},
        {kPassword, "abcdef", "", "请输入确认新密码", 2},
        {"12345", "abcdef", "abcdef", "当前密码长度应为6-16位，请确认输入", -1},
        {kPassword, seventeen, seventeen, "新密码长度应为6-16位，请确认输入", -1},
        {kPassword, sixteen, "abcde", "确认新密码长度应为6-16位，请确认输入", -1},
        {kPassword, sixteen, "abcdefghij123457", "新密码与确认新密码不一致,请重新输入", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alert + " / " + c.current + " / " + c.fresh);
        fill(c.current, c.fresh, c.again);
        EXPECT_EQ(takeAlert(), c.alert);
        // The index in this array is the number used in emptied: 0 current, 1 new, 2 repeated.
        std::shared_ptr<ui::TextField> fields[] = {screen->currentPwd(), screen->aNewPwd(), screen->affirmNewPwd()};
        for (int tag = 0; tag < 3; ++tag) {
            const std::string typed[] = {c.current, c.fresh, c.again};
            // With emptied at -1 no tag matches, so the three fields must still hold what was
            // typed.
            EXPECT_EQ(fields[tag]->text(), tag == c.emptied ? "" : typed[tag]) << tag;
        }
        if (c.emptied >= 0) {
            EXPECT_TRUE(fields[c.emptied]->isFirstResponder());
        }
    }
    // The checks run on the device: after eight refused forms the host has seen no change request.
    EXPECT_TRUE(host.requestsTo(ChangePwdEngine::kModifyPath).empty());
}

TEST_F(ChangePasswordTest, SuccessPopsTheScreenAndTheNewPasswordLogsIn) {
    // Kept for automatic login before the change.
    RememberedLogin::storeAttempt(kName, true, true);
    // The old password is put in the store so that finding the new one there later proves a
    // replacement.
    RememberedLogin::storeAcceptedPassword(kPassword, true);
    // Six characters, the shortest length the form accepts.
    const std::string fresh = "abcdef";
    fill(kPassword, fresh, fresh);
    EXPECT_EQ(takeAlert(), "密码修改成功!");
    idle();
    EXPECT_NE(top(), screen);
    EXPECT_TRUE(indicatorDown());
    // Changing the password does not end the session; the user stays signed in.
    EXPECT_TRUE(User::sharedInstance()->isLoggedIn());
    EXPECT_EQ(RememberedLogin::password(), fresh);

    // Neither password travelled in clear.
    const auto sent = host.requestsTo(ChangePwdEngine::kModifyPath).at(0);
    EXPECT_EQ(sent.field("custId"), hostsim::sampleAccounts().front().custId);
    for (const char* field : {"oldPassword", "newPassword"}) {
        // Checked before the searches, because an empty field would pass both of them. The
        // searches look for a substring, so a password wrapped in other text would be found too.
        EXPECT_FALSE(sent.field(field).empty());
        EXPECT_EQ(sent.field(field).find(fresh), std::string::npos);
        EXPECT_EQ(sent.field(field).find(kPassword), std::string::npos);
    }
    // Both directions are needed: the new password working shows the host took the change, the old
    // one failing shows it was replaced.
    EXPECT_TRUE(canLogIn(kName, fresh));
    EXPECT_FALSE(canLogIn(kName, kPassword));
}

// A change the host accepted whose new password cannot be kept: the old one must not stay for
// automatic login, where every later start would send it and fail; that it was not kept is said
// after the change's own answer.
TEST_F(ChangePasswordTest, ANewPasswordThatCannotBeKeptEndsAutomaticLogin) {
    RememberedLogin::storeAttempt(kName, true, true);
    RememberedLogin::storeAcceptedPassword(kPassword, true);
    // A full disk from here on: no file can grow.
    lanyu::testing::FullDisk full;
    // Without the full disk in force the rest would prove nothing, so the test stops here.
    ASSERT_TRUE(full.held());
    fill(kPassword, "abcdef", "abcdef");
    EXPECT_EQ(takeAlert(), "密码修改成功!");
    EXPECT_EQ(takeAlert(), "未能保存，请检查存储空间后重试");
    idle();
    // Ended before the stored state is read, so the checks below see what the failed write left
    // behind.
    full.end();
    EXPECT_FALSE(RememberedLogin::autoLoginOn()) << "the old password is not sent in this run";
    // Empty means neither password is kept: the new one could not be written and the old one was
    // dropped.
    EXPECT_EQ(RememberedLogin::password(), "");
    // The host's side of the change stands although the device could not store it.
    EXPECT_TRUE(canLogIn(kName, "abcdef"));
}

TEST_F(ChangePasswordTest, EveryFailureKeepsTheFormAndDropsTheIndicator) {
    struct Case {
        const char* what;
        std::string path;
        std::optional<Reply> reply; // none: the fake host decides
        std::string current;
        std::string alert;
    };
    const std::string keys = hostsim::HostProtocol::kKeyPairPath, change = ChangePwdEngine::kModifyPath;
    // The first two rows show the host's own words; a refusal carries them in errCode. Failures in
    // transport or in the shape of the reply end in one fixed text, whether the key pair or the
    // change itself failed. "wrong123" has eight characters, so it passes the form's length check
    // and the host has to refuse it.
    const Case cases[] = {
        {"wrong current password", change, std::nullopt, "wrong123", hostsim::kCurrentPasswordWrongText},
        {"refusal", change, Reply::json({{"result", "false"}, {"errCode", "账户已冻结"}}), kPassword, "账户已冻结"},
        {"key pair HTTP 500", keys, Reply::status(500), kPassword, "密码修改失败!"},
        {"key pair not a list", keys, Reply::json({{"a", 1}}), kPassword, "密码修改失败!"},
        {"change empty body", change, Reply::empty(), kPassword, "密码修改失败!"},
        {"change not JSON", change, Reply::nonJson(), kPassword, "密码修改失败!"},
        {"change empty dictionary", change, Reply::json(json::object()), kPassword, "密码修改失败!"},
        {"change HTTP 503", change, Reply::status(503), kPassword, "密码修改失败!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.reply) host.route("POST", c.path, *c.reply);
        fill(c.current, "abcdef", "abcdef");
        EXPECT_EQ(takeAlert(), c.alert);
        idle();
        // The form staying on top is also what lets the next case fill the same screen again.
        EXPECT_EQ(top(), screen);
        EXPECT_TRUE(indicatorDown());
        EXPECT_EQ(screen->aNewPwd()->text(), "abcdef");
    }
    // None of the eight failures changed the password on the host.
    EXPECT_TRUE(canLogIn(kName, kPassword));
}

TEST_F(ChangePasswordTest, OnlyTheTextFalseRefuses) {
    // A boolean false, a missing result and the text "true" count as success. The refusal case in
    // the test above is the contrast: there result is the text "false".
    for (const json& reply : {json{{"result", false}, {"errCode", "x"}}, json{{"errCode", "x"}}, json{{"result", "true"}}}) {
        SCOPED_TRACE(reply.dump());
        auto again = std::make_shared<ChangePwdViewController>();
        open(again);
        // Success removes the form, so each reply gets its own, and the member must follow or
        // fill() would type into the earlier one.
        screen = again;
        host.route("POST", ChangePwdEngine::kModifyPath, Reply::json(reply));
        fill(kPassword, "abcdef", "abcdef");
        EXPECT_EQ(takeAlert(), "密码修改成功!");
        idle();
        EXPECT_NE(top(), again);
    }
}

TEST_F(ChangePasswordTest, SuccessUnderAnotherScreenShowsNothing) {
    // The delay keeps the success back long enough for another screen to be pushed on top of the
    // form.
    auto held = Reply::json({{"result", "true"}}).withDelay(0.3);
    host.route("POST", ChangePwdEngine::kModifyPath, held);
    fill(kPassword, "abcdef", "abcdef");
    auto cover = std::make_shared<MyNavigationViewController>();
    app->nav->push(cover, false);
    d().settle();
    // The key pair is fetched before the change is sent, so the test waits until the change
    // request has really reached the host. Otherwise the checks below could pass with no answer on
    // its way.
    ASSERT_TRUE(d().waitUntil([&] { return !host.requestsTo(ChangePwdEngine::kModifyPath).empty(); }, 10));
    idle();
    EXPECT_TRUE(noAlert());
    // A success that popped whatever is on top would remove this screen instead of the form.
    EXPECT_EQ(top(), cover);
    EXPECT_TRUE(indicatorDown());
    app->nav->pop(false);
    // The form is still underneath, so the late success did not take it away either.
    EXPECT_EQ(top(), screen);
}

} // namespace
