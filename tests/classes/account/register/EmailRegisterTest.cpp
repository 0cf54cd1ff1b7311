// The e-mail registration screen through the UI driver: its checks in order, the "-" the host
// cannot split, a refusal that keeps the form, and what success leaves on the device.
#include <gtest/gtest.h>

#include "classes/account/LoginViewController.h"
#include "classes/account/login/RememberedLogin.h"
#include "classes/account/register/RegistEngine.h"
#include "classes/account/register/TWRegisterViewController.h"
#include "classes/common/controls/TableViewSeparatorColorView.h"
#include "tests/classes/account/RefusedStores.h"
#include "tests/classes/account/register/AccountFixture.h"

namespace {

using hostsim::Reply;
using namespace accounttest;

// Opens the registration form with nobody signed in; tests that need an earlier customer on the
// device store one themselves.
class EmailRegisterTest : public AccountScreensFixture {
protected:
    void SetUp() override {
        AccountScreensFixture::SetUp();
        screen = std::make_shared<TWRegisterViewController>();
        open(screen);
    }
    void fill(const std::string& name, const std::string& email, const std::string& pwd, const std::string& again) {
        // The e-mail last: leaving it checks it on its own.
        typeInto(screen->pwdText1(), pwd);
        typeInto(screen->pwdText2(), again);
        typeInto(screen->name(), name);
        typeInto(screen->email(), email);
        // When the tap fails this ends fill() alone, and the caller goes on to its own checks.
        ASSERT_TRUE(d().tap(screen->button1())) << d().lastError();
        d().settle();
    }

