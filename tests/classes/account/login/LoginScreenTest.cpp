// The login screen and the gate through the UI driver, against the fake host's accounts.
#include <algorithm>
#include <functional>
#include <utility>

#include <gtest/gtest.h>

#include "classes/account/LoginViewController.h"
#include "classes/account/User.h"
#include "classes/account/login/LoginEngine.h"
#include "classes/account/login/RememberedLogin.h"
#include "classes/account/register/TWRegisterViewController.h"
#include "classes/common/BaseEngine.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/controls/WaitHUD.h"
#include "classes/shell/AppDelegate.h"
#include "hostsim/sample/Accounts.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "tests/support/ScreenHost.h"
#include "tests/support/HttpTestSupport.h"
#include "tests/support/FullDisk.h"
#include "tests/support/KillMoments.h"
#include "tests/classes/account/RefusedStores.h"

namespace {

using hostsim::Reply;

// Plays the login screen through the UI driver and checks what the user sees, what is stored for
// the next start and what reaches the fake host. LoginScreenTest stacks an Opener on the root
// screen and a login screen on top; after a login the screen calls the Opener back, which opens
// the Target. The RememberedLoginKills tests leave the screens out and interrupt the stores of
// RememberedLogin, to show that a password stays with the name it was accepted for. Stored choices
// outlast a login screen, so cases in a loop read or reset what earlier ones left.
const hostsim::SampleAccount& account() { return hostsim::sampleAccounts().front(); }

// A screen that opens a gated target, as the home screen does.
class Opener : public MyNavigationViewController, public LoginViewCallbackDelegate {
public:
    // With `answers` false the object is still a delegate but says that it does not take the
    // callback, which sends the login screen down its other path.
    explicit Opener(bool answers = true) : answers_(answers) {}
    void callbackLoginInSuccess(const std::any& object) override {
        ++calls;
        onMain = foundation::RunLoop::isMainThread();
        // any_cast on a pointer gives null for another type instead of throwing. It matches the
        // exact type only, so the object must have been stored as a pointer to ui::ViewController.
        if (auto target = std::any_cast<std::shared_ptr<ui::ViewController>>(&object))
            navigationController()->push(*target, true);
    }
    bool respondsToCallbackLoginInSuccess() const override { return answers_; }
    int calls = 0;
    bool onMain = false;

private:
    bool answers_;
};

// The gated screen. It does nothing itself; the tests only look at whether it ended up on top.
class Target : public MyNavigationViewController {
public:
    std::string className() const override { return "Target"; }
};

// Sets up the host, the sample accounts and a navigation stack of two screens, the root and the
// opener. Tests that count screens or pop to the root rely on that depth, and those that pop the
// opener push it again before the next case.
class LoginScreenTest : public httptest::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        hostsim::installAccounts(host, httptest::testKeys());
        // The language decides which buttons the login screen has and which registration it opens,
        // so it is set before any screen exists.
        InternationalUtil::setUserlanguage("zh-Hans");
        app = std::make_unique<lanyu::testing::ScreenHost>();
        opener = std::make_shared<Opener>();
        app->nav->push(opener, false);
        app->driver.settle();
    }

    // Opens a login screen with `opener` as its delegate unless another is given, and returns once
    // the push has settled.
    std::shared_ptr<LoginViewController> openLogin(std::shared_ptr<LoginViewCallbackDelegate> delegate = nullptr) {
        auto login = std::make_shared<LoginViewController>("LoginViewController");
        login->setLoginViewCallbackDelegate(delegate ? delegate : opener);
        // The conversion matters: stored as a pointer to Target, the object would not be matched
        // by the Opener's any_cast and nothing would be pushed.
        login->setObject(std::shared_ptr<ui::ViewController>(target));
        app->nav->push(login, true);
        app->driver.settle();
        return login;
    }
    // Types into the fields and taps login, but does not wait for the reply. An ASSERT that fails
    // in here returns from this helper only; the calling test goes on.
    void typeAndLogin(const std::shared_ptr<LoginViewController>& login, const std::string& name,
                      const std::string& password) {
        auto& d = app->driver;
        // Fields may hold what an earlier login left remembered.
        ASSERT_TRUE(d.clearText("手机号/电子邮箱")) << d.lastError();
        ASSERT_TRUE(d.clearText("登录密码")) << d.lastError();
        // An empty string leaves the field cleared, which is how the cases with a missing name or
        // password are made.
        if (!name.empty()) {
            ASSERT_TRUE(d.type("手机号/电子邮箱", name)) << d.lastError();
        }
        if (!password.empty()) {
            ASSERT_TRUE(d.type("登录密码", password)) << d.lastError();
        }
        ASSERT_TRUE(d.tap(login->loginBtn())) << d.lastError();
    }
    // Waits with EXPECT, because ASSERT cannot be used in a function that returns a value. If no
    // alert comes, the empty text makes the caller's comparison fail as well.
    std::string waitForAlertText() {
        EXPECT_TRUE(app->driver.waitUntil([] { return ui::Application::shared().visibleAlert() != nullptr; }));
        auto alert = ui::Application::shared().visibleAlert();
        return alert ? alert->message() : std::string();
    }
    // Gives the image's name, or an empty string for a button without an image.
    std::string image(const std::shared_ptr<ui::Button>& b) {
        auto i = b->currentImage();
        return i ? i->name() : std::string();
    }

    // Declared before `app`, so it is built before the screens and destroyed after them.
    foundation::ScopedManualClock clock;
    std::unique_ptr<lanyu::testing::ScreenHost> app;
    std::shared_ptr<Opener> opener;
    std::shared_ptr<Target> target = std::make_shared<Target>();
};

