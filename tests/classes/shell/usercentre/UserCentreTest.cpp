/*
 * Checks what the user drawer shows: its rows, header, loyalty panel, hotline picture and avatar.
 * Rows are read straight from the controller once the host is up, while the signed-in header tests
 * first set the shared User and then open the drawer, since the expected texts depend on the state
 * at that moment. The table tests build a fresh HomeHost for each case. The avatar framing test
 * needs no host and works on raw pixels.
 */
#include <gtest/gtest.h>

#include "classes/account/User.h"
#include "classes/shell/home/HomeViewController.h"
#include "classes/shell/home/RootViewController.h"
#include "classes/shell/home/UserCenterViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "tests/classes/shell/home/HomeHost.h"

namespace {

using hometest::HomeHost;
using hometest::Options;

// at() throws when a row lacks the key, so a missing field fails the test rather than passing as
// empty text.
std::vector<std::string> rowField(const UserCenterViewController& centre, const char* key) {
    std::vector<std::string> out;
    for (const auto& row : centre.tableDataArray()) out.push_back(row.at(key));
    return out;
}

// Call it after the HomeHost is built and before the drawer is opened, as the tests here do. It
// leaves regType and the Sina flag as they are; the loyalty test sets those itself.
void signIn(const std::string& loginId = "13800000000", const std::string& ffpStatus = "") {
    auto user = User::sharedInstance();
    user->setIsLoggedIn(true);
    user->setLoginId(loginId);
    user->setFfpStatus(ffpStatus);
}

// The rows by language and currency: numbers, titles as shown and the hotline picture.
TEST(UserCentre, RowsFollowLanguageAndCurrency) {
    struct Case {
        std::string language, currency;
        std::vector<std::string> numbers;
        std::string secondTitle;
        std::string hotline;
    };
    // Numbers stand in display order. Currency 141 drops "1" from the Simplified list, so the
    // second row moves from the hotel orders to "-2", the account. The other languages here show
    // five rows with the account second.
    const std::vector<Case> cases = {
        {"zh-Hans", "0", {"0", "1", "-2", "2", "3", "4", "6", "5"}, "酒店订单", "callbg"},
        {"zh-Hans", "141", {"0", "-2", "2", "3", "4", "6", "5"}, "我的帐户", "callbg"},
        {"en", "0", {"0", "-2", "3", "4", "5"}, "My Account", "head_left_call_EN"},
        {"ja", "21", {"0", "-2", "3", "4", "5"}, "マイアカウント", "head_left_call_EN"},
        {"zh-Hant", "0", {"0", "-2", "3", "4", "5"}, "我的帳戶", "head_left_call_EN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language + " " + c.currency);
        Options o;
        o.language = c.language;
        o.currency = c.currency;
        HomeHost h(o);
        auto& centre = *h.root->userCenterViewController();
        EXPECT_EQ(rowField(centre, "no"), c.numbers);
        EXPECT_EQ(centre.myTableView()->numberOfRowsInSection(0), static_cast<int>(c.numbers.size()));
        EXPECT_EQ(rowField(centre, "name").at(1), c.secondTitle);
        EXPECT_EQ(centre.callImage()->image()->name(), c.hotline);
    }
}

TEST(UserCentre, HeaderSignedOutOffersLoginAndRegistration) {
    HomeHost h;
    ASSERT_TRUE(h.driver.tap(h.driver.findById("homeUserButton"))) << h.driver.lastError();
    auto& centre = *h.root->userCenterViewController();
    EXPECT_TRUE(h.driver.find("立即登录"));
    EXPECT_TRUE(h.driver.find("快速注册"));
    EXPECT_TRUE(centre.plumeraView()->isHidden());
    EXPECT_TRUE(centre.loginBtn()->isHidden());
    EXPECT_TRUE(centre.headBgImage()->isHidden());
}

// The loyalty line by status and by how the traveller signed in.
TEST(UserCentre, LoyaltyLineByStatusAndLoginKind) {
    struct Case {
        std::string language;
        std::string status;
        int regType;
        bool sina;
        std::string line; // "" when the panel is hidden
        bool applyButton;
        bool member;
    };
    // Status 2 makes a member only in the Simplified case without regType 3 or a Sina login; in
    // the last three cases the panel is hidden and isFFP() is false in spite of that status. An
    // empty status and 3 both offer the application.
    const std::vector<Case> cases = {
        {"zh-Hans", "0", 0, false, "璞罗会员正在审核中", false, false},
        {"zh-Hans", "1", 0, false, "已核对璞罗会员申请信息", false, false},
        {"zh-Hans", "2", 0, false, "璞罗会员", false, true},
        {"zh-Hans", "", 0, false, "立即申请成为璞罗会员", true, false},
        {"zh-Hans", "3", 0, false, "立即申请成为璞罗会员", true, false},
        {"zh-Hans", "2", 3, false, "", false, false},
        {"zh-Hans", "2", 0, true, "", false, false},
        {"en", "2", 0, false, "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language + " status " + c.status);
        Options o;
        o.language = c.language;
        HomeHost h(o);
        signIn("traveller", c.status);
        User::sharedInstance()->setRegType(c.regType);
        User::sharedInstance()->setIsSinaLogin(c.sina);
        h.home().userBtnClick();
        h.driver.settle();
        auto& centre = *h.root->userCenterViewController();
        EXPECT_EQ(centre.plumeraView()->isHidden(), c.line.empty());
        if (!c.line.empty()) {
            EXPECT_EQ(centre.plumeraLab()->text(), c.line);
        }
        // plumeraBtn() may be null, which counts here as no button.
        EXPECT_EQ(centre.plumeraBtn() && !centre.plumeraBtn()->isHidden(), c.applyButton);
        EXPECT_EQ(User::sharedInstance()->isFFP(), c.member);
        EXPECT_EQ(centre.loginBtn()->titleForState(ui::StateNormal).value_or(""), "traveller");
        EXPECT_TRUE(centre.userIDBtn()->isHidden());
        EXPECT_TRUE(centre.explanationBtn()->isHidden());
    }
}

// An empty id leaves userIDBtn visible and the login button hidden, whereas the cases with an id
// above expect that id as the login button's title and userIDBtn hidden.
TEST(UserCentre, SignedInWithoutLoginIdKeepsTheHeaderButtonsAsTheyWere) {
    HomeHost h;
    signIn("");
    h.home().userBtnClick();
    h.driver.settle();
    auto& centre = *h.root->userCenterViewController();
    EXPECT_FALSE(centre.userIDBtn()->isHidden());
    EXPECT_TRUE(centre.loginBtn()->isHidden());
}

TEST(UserCentre, AvatarGetsATransparentMargin) {
    // Two opaque pixels in one row: 2 x 1 x 4 = 8 bytes of 255. A one-pixel border on each side
    // makes the result 4 x 3.
    foundation::Image image(2, 1, std::vector<std::uint8_t>(8, 255), "face");
    const auto framed = UserCenterViewController::subImage(image);
    ASSERT_EQ(framed.width(), 4);
    ASSERT_EQ(framed.height(), 3);
    const auto& px = framed.pixels();
    // The alpha byte is the fourth of its pixel: for (1, 1) that is (1 * 4 + 1) * 4 + 3 = 23, the
    // first source pixel in its new place.
    auto alpha = [&](int x, int y) { return px[static_cast<std::size_t>((y * 4 + x) * 4 + 3)]; };
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(1, 1), 255);
    EXPECT_EQ(alpha(2, 1), 255);
    EXPECT_EQ(alpha(3, 1), 0);
    EXPECT_EQ(alpha(1, 2), 0);
}

// A host-supplied avatar name that leaves the avatar folder is never read: the default head shows.
TEST(UserCentre, AvatarNameOutsideItsFolderShowsTheDefaultHead) {
    HomeHost h;
    signIn();
    User::sharedInstance()->setHeadImgName("../../Documents/x");
    h.home().userBtnClick();
    h.driver.settle();
    auto& centre = *h.root->userCenterViewController();
    EXPECT_EQ(centre.imageBtn()->currentBackgroundImage()->name(), "home_left_head");
    EXPECT_TRUE(centre.headBgImage()->isHidden());
}

} // namespace
