/*
 * Checks an advertising strip on a hosted screen: its layout, its timed paging, the page index a
 * tap delivers and its release together with the screen. The fixture serves the pictures from a
 * local fake host and pushes the screen before a strip is built, because the strip is created
 * against that screen and reports taps to it. Time moves by a manual clock, so paging is stepped
 * through the driver instead of waited for.
 */
#include <gtest/gtest.h>

#include "classes/common/controls/CacheImageView.h"
#include "classes/screens/MyNavigationViewController.h"
#include "classes/ads/BVImageView.h"
#include "classes/ads/BVScrollerView.h"
#include "hostsim/FakeHost.h"
#include "hostsim/sample/Images.h"
#include "platform/foundation/RunLoop.h"
#include "classes/shell/CircleViewBoard.h"
#include "tests/support/ScreenHost.h"

namespace {

// Plays both parts a strip needs, the screen it sits on and the delegate it reports to, and
// records the page indexes in the order they arrive.
class AdScreen : public MyNavigationViewController, public ValueClickDelegate {
public:
    std::string className() const override { return "AdScreen"; }
    void buttonClick(int page) override { clicked.push_back(page); }
    std::vector<int> clicked;
};

class AdStripTest : public ::testing::Test {
protected:
    void SetUp() override {
        imageHost.start();
        hostsim::installImages(imageHost);
        host.nav->push(screen, false);
        host.driver.settle();
    }
    std::shared_ptr<BVScrollerView> makeStrip(int pages) {
        const char* paths[] = {hostsim::kImagesBanner1Path, hostsim::kImagesBanner2Path, hostsim::kImagesBanner3Path};
        std::vector<std::string> urls;
        // Paths repeat from the fourth page on, as i % 3 starts again at 0.
        for (int i = 0; i < pages; ++i) urls.push_back(imageHost.baseUrl() + paths[i % 3]);
        auto strip = BVScrollerView::initWithNameArr(urls, 60, screen);
        strip->setVDelegate(screen);
        return strip;
    }
    // Each entry is read after a full interval has passed, so the first pair is the state after
    // one step and not the starting one.
    std::vector<std::pair<double, int>> stepsOf(BVScrollerView& strip, int steps) {
        std::vector<std::pair<double, int>> seen;
        for (int i = 0; i < steps; ++i) {
            host.driver.advance(BVScrollerView::kPageInterval);
            seen.emplace_back(strip.imageSV()->contentOffset().x, strip.pageControl()->currentPage());
        }
        return seen;
    }

    // Declared first, so the manual clock is in place before the hosts and the screen are built
    // and outlives them on the way out.
    foundation::ScopedManualClock clock;
    hostsim::FakeHost imageHost;
    lanyu::testing::ScreenHost host;
    std::shared_ptr<AdScreen> screen = std::make_shared<AdScreen>();
};

TEST_F(AdStripTest, SlidesInAboveTheContentWithOnePagePerPicture) {
    const double viewHeight = screen->view()->frame().height();
    auto strip = makeStrip(3);
    EXPECT_EQ(strip->frame(), ui::Rect(0, -60, 320, 60));
    EXPECT_EQ(strip->superview(), screen->view());
    // The strip's frame starts at y = -60, above the content. Moving the bounds origin to -60
    // brings it into sight and pushes the content down by its height.
    EXPECT_EQ(screen->view()->bounds(), ui::Rect(0, -60, 320, viewHeight));
    // Three pages of 320 points side by side: 3 * 320 = 960.
    EXPECT_EQ(strip->imageSV()->contentSize(), (ui::Size{960, 60}));
    EXPECT_TRUE(strip->imageSV()->isPagingEnabled());
    EXPECT_TRUE(strip->imageSV()->isDirectionalLockEnabled());
    EXPECT_EQ(strip->pageControl()->numberOfPages(), 3);
    EXPECT_FALSE(strip->pageControl()->isHidden());
    ASSERT_EQ(strip->imageSV()->subviews().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        auto page = ui::viewAs<BVImageView>(strip->imageSV()->subviews()[i]);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->frame(), ui::Rect(i * 320.0, 0, 320, 60));
        EXPECT_EQ(page->tag(), i);
        EXPECT_EQ(page->imageView()->imageName(), "bannerDefault");
    }
    auto first = ui::viewAs<BVImageView>(strip->imageSV()->subviews()[0])->imageView();
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return !first->connection(); }, 10));
    EXPECT_EQ(first->image()->size(), (foundation::Size{64, 24}));
}

TEST_F(AdStripTest, PagesEveryFiveSecondsAndWrapsToTheFirst) {
    auto strip = makeStrip(3);
    // Offsets follow the page width: 320 and 640, then back to 0 after the third page, and on to
    // 320 again.
    EXPECT_EQ(stepsOf(*strip, 4), (std::vector<std::pair<double, int>>{{320, 1}, {640, 2}, {0, 0}, {320, 1}}));
}

TEST_F(AdStripTest, ASinglePictureHasNoDotsAndStaysPut) {
    auto strip = makeStrip(1);
    EXPECT_TRUE(strip->pageControl()->isHidden());
    EXPECT_EQ(stepsOf(*strip, 2), (std::vector<std::pair<double, int>>{{0, 0}, {0, 0}}));
}

TEST_F(AdStripTest, ATapOnAPageReachesTheHostingScreenWithItsIndex) {
    auto strip = makeStrip(3);
    // Offset 320 is the start of page 1, so the tap in the middle of the strip must report 1.
    strip->moveToTargetPosition(320);
    host.driver.settle();
    ASSERT_TRUE(host.driver.tapAt(strip, {160, 30})) << host.driver.lastError();
    EXPECT_EQ(screen->clicked, (std::vector<int>{1}));
}

TEST_F(AdStripTest, TheStripsTimersGoWithItsScreen) {
    // The temporary shared pointer is gone after this line, so from here the strip lives by what
    // the screen and its own timers hold.
    std::weak_ptr<BVScrollerView> strip = makeStrip(3);
    std::weak_ptr<AdScreen> weakScreen = screen;
    host.driver.advance(BVScrollerView::kPageInterval); // a delayed step is pending too
    host.nav->popToRoot(false);
    host.driver.settle();
    CircleViewBoard::defaultButtonBoard()->setNavController(nullptr); // the board keeps the last screen
    // The fixture's own reference goes last; while it is held, the screen could not expire
    // whatever the timers do.
    screen.reset();
    EXPECT_TRUE(weakScreen.expired()) << "the strip's timers must not keep the screen";
    EXPECT_TRUE(strip.expired());
    host.driver.advance(3 * BVScrollerView::kPageInterval); // nothing left to fire on freed views
}

} // namespace