TEST_F(LoginScreenTest, FirstUseRemembersTheNameWithEmptyFields) {
    auto login = openLogin();
    EXPECT_EQ(login->title(), "登 录");
    EXPECT_EQ(image(login->rememberUserName()), "selected.png");
    EXPECT_EQ(image(login->autoLogin()), "unselected.png");
    EXPECT_EQ(login->textFieldForRow(0)->text(), "");
    EXPECT_EQ(login->textFieldForRow(1)->text(), "");
    EXPECT_TRUE(login->textFieldForRow(1)->isSecureTextEntry());
    EXPECT_TRUE(app->driver.find("忘记密码"));
    EXPECT_TRUE(app->driver.find("使用共享会员登录"));
}

TEST_F(LoginScreenTest, OutsideAccountsAndForgetPasswordOnlyInSimplifiedChinese) {
    for (const char* language : {"en", "ja", "zh-Hant"}) {
        SCOPED_TRACE(language);
        // Has to precede openLogin(), which builds the screen for the language then in force.
        InternationalUtil::setUserlanguage(language);
        auto login = openLogin();
        EXPECT_TRUE(login->sinaLoginBtn()->isHidden() && login->weixinLoginBtn()->isHidden() &&
                    login->QQLoginBtn()->isHidden() && login->shareLabel()->isHidden());
        // In these languages the button is not made at all, whereas the outside-account buttons
        // exist and are hidden.
        EXPECT_EQ(login->forgetPwdBtn(), nullptr);
        app->nav->pop(false);
    }
}

