/*
 * Runs the introduction shown at a first launch, from its first page to the return to the home
 * screen, and checks its effect on the floating button board. HomeHost starts the client with or
 * without the first-launch mark, and the tests then swipe through the pages with the driver. The
 * mark and the board's switch live in the user defaults, which carry over from one client to the
 * next, so their values must be set before the start.
 */
#include <gtest/gtest.h>

#include "classes/shell/CircleViewBoard.h"
#include "classes/shell/home/HomeViewController.h"
#include "classes/shell/home/IntroPagesView.h"
#include "classes/shell/home/NewFunctionViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Screen.h"
#include "tests/classes/shell/home/HomeHost.h"

namespace {

using hometest::HomeHost;
using hometest::Options;

// Null whenever another screen is on top, so the tests also use it to ask whether the introduction
// is showing.
std::shared_ptr<NewFunctionViewController> intro(HomeHost& h) {
    return std::dynamic_pointer_cast<NewFunctionViewController>(h.top());
}

// Swipes left through every page and once more past the last.
void swipeThrough(HomeHost& h) {
    // Held for the whole loop because the last swipe takes the introduction off the stack. The
    // introduction must be at page 0 on entry.
    auto pages = intro(h)->introView()->pages();
    for (int i = 0; i < 5; ++i) {
        // Swipes 0 to 3 lead to pages 1 to 4, and the fifth, made on page 4, leaves. An assertion
        // failing here ends this helper alone, not the test that called it.
        ASSERT_TRUE(intro(h));
        EXPECT_EQ(intro(h)->introView()->pageControl()->currentPage(), i);
        ASSERT_TRUE(h.driver.swipe(pages, ui::SwipeLeft)) << h.driver.lastError();
    }
}

TEST(IntroPages, FirstLaunchShowsFivePagesThenReturnsHome) {
    Options o;
    o.firstLaunch = true;
    HomeHost h(o);
    ASSERT_TRUE(intro(h));
    // The mark is already stored while the first page is showing, so it does not depend on the
    // traveller finishing the pages.
    EXPECT_TRUE(foundation::UserDefaults::standard().boolForKey("firstLauch"));
    EXPECT_TRUE(h.nav().isNavigationBarHidden());
    auto view = intro(h)->introView();
    EXPECT_EQ(view->pageImages(),
              (std::vector<std::string>{"4.0_1.jpg", "4.0_2.jpg", "4.0_3.png", "4.0_4.png", "4.0_5.png"}));
    EXPECT_EQ(view->frame(), ui::Rect(0, 0, 320, 568));
    EXPECT_DOUBLE_EQ(view->alpha(), 1.0);
    EXPECT_TRUE(CircleViewBoard::defaultButtonBoard()->centerWindow()->isHidden());

    // A right swipe goes back a page.
    ASSERT_TRUE(h.driver.swipe(view->pages(), ui::SwipeLeft));
    ASSERT_TRUE(h.driver.swipe(view->pages(), ui::SwipeRight));
    EXPECT_EQ(view->currentPage(), 0);
    // The view holding the pages is itself moved sideways, so its frame, and not a scroll offset,
    // tells which page is in view.
    EXPECT_EQ(view->pages()->frame().minX(), 0);

    // The two swipes above cancel out, which gives the helper the page 0 it starts from.
    swipeThrough(h);
    h.driver.settle();
    EXPECT_EQ(h.top().get(), &h.home());
    EXPECT_TRUE(h.nav().isNavigationBarHidden()); // the home screen hides it again
    // Launch left the board switched off, so it stays hidden after the intro.
    EXPECT_TRUE(CircleViewBoard::defaultButtonBoard()->centerWindow()->isHidden());
}

TEST(IntroPages, FinishingBringsBackASwitchedOnBoard) {
    // Stored before the client starts, so that launch already finds the board switched on.
    foundation::UserDefaults::standard().setObject("CircleViewShow", "CircleViewIsOn");
    Options o;
    o.firstLaunch = true;
    HomeHost h(o);
    ASSERT_TRUE(intro(h));
    // Hidden although it is switched on: the introduction covers for the switch until it is
    // finished.
    EXPECT_TRUE(CircleViewBoard::defaultButtonBoard()->centerWindow()->isHidden());
    swipeThrough(h);
    EXPECT_EQ(h.top().get(), &h.home());
    EXPECT_FALSE(CircleViewBoard::defaultButtonBoard()->centerWindow()->isHidden());
}

// Both cases use the 480-point screen and the same picture set; the earlier system has 20 points
// less for the view, 480 - 20 = 460.
TEST(IntroPages, ShortScreenPicturesAndHeights) {
    struct Case {
        std::string version;
        double height;
    };
    for (const auto& c : {Case{"8.0", 480}, Case{"6.1", 460}}) {
        SCOPED_TRACE(c.version);
        ui::Screen::setHeight(480);
        ui::Device::setSystemVersion(c.version);
        Options o;
        o.firstLaunch = true;
        HomeHost h(o);
        ASSERT_TRUE(intro(h));
        EXPECT_EQ(intro(h)->introView()->pageImages().front(), "3.5_1.png");
        EXPECT_EQ(intro(h)->introView()->frame().height(), c.height);
        ui::Screen::reset();
        ui::Device::reset();
    }
}

TEST(IntroPages, LaterLaunchesShowNoIntro) {
    Options o;
    o.firstLaunch = true;
    { HomeHost first(o); }
    // An empty option leaves the mark as the first client stored it. Setting false would write the
    // mark here and prove nothing about the first launch.
    o.firstLaunch.reset();
    HomeHost second(o);
    // Gives an introduction that is still being brought up the time to appear before the top
    // screen is read.
    second.driver.settle();
    EXPECT_EQ(second.top().get(), &second.home());
}

} // namespace
