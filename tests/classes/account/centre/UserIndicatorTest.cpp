// The account screens' own overlay and closable banner.
#include <gtest/gtest.h>

#include "classes/account/indicator/UserIndicator.h"
#include "classes/common/CacheUtil.h"
#include "platform/ui/Application.h"
#include "tests/classes/account/centre/AccountScreensFixture.h"
#include "tests/support/SharedState.h"

namespace {

// Checks the overlay that UserIndicator lays over the key window or a given view, and the closable
// banner it builds for a content view. The indicator is shared, so SetUp and TearDown drop it
// around a test and an overlay left by one test cannot show up in the next. The tests pair a show
// with the hide of the same kind, and they reach the spinner, the caption and the banner's inner
// views by tag.
class UserIndicatorTest : public centretest::AccountScreensFixture {
protected:
    void SetUp() override {
        AccountScreensFixture::SetUp();
        lanyu::testing::dropShared<UserIndicator>();
    }
    // Undoes SetUp in reverse order, so the shared indicator goes while the fixture's screens are
    // still there.
    void TearDown() override {
        lanyu::testing::dropShared<UserIndicator>();
        AccountScreensFixture::TearDown();
    }
};

TEST_F(UserIndicatorTest, TheOverlayDimsTheKeyWindowAndGivesItBack) {
    auto window = ui::Application::shared().keyWindow();
    ASSERT_TRUE(window);
    UserIndicator::showDial(nullptr);
    auto overlay = UserIndicator::loadingView();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->superview(), window);
    EXPECT_DOUBLE_EQ(overlay->alpha(), 0.6);
    EXPECT_FALSE(window->isUserInteractionEnabled());
    EXPECT_TRUE(ui::Application::shared().isNetworkActivityIndicatorVisible());
    // Half of 320 is 160, less 30 gives x = 130; half of 568 is 284, less 40 gives y = 244.
    EXPECT_EQ(overlay->viewWithTag(1)->frame(), ui::Rect(130, 244, 37, 37)) << "320 x 568 halves";

    UserIndicator::hideDial(nullptr);
    EXPECT_EQ(overlay->superview(), nullptr);
    EXPECT_TRUE(window->isUserInteractionEnabled());
    EXPECT_FALSE(ui::Application::shared().isNetworkActivityIndicatorVisible());
    UserIndicator::showDialWithView(top()->view());
    EXPECT_EQ(UserIndicator::loadingView(), overlay) << "one overlay for every call";
    EXPECT_EQ(overlay->superview(), top()->view());
    UserIndicator::hideDialWithView(top()->view());
}

// The spinner and caption sit on whole-number halves of the view they cover.
TEST_F(UserIndicatorTest, TheSpinnerAndCaptionSitOnWholeHalves) {
    struct Case {
        ui::Rect view;
        ui::Rect spinner, caption;
    };
    // The second and third views have odd or fractional sizes: 300.5 halves to 150 and 411.7 to
    // 205, so the spinner is at (150 - 30, 205 - 40) and the caption at (150 - 40, 205).
    for (const auto& c : std::vector<Case>{
             {{0, 0, 320, 480}, {130, 200, 37, 37}, {120, 240, 150, 20}},
             {{0, 0, 321, 481}, {130, 200, 37, 37}, {120, 240, 150, 20}},
             {{0, 0, 300.5, 411.7}, {120, 165, 37, 37}, {110, 205, 150, 20}},
         }) {
        SCOPED_TRACE(c.view.width());
        auto view = std::make_shared<ui::View>(c.view);
        UserIndicator::showDialWithView(view);
        auto overlay = UserIndicator::loadingView();
        EXPECT_EQ(overlay->viewWithTag(1)->frame(), c.spinner);
        EXPECT_EQ(overlay->viewWithTag(2)->frame(), c.caption);
        UserIndicator::hideDialWithView(view);
    }
}

TEST_F(UserIndicatorTest, AClosedBannerStaysClosedAfterARestart) {
    auto content = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 400));
    auto banner = UserIndicator::createAdImageView(content, false, 40, foundation::Image::named("banner"));
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->tag(), 40);
    // The content gives up 50 points at its top: y goes from 0 to 50 and the height from 400 to
    // 350.
    EXPECT_EQ(content->frame(), ui::Rect(0, 50, 320, 350));
    ASSERT_TRUE(banner->viewWithTag(41));
    EXPECT_TRUE(banner->viewWithTag(41)->viewWithTag(42));
    EXPECT_DOUBLE_EQ(banner->viewWithTag(41)->alpha(), 1.0);

    UserIndicator::gotoAdUrlView(banner, 40);
    EXPECT_FALSE(banner->viewWithTag(41));
    EXPECT_EQ(banner->frame(), ui::Rect(0, -50, 320, 450));

    CacheUtil::loadData(); // a new launch reads the kept values again
    // The content view is new but the tag is again 40, so the null result can only come from the
    // closing kept under that tag.
    EXPECT_EQ(UserIndicator::createAdImageView(std::make_shared<ui::View>(ui::Rect(0, 0, 320, 400)), false, 40,
                                               foundation::Image::named("banner")),
              nullptr);
    EXPECT_TRUE(UserIndicator::createAdImageView(std::make_shared<ui::View>(ui::Rect(0, 0, 320, 400)), false, 50,
                                                 foundation::Image::named("banner")))
        << "another banner is not affected";
}

} // namespace