TEST_F(LoginScreenTest, EmptyInputIsRefusedBeforeAnyRequest) {
    struct Case {
        const char* name;
        const char* password;
        const char* alert;
    };
    // The typed word "NULL" counts as no name at all and gets the same alert as an empty field.
    const Case cases[] = {{"", "secret", "请输入您的用户名"},
                          {"NULL", "secret", "请输入您的用户名"},
                          {"13800138000", "", "请输入您的登录密码"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto login = openLogin();
        typeAndLogin(login, c.name, c.password);
        EXPECT_EQ(waitForAlertText(), c.alert);
        ASSERT_TRUE(app->driver.tapAlertButton("确定"));
        // After the alert the form has to be usable again, so that the customer can correct the
        // input.
        EXPECT_TRUE(login->loginBtn()->isEnabled());
        app->nav->pop(false);
    }
    // Checked once after the loop, so it covers the three cases together.
    EXPECT_TRUE(host.requestsTo(LoginEngine::kLoginPath).empty());
}

TEST_F(LoginScreenTest, FailedLoginShowsTheTextAndStoresNoPassword) {
    struct Case {
        const char* what;
        std::optional<Reply> reply; // none: the sample accounts answer
        std::string alert;
    };
    // The case that relies on the sample accounts comes first, because a route replaced by a case
    // stays replaced.
    const Case cases[] = {{"wrong password", std::nullopt, hostsim::kWrongPasswordText},
                          {"not a dictionary", Reply::json(nlohmann::json::array({"x"})), "数据格式异常，请重试"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.reply) host.route("POST", LoginEngine::kLoginPath, *c.reply);
        auto login = openLogin();
        // A tap switches the choice over, so it is made only when the choice is off. The second
        // case needs it again, since the start-up at the end of the first turned automatic login
        // off.
        if (!login->isAutoLogin()) {
            ASSERT_TRUE(app->driver.tap(login->autoLogin()));
        }
        typeAndLogin(login, account().loginId, "mistyped");
        EXPECT_EQ(waitForAlertText(), c.alert);
        ASSERT_TRUE(app->driver.tapAlertButton("确定"));
        app->driver.settle();
        EXPECT_TRUE(login->loginBtn()->isEnabled());
        EXPECT_FALSE(login->isLoading());
        EXPECT_EQ(WaitHUD::shared()->alpha(), 0);
        EXPECT_FALSE(User::sharedInstance()->isLoggedIn());
        // The refused login leaves the customer on the same screen instead of popping it.
        EXPECT_EQ(app->nav->topViewController(), login);
        // The choice stays stored as made, but no refused password is kept: the next start
        // sends nothing, says nothing and turns automatic login off.
        EXPECT_TRUE(login->isAutoLogin());
        EXPECT_TRUE(LoginViewController::readDataWithKey("isAutoLogin"));
        EXPECT_EQ(RememberedLogin::password(), "");
        // Counted before the start-up login, so the check below sees only what that adds.
        const auto sent = host.requestsTo(LoginEngine::kLoginPath).size();
        std::make_shared<AppDelegate>()->autoLogin();
        app->driver.runUntilIdle();
        EXPECT_EQ(host.requestsTo(LoginEngine::kLoginPath).size(), sent);
        EXPECT_FALSE(ui::Application::shared().isShowingAlert());
        // With no password kept, the start-up cannot log in and clears the stored choice.
        EXPECT_FALSE(LoginViewController::readDataWithKey("isAutoLogin"));
        app->nav->pop(false);
    }
}

namespace kills = lanyu::testing::kills;
// The only name that "old-pw" was accepted for in the tests below.
constexpr const char* kOldName = "13900139000";

// Kills `work` at each of its moments in turn, from the files of `files`, and returns the
// moments after which a restart finds a password beside a name it was not accepted for: only
// "old-pw" with kOldName and "new-pw" with `newName` go together. `moments` gets their count.
std::vector<long> passwordBesideAnotherName(const kills::Snapshot& files, const std::function<void()>& work,
                                            const std::string& newName, long& moments) {
    std::vector<long> lost;
    moments = 0;
    // Runs until `work` finishes without being killed. That last run is counted too: work with two
    // kill points is killed at 0 and 1, finishes at 2 and gives a count of 3.
    for (bool killed = true; killed; ++moments) {
        // Each attempt starts from the same files; otherwise it would build on what the last
        // killed one had half written.
        files.restore();
        killed = kills::killedAt(moments, work);
        // The restart and the reading happen in a child, so they do not disturb what this process
        // holds in memory.
        const bool kept = kills::inChild([&] {
            foundation::Sandbox::simulateRestart();
            const std::string name = RememberedLogin::userName();
            // Reads what is really stored. RememberedLogin::password() can be empty while a
            // password is still kept, as the full-disk test below shows, and would hide such a
            // leftover.
            const std::string password = accounttest::storedPassword();
            return password.empty() || (password == "old-pw" && name == kOldName) ||
                   (password == "new-pw" && name == newName);
        });
        if (!kept) lost.push_back(moments);
    }
    // Leaves files and memory as the caller had them, so it can then run the work once without
    // interruption.
    files.restore();
    foundation::Sandbox::simulateRestart();
    return lost;
}

// A password kept for automatic login under kOldName, as an earlier login leaves it.
void keepOldLogin() {
    // The attempt comes first, as in a real login: it stores the name and the choices, and the
    // password follows once it is accepted.
    RememberedLogin::storeAttempt(kOldName, true, true);
    RememberedLogin::storeAcceptedPassword("old-pw", true);
}

// What a password login keeps, killed at each moment of it: a kept password is only ever the
// one the host accepted for the name kept beside it, whatever the host answered and whatever was
// kept before; uninterrupted, automatic login is stored as chosen.
TEST(RememberedLoginKills, AKeptPasswordStaysWithTheNameItWasAcceptedFor) {
    constexpr const char* kNewName = "13800138000";
    struct Case {
        const char* what;
        // keptBefore puts the old name and password in place first; accepted says whether the
        // host's answer lets the new password be stored.
        bool keptBefore, autoLogin, accepted;
    };
    const Case cases[] = {{"first login, accepted", false, true, true},
                          {"first login, refused", false, true, false},
                          {"another name, accepted", true, true, true},
                          {"another name, refused", true, true, false},
                          {"another name, automatic login now off", true, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.keptBefore) keepOldLogin();
        // The two halves of a login in their real order: the name and choices when the request
        // goes out, the password only after acceptance. A refused login ends after the first half.
        const auto attempt = [&] {
            RememberedLogin::storeAttempt(kNewName, true, c.autoLogin);
            if (c.accepted) RememberedLogin::storeAcceptedPassword("new-pw", c.autoLogin);
        };
        // Taken after keepOldLogin(), so that the old pair is part of the starting point. The
        // preferences and the key store lie in different files, and both have to be put back
        // together.
        const kills::Snapshot files({foundation::Sandbox::root(), foundation::Keychain::filePath()});
        long moments = 0;
        const auto lost = passwordBesideAnotherName(files, attempt, kNewName, moments);
        // Puts the count into the test report, where a change in the number of writes can be seen.
        RecordProperty(std::string("killMoments ") + c.what, static_cast<int>(moments));
        // The streamed text is evaluated only when the check fails, so front() is not reached
        // while the list is empty.
        EXPECT_TRUE(lost.empty()) << lost.size() << " of " << moments
                                  << " kill moments leave a password beside another name, the first at " << lost.front();
        // The uninterrupted run, followed by a restart so that the checks read the files and not
        // values left in memory.
        attempt();
        foundation::Sandbox::simulateRestart();
        EXPECT_EQ(foundation::UserDefaults::standard().boolForKey(RememberedLogin::kIsAutoLogin), c.autoLogin);
        // A password is kept only if it was accepted and automatic login is on: the last case is
        // accepted with the choice off and must end with none.
        EXPECT_EQ(RememberedLogin::password(), c.accepted && c.autoLogin ? "new-pw" : "");
        EXPECT_EQ(RememberedLogin::userName(), kNewName);
        // Drops the kept password, so that a following case with keptBefore false really starts
        // without one.
        RememberedLogin::forgetAtLogout();
    }
}

// A registration (by phone or by e-mail, both screens store the new name the same way), killed
// at each moment of its writes: the password kept for the earlier login never shows beside the
// new name; uninterrupted, the new name is remembered with no password and automatic login off.
TEST(RememberedLoginKills, ARegistrationNeverLeavesTheOldPasswordBesideTheNewName) {
    struct Case {
        const char* what;
        const char* name;
        bool keptBefore;
    };
    const Case cases[] = {{"phone, a password kept before", "13912345678", true},
                          {"e-mail, a password kept before", "mei@example.com", true},
                          {"phone, nothing kept before", "13912345678", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.keptBefore) keepOldLogin();
        // A single call does the name, the choices and the dropping of the old password, so the
        // kills fall between the writes inside it.
        const auto registration = [&] { RememberedLogin::storeRegisteredName(c.name); };
        const kills::Snapshot files({foundation::Sandbox::root(), foundation::Keychain::filePath()});
        long moments = 0;
        const auto lost = passwordBesideAnotherName(files, registration, c.name, moments);
        RecordProperty(std::string("killMoments registration ") + c.what, static_cast<int>(moments));
        // The count includes the run that finished, so anything above 1 means the work was killed
        // at least once and the check below had something to test.
        EXPECT_GT(moments, 1);
        EXPECT_TRUE(lost.empty()) << lost.size() << " of " << moments
                                  << " kill moments leave the old password beside the new name, the first at "
                                  << lost.front();
        registration();
        foundation::Sandbox::simulateRestart();
        // Automatic login must be off, as there is no password to go with the new name; the name
        // itself is to be prefilled on the login screen.
        EXPECT_FALSE(foundation::UserDefaults::standard().boolForKey(RememberedLogin::kIsAutoLogin));
        EXPECT_TRUE(foundation::UserDefaults::standard().boolForKey(RememberedLogin::kIsRememberUserName));
        EXPECT_EQ(RememberedLogin::password(), "");
        EXPECT_EQ(RememberedLogin::userName(), c.name);
        RememberedLogin::forgetAtLogout();
    }
}

// A kept password that cannot be dropped (the disk is full) keeps its own name: neither a login
// attempt under another name nor a registration puts the new name beside it, in this run or
// after a restart; automatic login goes off for this run.
TEST(RememberedLoginKills, APasswordThatCannotBeDroppedKeepsItsName) {
    // Both ways a new name can reach the store. Neither may write it before the old password is
    // gone.
    const std::pair<const char*, std::function<void()>> writers[] = {
        {"login attempt", [] { RememberedLogin::storeAttempt("13800138000", true, true); }},
        {"registration", [] { RememberedLogin::storeRegisteredName("mei@example.com"); }}};
    for (const auto& [what, write] : writers) {
        SCOPED_TRACE(what);
        keepOldLogin();
        {
            // Holds the disk full for this block only; the restart below then happens with space
            // available.
            lanyu::testing::FullDisk full;
            // Makes sure that the disk is really full. With free space the old password would be
            // dropped normally and the test would not meet the situation it is about.
            ASSERT_TRUE(full.held());
            write();
            EXPECT_EQ(RememberedLogin::userName(), kOldName);
        }
        EXPECT_FALSE(RememberedLogin::autoLoginOn());
        // The password is withheld in this run although it is still stored, which the check after
        // the restart shows.
        EXPECT_EQ(RememberedLogin::password(), "");
        foundation::Sandbox::simulateRestart();
        // After the restart the old name and the old password appear again, as the matching pair
        // they were.
        EXPECT_EQ(RememberedLogin::userName(), kOldName);
        EXPECT_EQ(RememberedLogin::password(), "old-pw");
        RememberedLogin::forgetAtLogout();
    }
}

// A login some of whose stores the disk refuses still signs in for this run and says that it was
// not kept. No password is kept for that attempt, so none sits beside a name it was not accepted
// for; this run's login screen shows automatic login off with no password, and neither this run
// nor the next start sends one.
TEST_F(LoginScreenTest, ALoginTheDiskKeepsOnlyInPartIsSaidAndKeepsNoPassword) {
    struct Case {
        const char* what;
        accounttest::Refusing refusing;
        bool keptBefore;
        // The name that the login screen shows afterwards, in this run and after a restart.
        std::string nameAfter;
    };
    // A refused name store leaves the earlier name in place, so the first and last cases expect
    // kOldName. In the other two the name can be written and the new one is expected. In none of
    // the four does a password remain.
    const Case cases[] = {
        {"the name store", {.nameStore = true}, true, kOldName},
        {"the key store", {.keyStore = true}, false, account().loginId},
        {"the preferences", {.preferences = true}, true, account().loginId},
        {"the name store and the preferences", {.preferences = true, .nameStore = true}, true, kOldName},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Must come before openLogin(), because the new screen takes its fields and choices from
        // what is stored.
        if (c.keptBefore) keepOldLogin();
        auto login = openLogin();
        if (!login->isAutoLogin()) {
            ASSERT_TRUE(app->driver.tap(login->autoLogin()));
        }
        // The stores start refusing only now, after the automatic login choice was made on the
        // screen, and go on until release().
        accounttest::RefusedStores refused(c.refusing);
        typeAndLogin(login, account().loginId, account().password);
        EXPECT_EQ(waitForAlertText(), "未能保存，请检查存储空间后重试");
        ASSERT_TRUE(app->driver.tapAlertButton("确定"));
        // The callback comes after the alert has been confirmed: the failed store is reported but
        // does not stop the login.
        ASSERT_TRUE(app->driver.waitUntil([&] { return opener->calls > 0; }));
        EXPECT_TRUE(User::sharedInstance()->isLoggedIn());
        opener->calls = 0;

        // Only the user in memory is signed out. forgetAtLogout() is left out on purpose, since it
        // would remove the very leftovers that are checked next.
        User::logout();
        app->nav->popToRoot(false);
        // popToRoot() took the opener off along with the target, so it is pushed again to restore
        // the two-screen stack.
        app->nav->push(opener, false);
        auto again = openLogin();
        EXPECT_EQ(again->textFieldForRow(0)->text(), c.nameAfter);
        EXPECT_EQ(again->textFieldForRow(1)->text(), "");
        EXPECT_EQ(image(again->autoLogin()), "unselected.png");
        host.clearRequests();
        // A start-up login in the same run, while the stores still refuse. It must send nothing,
        // whatever could not be written.
        std::make_shared<AppDelegate>()->autoLogin();
        app->driver.runUntilIdle();
        EXPECT_TRUE(host.requestsTo(LoginEngine::kLoginPath).empty());

        // From here the disk accepts writes again, and the restart shows what had really reached
        // the files.
        refused.release();
        foundation::Sandbox::simulateRestart();
        std::make_shared<AppDelegate>()->autoLogin();
        app->driver.runUntilIdle();
        EXPECT_TRUE(host.requestsTo(LoginEngine::kLoginPath).empty());
        EXPECT_EQ(RememberedLogin::userName(), c.nameAfter);
        EXPECT_EQ(accounttest::storedPassword(), "");
        app->nav->popToRoot(false);
        app->nav->push(opener, false);
        app->driver.settle();
    }
}

TEST_F(LoginScreenTest, GateHandsTheTargetOverOrPopsToTheRoot) {
    struct Case {
        const char* what;
        std::shared_ptr<LoginViewCallbackDelegate> delegate;
        std::string head;
        // Tells the two endings apart: the delegate is called and opens the target, or the stack
        // is popped to the root.
        bool handedOver;
    };
    // Used for its answer that it does not take the callback; the main opener stays on the stack
    // below the login screen.
    auto silent = std::make_shared<Opener>(false);
    const Case cases[] = {{"callback", opener, "", true},
                          {"callback from the head button", opener, "Y", true},
                          {"delegate without the callback", silent, "", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        User::logout();
        opener->calls = 0;
        auto login = openLogin(c.delegate);
        // The value is set on the screen and has to arrive in User after the login, for the empty
        // text as well as for "Y".
        login->setIsHeadLogoClick(c.head);
        // Cleared after the screen has opened, so the count of 1 below belongs to this login and
        // not to an earlier case.
        sdk::Analytics::reset();
        typeAndLogin(login, account().loginId, account().password);
        ASSERT_TRUE(app->driver.waitUntil([&] { return app->nav->topViewController() != login; }));
        app->driver.settle();
        EXPECT_TRUE(User::sharedInstance()->isLoggedIn());
        const sdk::Analytics::Event reported{sdk::Analytics::Kind::Custom, "cellPhoneLogin", {{"Key", "Value"}}};
        const auto events = sdk::Analytics::events();
        EXPECT_EQ(std::count(events.begin(), events.end(), reported), 1);
        EXPECT_EQ(User::sharedInstance()->isHeadLogoClick(), c.head);
        if (c.handedOver) {
            EXPECT_EQ(opener->calls, 1);
            EXPECT_TRUE(opener->onMain);
            EXPECT_EQ(app->nav->topViewController(), target);
            // Back from the target skips the login screen.
            ASSERT_TRUE(app->driver.back());
            EXPECT_EQ(app->nav->topViewController(), opener);
        } else {
            EXPECT_EQ(opener->calls, 0);
            // Without a callback the login screen pops to the root, which also removes the opener;
            // it is pushed again for the next case.
            EXPECT_EQ(app->nav->viewControllers().size(), 1u);
            app->nav->push(opener, false);
            app->driver.settle();
        }
    }
}

TEST_F(LoginScreenTest, ALoginScreenNoLongerOnTopIsNotHandedOver) {
    auto login = openLogin();
    typeAndLogin(login, account().loginId, account().password);
    // Pushed right after the tap, before the driver waits for the reply, so the login succeeds
    // while another screen covers the login screen.
    app->nav->push(std::make_shared<Target>(), false);
    ASSERT_TRUE(app->driver.waitUntil([] { return User::sharedInstance()->isLoggedIn(); }));
    app->driver.settle();
    EXPECT_EQ(opener->calls, 0);
    // Root, opener, login screen and the pushed target: nothing was popped and no second target
    // was opened.
    EXPECT_EQ(app->nav->viewControllers().size(), 4u);
}

TEST_F(LoginScreenTest, RememberAndAutoLoginChoicesAreStoredAndPrefilled) {
    struct Case {
        bool remember, autoLogin;
        bool nameShown, passwordShown, bothUnSelect;
    };
    // Automatic login needs the name, so the second case shows it although remembering is off.
    // Only the last case, with both choices off, leaves the fields empty and sets bothUnSelect.
    const Case cases[] = {{true, true, true, true, false},
                          {false, true, true, true, false},
                          {true, false, true, false, false},
                          {false, false, false, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.remember) + std::to_string(c.autoLogin));
        User::logout();
        auto login = openLogin();
        // The screen opens with the choices stored by the case before, so a tap is made only where
        // they differ from the ones wanted.
        if (login->isRememberUserName() != c.remember) {
            ASSERT_TRUE(app->driver.tap(login->rememberUserName()));
        }
        if (login->isAutoLogin() != c.autoLogin) {
            ASSERT_TRUE(app->driver.tap(login->autoLogin()));
        }
        typeAndLogin(login, account().loginId, account().password);
        ASSERT_TRUE(app->driver.waitUntil([&] { return opener->calls > 0; }));
        app->driver.settle();
        // Set back to 0 here, or the wait in the next case would be satisfied before its login had
        // finished.
        opener->calls = 0;
        EXPECT_EQ(LoginViewController::readDataWithKey("isRememberUserName"), c.remember);
        EXPECT_EQ(LoginViewController::readDataWithKey("isAutoLogin"), c.autoLogin);
        EXPECT_EQ(LoginViewController::readDataWithKey("bothUnSelect"), c.bothUnSelect);

        app->nav->popToRoot(false);
        app->nav->push(opener, false);
        // A new screen, so its fields and images come from the stores and not from the one that
        // was typed into.
        auto again = openLogin();
        EXPECT_EQ(again->textFieldForRow(0)->text(), c.nameShown ? account().loginId : "");
        EXPECT_EQ(again->textFieldForRow(1)->text(), c.passwordShown ? account().password : "");
        EXPECT_EQ(image(again->rememberUserName()), c.remember ? "selected.png" : "unselected.png");
        EXPECT_EQ(image(again->autoLogin()), c.autoLogin ? "selected.png" : "unselected.png");
        app->nav->popToRoot(false);
        app->nav->push(opener, false);
        app->driver.settle();
    }
}

TEST_F(LoginScreenTest, LaunchSignsInSilentlyAndLogoutEndsIt) {
    auto login = openLogin();
    // On first use automatic login is off, so this one tap turns it on.
    ASSERT_TRUE(app->driver.tap(login->autoLogin()));
    typeAndLogin(login, account().loginId, account().password);
    ASSERT_TRUE(app->driver.waitUntil([&] { return opener->calls > 0; }));
    app->driver.settle();

    // The next launch: nothing of the user in memory, the start-up logs in from a worker.
    foundation::Sandbox::simulateRestart();
    // Asserted so that the wait below can only be ended by the start-up login.
    ASSERT_FALSE(User::sharedInstance()->isLoggedIn());
    host.clearRequests();
    auto delegate = std::make_shared<AppDelegate>();
    // The delegate is captured by value, which keeps it alive while the worker runs.
    foundation::Dispatch::globalAsync([delegate] { delegate->autoLogin(); });
    ASSERT_TRUE(app->driver.waitUntil([] { return User::sharedInstance()->isLoggedIn(); }));
    EXPECT_EQ(User::sharedInstance()->userId(), account().userId);
    EXPECT_FALSE(ui::Application::shared().isShowingAlert());
    const hostsim::HostCipher cipher(httptest::testKeys());
    // The requests were cleared after the restart, so the first one is the start-up login; its
    // text shows that the stored name and password were used.
    const auto text = cipher.decryptField(host.requestsTo(LoginEngine::kLoginPath).at(0).field("req"));
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->starts_with("login|" + account().loginId + "|" + account().password + "|0|"));

    // Logout, as the account screen does it.
    User::logout();
    // Logging User out clears the memory only. This second step drops the stored password, while
    // the name stays for the next login screen.
    RememberedLogin::forgetAtLogout();
    // The ids that base parameters add to requests must be empty again, or later requests would
    // still name the customer who left.
    const auto params = BaseEngine::addBaseParams();
    EXPECT_EQ(params.at("userId"), "");
    EXPECT_EQ(params.at("loginId"), "");
    EXPECT_EQ(params.at("usersIdFk"), "");
    EXPECT_EQ(RememberedLogin::password(), "");
    EXPECT_EQ(RememberedLogin::userName(), account().loginId);

    host.clearRequests();
    // The same start-up login as above, which now has no password and so must not send a request.
    delegate->autoLogin();
    app->driver.runUntilIdle();
    EXPECT_TRUE(host.requestsTo(LoginEngine::kLoginPath).empty());
    EXPECT_FALSE(User::sharedInstance()->isLoggedIn());
}

} // namespace

