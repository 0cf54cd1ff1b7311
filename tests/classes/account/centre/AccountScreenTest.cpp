// The account screen through the UI driver: rows by who is signed in, and logout.
#include <gtest/gtest.h>

#include "classes/account/MyAcountViewController.h"
#include "classes/account/login/RememberedLogin.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "tests/classes/account/centre/AccountScreensFixture.h"

namespace {

class AccountScreenTest : public centretest::AccountScreensFixture {
protected:
    std::shared_ptr<MyAcountViewController> openAccount() {
        auto screen = open(std::make_shared<MyAcountViewController>("MyAcountViewController"));
        account = screen;
        return screen;
    }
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
    RememberedLogin::storeAttempt("13800138000", true, true);
    RememberedLogin::storeAcceptedPassword("lanyu123", true);
    openAccount();
    ASSERT_TRUE(d().tap("退出登录")) << d().lastError();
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

TEST_F(AccountScreenTest, TheLanguageChoosesWhichDocumentTypesAreRead) {
    for (const char* language : {"zh-Hans", "en"}) {
        SCOPED_TRACE(language);
        InternationalUtil::setUserlanguage(language);
        host.clearRequests();
        openAccount();
        std::vector<std::string> kinds;
        for (const auto& r : host.requestsTo(hostsim::PassengerHost::kCardTypePath)) kinds.push_back(r.field("routeAreaFlag"));
        EXPECT_EQ(kinds, std::vector<std::string>{std::string(language) == "en" ? "011" : "100"});
        EXPECT_EQ((std::string(language) == "en" ? account->cardTypeGuoWai() : account->cardTypeGuoNei()).size(),
                  std::string(language) == "en" ? 1u : 2u);
        app->nav->popToRoot(false);
        d().settle();
    }
}

TEST_F(AccountScreenTest, BackReturnsToTheFirstScreenFromAnyDepth) {
    app->nav->push(std::make_shared<MyNavigationViewController>(), false);
    d().settle();
    openAccount();
    ASSERT_TRUE(d().back()) << d().lastError();
    d().settle();
    EXPECT_EQ(app->nav->viewControllers().size(), 1u);
}

} // namespace
