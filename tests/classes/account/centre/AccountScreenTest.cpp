// The account screen through the UI driver: rows by who is signed in, and logout.
#include <gtest/gtest.h>

#include "classes/account/LoginViewController.h"
#include "classes/account/MyAcountViewController.h"
#include "classes/account/login/LoginEngine.h"
#include "classes/account/login/RememberedLogin.h"
#include "classes/shell/AppDelegate.h"
#include "tests/classes/account/RefusedStores.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "tests/classes/account/centre/AccountScreensFixture.h"

namespace {

// Drives the account screen through a navigation stack and a fake host, checking rows, logout,
// document types and the way back. openAccount() pushes a fresh screen and keeps it in `account`,
// which rowTitle() reads, so it has to run first. The signed-in user, remembered login and
// language live in shared state that the screen picks up, so each test sets them before opening.
// Loops over cases pop to the root at the end, giving the next case a new screen.
class AccountScreenTest : public centretest::AccountScreensFixture {
protected:
    std::shared_ptr<MyAcountViewController> openAccount() {
        auto screen = open(std::make_shared<MyAcountViewController>("MyAcountViewController"));
        account = screen;
        return screen;
    }
    // Looks in section 1 and takes the first label in the cell, so "" stands both for a row with
    // no label and for one whose label is blank.
    std::string rowTitle(int row) {
        auto cell = account->myTableView()->cellForRow({1, row});
        for (const auto& v : cell->contentView()->subviews())
            if (auto l = std::dynamic_pointer_cast<ui::Label>(v)) return l->text();
        return {};
    }
    std::shared_ptr<MyAcountViewController> account;
};

TEST_F(AccountScreenTest, RowsFollowWhoIsSignedIn) {
    struct Case {
        const char* name;
        bool member, outside;
        std::vector<std::string> rows;
        std::vector<std::string> opens;
    } cases[] = {
        {"member", true, false, {"常旅客管理", "修改登录密码", ""}, {"PassengerViewController", "ChangePwdViewController", ""}},
        {"non-member", false, false, {"常旅客管理", "修改个人信息", "修改登录密码"},
         {"PassengerViewController", "ChangPersonalInformationViewController", "ChangePwdViewController"}},
        {"outside login", false, true, {"常旅客管理", "", ""}, {"PassengerViewController", "", ""}},
    };
    // Both flags are written in each pass because the user is shared: without that, the member
    // flag of the first case would still hold in the second.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        User::sharedInstance()->setIsFFP(c.member);
        User::sharedInstance()->setIsSinaLogin(c.outside);
        openAccount();
        EXPECT_EQ(account->title(), "我的帐户");
        EXPECT_TRUE(account->headPortraitView()->isHidden()) << "the picker is ready but closed";
        EXPECT_TRUE(account->plumeraView()->isHidden());
        for (int row = 0; row < 3; ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(rowTitle(row), c.rows[static_cast<std::size_t>(row)]);
            ASSERT_TRUE(d().selectRow(account->myTableView(), 1, row)) << d().lastError();
            d().settle();
            // An empty name means that selecting the row must leave the account screen on top.
            // Going back is then skipped, as it would close the account screen itself and the next
            // row would have no screen to act on.
            const std::string opened = c.opens[static_cast<std::size_t>(row)];
            EXPECT_EQ(top()->className(), opened.empty() ? "MyAcountViewController" : opened);
            if (!opened.empty()) {
                ASSERT_TRUE(d().back()) << d().lastError();
                d().settle();
                idle();
            }
        }
        app->nav->popToRoot(false);
        d().settle();
    }
}

TEST_F(AccountScreenTest, LogoutAsksFirstThenForgetsTheAutomaticLogin) {
    // Gives the logout something to forget: a name, a password and the automatic login flag, all
    // stored before the screen opens.
    RememberedLogin::storeAttempt("13800138000", true, true);
    RememberedLogin::storeAcceptedPassword("lanyu123", true);
    openAccount();
    ASSERT_TRUE(d().tap("退出登录")) << d().lastError();
    // Answering with the other button closes the question and leaves the session and the screen as
    // they were, which is why logout has to be tapped again below.
    EXPECT_EQ(takeAlert("点错了"), "是否确定退出登录");
    EXPECT_TRUE(User::sharedInstance()->isLoggedIn());
    EXPECT_EQ(top(), account);

    ASSERT_TRUE(d().tap("退出登录")) << d().lastError();
    EXPECT_EQ(takeAlert("确定"), "是否确定退出登录");
    EXPECT_FALSE(User::sharedInstance()->isLoggedIn());
    EXPECT_FALSE(foundation::UserDefaults::standard().boolForKey(RememberedLogin::kIsAutoLogin));
    EXPECT_EQ(RememberedLogin::password(), "");
    EXPECT_EQ(RememberedLogin::userName(), "13800138000") << "the remembered name stays";
    EXPECT_EQ(app->nav->viewControllers().size(), 1u) << "back to the home screen";
}