namespace {

TEST_F(LoginScreenTest, ReturnKeysMoveToThePasswordAndLogIn) {
    auto login = openLogin();
    auto& d = app->driver;
    ASSERT_TRUE(d.clearText("手机号/电子邮箱"));
    ASSERT_TRUE(d.type("手机号/电子邮箱", account().loginId));
    // The return key in the name field only moves on to the password; the one in the password
    // field logs in without the button being tapped.
    ASSERT_TRUE(d.pressReturn());
    EXPECT_TRUE(login->textFieldForRow(1)->isFirstResponder());
    ASSERT_TRUE(d.type("登录密码", account().password));
    ASSERT_TRUE(d.pressReturn());
    ASSERT_TRUE(d.waitUntil([&] { return opener->calls > 0; }));
    d.settle();
    EXPECT_EQ(login->userName(), account().loginId);
    EXPECT_EQ(app->nav->topViewController(), target);
}

TEST_F(LoginScreenTest, AReplyForAScreenAlreadyGoneDoesNothing) {
    auto login = openLogin();
    typeAndLogin(login, account().loginId, account().password);
    // Taken off the stack without its back button, so the request is not cancelled.
    app->nav->pop(false);
    // Gives up the test's own reference, so nothing here keeps the screen alive until the reply
    // arrives.
    login.reset();
    // The login itself still counts: User is filled although the screen that asked for it is gone.
    // Only the hand-over and the alerts are left out.
    ASSERT_TRUE(app->driver.waitUntil([] { return User::sharedInstance()->isLoggedIn(); }));
    app->driver.settle();
    EXPECT_EQ(opener->calls, 0);
    EXPECT_EQ(app->nav->topViewController(), opener);
    EXPECT_FALSE(ui::Application::shared().isShowingAlert());
}

} // namespace