    std::shared_ptr<TWRegisterViewController> screen;
};

TEST_F(EmailRegisterTest, ChecksInOrderEmptyTheOffendingField) {
    struct Case {
        std::string name, email, pwd, again, alert;
        int emptied; // 0 name, 1 e-mail, 2 password, 3 again, -1 none
    };
    // Blank fields are tested from top to bottom, with "null" and a single space counting as
    // blank. Where a row breaks two rules, the earlier check wins: "12345" also differs from its
    // repetition, but its length is reported, and so is that of the 17-character repetition.
    // "secret-1" has an allowed length of eight; the hyphen is what refuses it.
    const Case cases[] = {
        {"null", "a@b.example", "secret1", "secret1", "请输入您的姓名", 0},
        {"Mei", " ", "secret1", "secret1", "请输入电子邮箱", 1},
        {"Mei", "a@b.example", "", "secret1", "请输入您的密码", 2},
        {"Mei", "a@b.example", "secret1", "", "请输入确认密码", 3},
        {"Mei", "ab.example", "secret1", "secret1", "邮箱格式不正确", 1},
        {"Mei", "a@b.example", "12345", "secret1", "密碼格式錯誤", 2},
        {"Mei", "a@b.example", "secret-1", "secret-1", "请注意，密码必须为6-16位字符，可由英文字母、数字和符号组成", 2},
        {"Mei", "a@b.example", "secret1", "12345678901234567", "确认密码格式错误", 3},
        {"Mei", "a@b.example", "secret1", "secret2", "密码与确认密码不一致，请重新输入!", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alert);
        fill(c.name, c.email, c.pwd, c.again);
        EXPECT_EQ(takeAlert(), c.alert);
        // Same order as the numbers in emptied: name, e-mail, password, repetition.
        std::shared_ptr<ui::TextField> fields[] = {screen->name(), screen->email(), screen->pwdText1(), screen->pwdText2()};
        const std::string typed[] = {c.name, c.email, c.pwd, c.again};
        for (int i = 0; i < 4; ++i) {
            // For the mismatch row emptied is -1, so the four texts must all remain.
            EXPECT_EQ(fields[i]->text(), i == c.emptied ? "" : typed[i]) << i;
        }
        if (c.emptied >= 0) {
            EXPECT_TRUE(fields[c.emptied]->isFirstResponder());
        }
    }
    // Leaving an address without "@" empties it at once.
    typeInto(screen->email(), "ab.example");
    // Tapping another field moves the focus away from the address, which starts its check without
    // the register button.
    ASSERT_TRUE(d().tap(screen->pwdText1())) << d().lastError();
    EXPECT_EQ(takeAlert(), "邮箱格式不正确");
    EXPECT_EQ(screen->email()->text(), "");
    // Neither the nine refused forms nor the address left half typed reached the host.
    EXPECT_TRUE(host.requestsTo(RegistEngine::kEmailRegistPath).empty());
}

TEST_F(EmailRegisterTest, SuccessRemembersTheAddressAndSignsNobodyIn) {
    // Switched on beforehand so that reading false after the registration proves it was switched
    // off.
    LoginViewController::writeData(true, "isAutoLogin");
    RememberedLogin::storeAttempt("13800138000", true, true);
    // An earlier customer's password. It belongs to another name, so it must be gone once the new
    // address is the remembered one.
    RememberedLogin::storeAcceptedPassword("lanyu123", true);
    fill("Mei Lin", "@", "fly2027", "fly2027"); // "@" alone passes the screen
    EXPECT_EQ(takeAlert(), "恭喜您，注册成功了！\n请直接登录.");
    idle();
    EXPECT_NE(top(), screen);
    EXPECT_TRUE(indicatorDown());
    // Registering is not a login; the alert asks the user to log in as a separate step.
    EXPECT_FALSE(User::sharedInstance()->isLoggedIn());
    EXPECT_EQ(RememberedLogin::userName(), "@");
    EXPECT_EQ(RememberedLogin::password(), "");
    EXPECT_FALSE(LoginViewController::readDataWithKey("isAutoLogin"));
    EXPECT_TRUE(LoginViewController::readDataWithKey("isRememberUserName"));
    // The host holds the account under the address exactly as typed, and the password from the
    // form opens it.
    EXPECT_TRUE(canLogIn("@", "fly2027"));
}

// A new name the disk refuses is said once the registration is confirmed; the password kept for
// the earlier login stays with its own name, never beside the new one, now or after a restart,
// and this run fills in none.
TEST_F(EmailRegisterTest, ANameTheDiskRefusesIsSaidAndGetsNoPasswordBesideIt) {
    struct Case {
        const char* what;
        Refusing refusing;
        const char* email;
        // What the store itself holds after a restart. If just the name store refuses, the old
        // password is gone; on a full disk it is still there, beside its own name.
        std::string passwordAfter;
    };
    // The rows use different addresses because the first registration succeeds on the host, and
    // the host refuses an address that is already taken.
    const Case cases[] = {{"the name store refuses", {.nameStore = true}, "mei1@example.com", ""},
                          {"the disk is full", {.wholeDisk = true}, "mei2@example.com", "lanyu123"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Stored again in each round, because the round before may have cleared the password.
        RememberedLogin::storeAttempt("13800138000", true, true);
        RememberedLogin::storeAcceptedPassword("lanyu123", true);
        fill("Mei Lin", c.email, "fly2027", "fly2027");
        // The success alert is awaited but not answered yet. The registration is then complete on
        // the host, while the name is still to be written, so the refusal set up next hits that
        // write and not the request.
        ASSERT_TRUE(d().waitUntil([] { return ui::Application::shared().visibleAlert() != nullptr; }, 10));
        RefusedStores refused(c.refusing);
        ASSERT_TRUE(refused.held());
        EXPECT_EQ(takeAlert(), "恭喜您，注册成功了！\n请直接登录.");
        EXPECT_EQ(takeAlert(), "未能保存，请检查存储空间后重试");
        EXPECT_EQ(RememberedLogin::userName(), "13800138000");
        // In this run the password reads as empty in both cases, even where the store still holds
        // the old one.
        EXPECT_EQ(RememberedLogin::password(), "");
        // Released before the restart so that the reads after it come from stores that work again.
        refused.release();
        foundation::Sandbox::simulateRestart();
        EXPECT_EQ(RememberedLogin::userName(), "13800138000");
        EXPECT_EQ(storedPassword(), c.passwordAfter);
        // The confirmed registration closed the form, so the next round needs a new one.
        screen = std::make_shared<TWRegisterViewController>();
        open(screen);
    }
}

TEST_F(EmailRegisterTest, RefusalShowsTheHostsTextAndKeepsTheForm) {
    // The form is valid, so the request goes out; the host refuses it because an account with this
    // address exists.
    fill("Mei Lin", "traveller@lanyu-air.example", "fly2027", "fly2027");
    EXPECT_EQ(takeAlert(), hostsim::kEmailTakenText);
    idle();
    EXPECT_EQ(top(), screen);
    EXPECT_TRUE(indicatorDown());
    EXPECT_EQ(screen->email()->text(), "traveller@lanyu-air.example");
    // After a refusal the passwords stay too, so the user has just the address to correct.
    EXPECT_EQ(screen->pwdText2()->text(), "fly2027");
}

TEST_F(EmailRegisterTest, EveryRowOfTheFormHasItsLineUnderneath) {
    // The lines are the form's own 1-point views in the separator colour.
    auto form = screen->name()->superview();
    // Stops the test here, since the loop below would otherwise go through a null form.
    ASSERT_TRUE(form);
    std::vector<double> lineTops;
    for (const auto& v : form->subviews())
        if (v->frame().height() == 1 && v->backgroundColor() == TableViewSeparatorColorView::separatorColor()) {
            // An inset of 15 and a width of 305 end at 320.
            EXPECT_EQ(v->frame().x(), 15);
            EXPECT_EQ(v->frame().width(), 305);
            lineTops.push_back(v->frame().y());
        }
    // The tops are 44 points apart and start at 43: each line takes the last point of a 44-point
    // row, one for each of the four fields. The comparison also fixes the order in which the lines
    // were added to the form.
    EXPECT_EQ(lineTops, (std::vector<double>{43, 87, 131, 175}));
}

} // namespace
