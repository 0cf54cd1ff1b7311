/*
 * Checks the root container, which holds the home stack, the user centre drawer and a cover that
 * closes the drawer. Opening slides the home view and the cover right by the drawer's width while
 * the drawer comes in from the left, and closing puts all three back. The tests drive this through
 * the container's own calls, the home screen's user button, and taps or swipes on the cover, then
 * compare the three frames. The last test replaces the container and checks that the old screens
 * are released.
 */
#include <gtest/gtest.h>

#include "classes/shell/home/HomeViewController.h"
#include "classes/shell/home/RootViewController.h"
#include "classes/shell/home/UserCenterViewController.h"
#include "platform/testing/Driver.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/classes/shell/home/HomeHost.h"

namespace {

// The started client, seen from the root container.
struct RootHost : hometest::HomeHost {
    // Hides HomeHost::home(), which returns the home screen itself. Tests here get a frame from
    // home() and reach the screen through root->homeViewController().
    ui::Rect home() const { return root->homeView()->frame(); }
    ui::Rect drawer() const { return root->userCenterView()->frame(); }
    ui::Rect cover() const { return root->coveredView()->frame(); }
};

// The drawer is 240 wide, so opening moves the home view from 0 to 240 and the drawer from -240 to
// 0. The home view keeps its 320 points of width, of which 80 stay on screen.
const ui::Rect kClosedHome(0, 0, 320, 568);
const ui::Rect kOpenHome(240, 0, 320, 568);
const ui::Rect kClosedDrawer(-240, 0, 240, 568);
const ui::Rect kOpenDrawer(0, 0, 240, 568);

TEST(RootViewController, LoadsHomeStackAndDrawerWithTheCoverOnTop) {
    RootHost host;
    auto& root = *host.root;
    ASSERT_TRUE(root.homeViewController());
    EXPECT_EQ(root.navController()->viewControllers().front(), root.homeViewController());
    EXPECT_EQ(root.homeViewController()->title(), "");
    EXPECT_EQ(root.homeViewController()->rootViewController().get(), &root);
    EXPECT_EQ(root.homeViewController()->userCenterViewController(), root.userCenterViewController());
    EXPECT_EQ(root.userCenterViewController()->rootViewController().get(), &root);
    EXPECT_EQ(root.userCenterViewController()->homeViewController(), root.homeViewController());

    EXPECT_EQ(host.home(), kClosedHome);
    // While closed, the cover lies exactly over the home view and is merely hidden; only its
    // visibility keeps it from taking the touches.
    EXPECT_EQ(host.cover(), kClosedHome);
    EXPECT_EQ(host.drawer(), kClosedDrawer);
    EXPECT_TRUE(root.coveredView()->isHidden());
    EXPECT_EQ(root.coveredView()->backgroundColor(), ui::Color::black().withAlpha(0.2));
    auto& subs = root.view()->subviews();
    ASSERT_EQ(subs.size(), 3u);
    // Subviews are ordered from back to front, so the cover comes last and receives the touches
    // over an open home view.
    EXPECT_EQ(subs[0], root.homeView());
    EXPECT_EQ(subs[1], root.userCenterView());
    EXPECT_EQ(subs[2], root.coveredView());
}

TEST(RootViewController, OpensAndClosesWithTheSlideAndClosingTwiceChangesNothing) {
    RootHost host;
    auto& root = *host.root;
    root.showUserCenterWithAnimated(true);
    // The cover shows as soon as the opening starts, not when the slide ends, so a touch during
    // the slide already reaches it.
    EXPECT_FALSE(root.coveredView()->isHidden());
    // Read before settling, because no animation is left to ask about afterwards.
    EXPECT_DOUBLE_EQ(ui::Animation::runningDuration(*root.homeView(), ui::Animation::Property::Frame), 0.3);
    host.driver.settle();
    EXPECT_EQ(host.home(), kOpenHome);
    EXPECT_EQ(host.cover(), kOpenHome);
    EXPECT_EQ(host.drawer(), kOpenDrawer);

    // The second pass closes a drawer that is already closed and must find the same frames, not
    // ones shifted by another 240.
    for (int i = 0; i < 2; ++i) {
        root.closeUserCenterWithAnimated(false);
        EXPECT_TRUE(root.coveredView()->isHidden());
        EXPECT_EQ(host.home(), kClosedHome);
        EXPECT_EQ(host.cover(), kClosedHome);
        EXPECT_EQ(host.drawer(), kClosedDrawer);
    }
}

TEST(RootViewController, TapOrLeftSwipeOnTheCoverClosesTheDrawer) {
    for (bool swipe : {false, true}) {
        SCOPED_TRACE(swipe ? "swipe" : "tap");
        // A new client for each gesture, so the second one does not start from what the first left
        // behind.
        RootHost host;
        auto& root = *host.root;
        root.homeViewController()->userBtnClick();
        host.driver.settle();
        ASSERT_TRUE(root.isUserCenterOpen());
        // The ASSERT macros are written to stand as a single statement, so the else belongs to
        // this if even without braces.
        if (swipe)
            ASSERT_TRUE(host.driver.swipe(root.coveredView(), ui::SwipeLeft));
        else
            ASSERT_TRUE(host.driver.tap(root.coveredView()));
        EXPECT_FALSE(root.isUserCenterOpen());
        EXPECT_EQ(host.home(), kClosedHome);
        EXPECT_EQ(host.drawer(), kClosedDrawer);
    }
}

// The drawer must be closable before it has finished opening.
TEST(RootViewController, TapDuringTheOpeningAnimationCloses) {
    RootHost host;
    // Keeps the driver from running the opening to its end before the tap lands.
    host.driver.setAutoSettle(false);
    host.root->showUserCenterWithAnimated(true);
    // Guards the premise: without a running animation the test would repeat the plain tap test.
    ASSERT_GT(ui::Animation::activeCount(), 0);
    ASSERT_TRUE(host.driver.tap(host.root->coveredView()));
    EXPECT_FALSE(host.root->isUserCenterOpen());
    // The closed frame is expected right after the tap, with no settling in between.
    EXPECT_EQ(host.home(), kClosedHome);
}

// The container is 20 points shorter on the earlier system, 568 - 20 = 548, while the horizontal
// positions are the same as on later ones.
TEST(RootViewController, FramesAreShorterBeforeSystemSeven) {
    ui::Device::setSystemVersion("6.1");
    RootHost host;
    host.root->showUserCenterWithAnimated(false);
    EXPECT_EQ(host.home(), ui::Rect(240, 0, 320, 548));
    EXPECT_EQ(host.drawer(), ui::Rect(0, 0, 240, 548));
    ui::Device::reset();
}

// The URL is built from the number on the button with its dashes removed. The cancel button must
// open nothing.
TEST(RootViewController, HotlineSheetDialsOnlyFromItsCallButton) {
    struct Case {
        std::string button;
        std::vector<std::string> dialled;
    };
    for (const auto& c : {Case{"取消", {}}, Case{"拨打电话：400-000-0000", {"tel://4000000000"}}}) {
        SCOPED_TRACE(c.button);
        RootHost host;
        host.root->homeViewController()->userBtnClick();
        host.driver.settle();
        ASSERT_TRUE(host.driver.tap(host.root->userCenterViewController()->phoneBtn())) << host.driver.lastError();
        // The sheet is reached through the application's visible alert, and the cast makes sure it
        // is an action sheet and not a plain alert.
        auto sheet = std::dynamic_pointer_cast<ui::ActionSheet>(ui::Application::shared().visibleAlert());
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->title(), "24小时服务热线");
        ASSERT_TRUE(host.driver.tapAlertButton(c.button));
        // Compares the whole list of opened URLs, so a second dial or an unrelated URL fails too.
        EXPECT_EQ(ui::Application::shared().openedURLs(), c.dialled);
    }
}

} // namespace

namespace {

// A root container replaced in the window (after an outside login) takes its home screen, the
// drawer and the carousel's timer with it.
TEST(RootViewController, ReplacedContainerLetsGoOfItsScreens) {
    RootHost host;
    // Weak pointers watch the old screens without keeping them alive; a shared one here would make
    // the test fail by itself.
    std::weak_ptr<HomeViewController> oldHome = host.root->homeViewController();
    std::weak_ptr<UserCenterViewController> oldDrawer = host.root->userCenterViewController();
    auto fresh = std::make_shared<RootViewController>("RootViewController");
    host.window->setRootViewController(fresh);
    // The fixture holds the old container as well as the window did, so both references must be
    // replaced before it can go.
    host.root = fresh;
    host.driver.settle();
    // Passes a full carousel interval, so a timer that still belonged to the old home screen would
    // come due before the check.
    host.driver.advance(HomeViewController::kCarouselInterval);
    EXPECT_TRUE(oldHome.expired());
    EXPECT_TRUE(oldDrawer.expired());
    EXPECT_NE(fresh->homeViewController(), nullptr);
}

} // namespace