namespace {

TEST_F(LoginScreenTest, ForgetPasswordAndRegistrationOpenTheirScreens) {
    auto login = openLogin();
    auto& d = app->driver;
    ASSERT_TRUE(d.tap(login->forgetPwdBtn())) << d.lastError();
    // Checked by class name, so this test does not need the type of that screen.
    EXPECT_EQ(app->nav->topViewController()->className(), "ForgetPwdViewController");
    EXPECT_EQ(app->nav->topViewController()->title(), "忘记密码");
    ASSERT_TRUE(d.back());
    ASSERT_TRUE(d.tap(login->registerBtn()));
    EXPECT_EQ(app->nav->topViewController()->className(), "RegisterViewController");
    ASSERT_TRUE(d.back());

    // Outside simplified Chinese the e-mail registration opens, told where it came from.
    InternationalUtil::setUserlanguage("en");
    ASSERT_TRUE(d.tap(login->registerBtn()));
    auto tw = std::dynamic_pointer_cast<TWRegisterViewController>(app->nav->topViewController());
    ASSERT_TRUE(tw);
    EXPECT_FALSE(tw->flag());
    // The registration gets the login screen it was opened from, and a flag that is false for this
    // way in.
    EXPECT_EQ(tw->controller(), login);
    ASSERT_TRUE(d.back());

    // Nothing opens for a signed-in customer.
    User::initWithDic({{"userId", "U1"}});
    ASSERT_TRUE(d.tap(login->registerBtn()));
    EXPECT_EQ(app->nav->topViewController(), login);
}

} // namespace

namespace {

TEST_F(LoginScreenTest, LeavingForTheForgottenPasswordDuringALoginLeavesTheFormUsable) {
    // The delay keeps the login under way while the checks below run and the screen is left.
    host.route("POST", LoginEngine::kLoginPath, Reply::json({{"result", "0"}}).withDelay(30));
    auto login = openLogin();
    typeAndLogin(login, account().loginId, account().password);
    EXPECT_TRUE(login->isLoading());
    EXPECT_FALSE(login->loginBtn()->isEnabled());
    // The loading indicator swallows taps, so the screen is asked directly.
    login->toForgetPwdViewController();
    app->driver.settle();
    EXPECT_EQ(app->nav->topViewController()->className(), "ForgetPwdViewController");
    ASSERT_TRUE(app->driver.back());
    EXPECT_EQ(app->nav->topViewController(), login);
    // The form is usable straight after going back, with the indicator gone and both buttons
    // enabled.
    EXPECT_FALSE(login->isLoading());
    EXPECT_TRUE(login->loginBtn()->isEnabled());
    EXPECT_TRUE(login->forgetPwdBtn()->isEnabled());
    EXPECT_EQ(WaitHUD::shared()->alpha(), 0);
}

} // namespace