// A logout ends the session whatever the disk takes. One that the disk cannot keep (neither the
// flag nor the password could be written, nor the name dropped) is said; either way this run's
// login screen fills in no password and no automatic login is sent, and the next start signs in
// only when it was said that it may.
TEST_F(AccountScreenTest, ALogoutTheDiskCannotKeepIsSaidAndSendsNoPasswordThisRun) {
    struct Case {
        const char* what;
        accounttest::Refusing refusing;
        bool said;
    };
    const Case cases[] = {
        {"the preferences refuse", {.preferences = true}, false},
        {"the key store refuses", {.keyStore = true}, false},
        {"the preferences and the key store refuse", {.preferences = true, .keyStore = true}, false},
        {"the disk is full", {.wholeDisk = true}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Stored and signed in again in each pass, since the logout of the previous case ended the
        // session and cleared what it could.
        RememberedLogin::storeAttempt("13800138000", true, true);
        RememberedLogin::storeAcceptedPassword("lanyu123", true);
        signIn();
        openAccount();
        // Taken after the login is stored and the screen is open, so the refusal meets the
        // logout's writes and not the preparation.
        accounttest::RefusedStores refused(c.refusing);
        ASSERT_TRUE(refused.held());
        ASSERT_TRUE(d().tap("退出登录")) << d().lastError();
        EXPECT_EQ(takeAlert("确定"), "是否确定退出登录");
        // Reads what is visible now, without waiting; takeAlert() has already settled the screen
        // after the confirmation.
        EXPECT_EQ(alertMessage(), c.said ? "已退出登录，但未能保存，下次启动时可能会自动登录，请检查存储空间" : "");
        if (c.said) takeAlert();
        EXPECT_FALSE(User::sharedInstance()->isLoggedIn());
        EXPECT_EQ(app->nav->viewControllers().size(), 1u);

        auto login = open(std::make_shared<LoginViewController>());
        EXPECT_EQ(login->textFieldForRow(1)->text(), "");
        EXPECT_EQ(login->autoLogin()->currentImage()->name(), "unselected.png");
        // Emptied so that the check below counts just what this automatic login sends.
        host.clearRequests();
        std::make_shared<AppDelegate>()->autoLogin();
        idle();
        EXPECT_TRUE(host.requestsTo(LoginEngine::kLoginPath).empty());

        // The stores accept writes again before the simulated restart, so the next start depends
        // on what the logout managed to leave behind, not on a store still refusing.
        refused.release();
        app->nav->popToRoot(false);
        foundation::Sandbox::simulateRestart();
        std::make_shared<AppDelegate>()->autoLogin();
        idle();
        // With the full disk the stored login survives and is sent once, as the alert warned. In
        // the other cases one refused store, or two, is not enough to bring it back.
        EXPECT_EQ(host.requestsTo(LoginEngine::kLoginPath).size(), c.said ? 1u : 0u);
        if (!c.said) {
            EXPECT_EQ(open(std::make_shared<LoginViewController>())->textFieldForRow(1)->text(), "");
        }
        app->nav->popToRoot(false);
        d().settle();
    }
}

TEST_F(AccountScreenTest, TheLanguageChoosesWhichDocumentTypesAreRead) {
    for (const char* language : {"zh-Hans", "en"}) {
        SCOPED_TRACE(language);
        InternationalUtil::setUserlanguage(language);
        host.clearRequests();
        openAccount();
        std::vector<std::string> kinds;
        // Collects the area flag of each document type request. Comparing the whole list also
        // proves that opening the screen asks once: "100" for Chinese, "011" for English.
        for (const auto& r : host.requestsTo(hostsim::PassengerHost::kCardTypePath)) kinds.push_back(r.field("routeAreaFlag"));
        EXPECT_EQ(kinds, std::vector<std::string>{std::string(language) == "en" ? "011" : "100"});
        // The fixture's host holds two types under "100" and one under "011", so the sizes show
        // that the answer landed in the list belonging to the language.
        EXPECT_EQ((std::string(language) == "en" ? account->cardTypeGuoWai() : account->cardTypeGuoNei()).size(),
                  std::string(language) == "en" ? 1u : 2u);
        app->nav->popToRoot(false);
        d().settle();
    }
}

TEST_F(AccountScreenTest, BackReturnsToTheFirstScreenFromAnyDepth) {
    // Puts a screen between the first one and the account screen. The stack is then three deep,
    // and a back that popped a single screen would leave two instead of one.
    app->nav->push(std::make_shared<MyNavigationViewController>(), false);
    d().settle();
    openAccount();
    ASSERT_TRUE(d().back()) << d().lastError();
    d().settle();
    EXPECT_EQ(app->nav->viewControllers().size(), 1u);
}

} // namespace
