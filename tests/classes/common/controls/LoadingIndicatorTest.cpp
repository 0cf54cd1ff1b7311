/*
 * Checks the loading overlay from the static calls down to the views on the screen. A show or hide
 * call only queues work on the main queue; when that work runs, the one shared WaitHUD builds,
 * captions or removes the overlay. A test therefore has to settle the host before it looks at the
 * result. The clock is manual, so a test can also stop while an animation is still under way. The
 * remaining checks cover layout, touches, language, device rotation and a call from another
 * thread.
 */
#include <cmath>
#include <numbers>
#include <thread>

#include <gtest/gtest.h>

#include "classes/common/InternationalUtil.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/common/controls/WaitHUD.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "tests/support/ScreenHost.h"

namespace {

class LoadingIndicatorTest : public ::testing::Test {
protected:
    // An alpha of 1 still counts as shown after a hide has begun, as long as its animation has not
    // ended.
    bool shown() { return WaitHUD::shared()->alpha() == 1; }
    std::string caption() {
        auto label = WaitHUD::shared()->label();
        // A missing label and a hidden one both give the empty string, so callers need no check
        // for null.
        return label && !label->isHidden() ? label->text() : std::string();
    }
    // Runs the queued main-queue work and lets animations end.
    void settle() { host.driver.settle(); }

    foundation::ScopedManualClock clock;
    lanyu::testing::ScreenHost host;
};

TEST_F(LoadingIndicatorTest, OneHideHidesHoweverManyShowsCameBefore) {
    ProgressIndicator::showDialWithView(nullptr);
    // The second show is deliberate: shows are not counted, so the single hide below must be
    // enough to end both.
    ProgressIndicator::showDial(nullptr);
    EXPECT_FALSE(shown()) << "the work waits on the main queue";
    settle();
    ASSERT_TRUE(shown());
    EXPECT_EQ(caption(), "正在加载...");
    auto backing = WaitHUD::shared()->backgroudView();
    ASSERT_TRUE(backing);
    EXPECT_EQ(backing->superview(), host.window);
    // The backing starts below the top 64 points and takes the rest of the screen: 568 - 64 = 504.
    EXPECT_EQ(backing->frame(), ui::Rect(0, 64, 320, 568 - 64));

    ProgressIndicator::hideDial(nullptr);
    settle();
    EXPECT_FALSE(shown());
    EXPECT_FALSE(WaitHUD::shared()->backgroudView());
    // The test still owns the backing view, so it can check that the view was taken out of the
    // window and not just forgotten by the HUD.
    EXPECT_FALSE(backing->superview());

    ProgressIndicator::hideDialWithView(nullptr); // hide while hidden: nothing happens
    settle();
    EXPECT_FALSE(shown());
}

TEST_F(LoadingIndicatorTest, CaptionReplacesTheLoadingTextForOneShowing) {
    ProgressIndicator::showDialWithView(nullptr, std::string("正在支付"));
    settle();
    EXPECT_EQ(caption(), "正在支付");
    auto hud = WaitHUD::shared();
    EXPECT_EQ(hud->hud()->bounds().size, (ui::Size{100, 100}));
    // The centre is given inside the backing view, which starts at 64. The middle of the window,
    // 284, is 220 there.
    EXPECT_EQ(hud->hud()->center(), (ui::Point{160, 568 / 2.0 - 64}));
    EXPECT_EQ(hud->label()->frame(), ui::Rect(0, 66, 100, 20));
    EXPECT_EQ(hud->label()->font(), ui::Font::boldSystem(13));
    EXPECT_EQ(hud->label()->textColor(), ui::Color::white());
    EXPECT_EQ(hud->label()->textAlignment(), ui::TextAlignment::Center);
    EXPECT_EQ(hud->label()->baselineAdjustment(), ui::BaselineAdjustment::AlignCenters);
    // The spinner sits above the middle of the 100-point box to leave room for the label, which
    // starts at 66.
    EXPECT_EQ(hud->spinner()->center(), (ui::Point{50, 36}));
    EXPECT_TRUE(hud->spinner()->isAnimating());

    ProgressIndicator::hideDial(nullptr);
    settle();
    // This overload takes a number instead of a text, so the standard caption must return and the
    // earlier one must not linger.
    ProgressIndicator::showDialWithView(nullptr, 30.0);
    settle();
    EXPECT_EQ(caption(), "正在加载...");
}

TEST_F(LoadingIndicatorTest, TheLoadingTextIsReadAtEachShowing) {
    InternationalUtil::setUserlanguage("en");
    ProgressIndicator::showDial(nullptr);
    settle();
    EXPECT_EQ(caption(), "Loading...");
    InternationalUtil::setUserlanguage("zh-Hans");
    ProgressIndicator::showDial(nullptr); // shown already: only the caption changes
    settle();
    EXPECT_EQ(caption(), "正在加载...");
}

TEST_F(LoadingIndicatorTest, WithoutCaptionTheSpinnerSitsInTheMiddle) {
    // Called directly on the HUD and not through the queue, so no settle is needed before the
    // checks.
    WaitHUD::shared()->hudMake(std::nullopt, std::nullopt, true, false);
    auto hud = WaitHUD::shared();
    EXPECT_TRUE(hud->label()->isHidden());
    EXPECT_EQ(hud->label()->frame(), ui::Rect());
    EXPECT_EQ(hud->spinner()->center(), (ui::Point{50, 50}));
    EXPECT_TRUE(hud->image()->isHidden());
}

TEST_F(LoadingIndicatorTest, BelowTheBarsTouchesAreSwallowedAndTheBarStaysUsable) {
    auto button = std::make_shared<ui::Button>(ui::Rect(20, 300, 100, 40));
    button->setTitle("查询");
    int taps = 0;
    button->addAction(ui::TouchUpInside, [&] { ++taps; });
    // Both buttons join the window before the overlay is shown, so the backing view lies above
    // them and can take their touches.
    host.window->addSubview(button);
    auto barButton = std::make_shared<ui::Button>(ui::Rect(0, 20, 60, 40));
    barButton->setTitle("返回");
    host.window->addSubview(barButton);

    ProgressIndicator::showDialWithView(nullptr);
    settle();
    EXPECT_FALSE(host.driver.tap(button)) << "a tap below 64 points reaches nothing";
    EXPECT_EQ(taps, 0);
    // This button ends at y 60, just above the backing view's top edge at 64.
    EXPECT_TRUE(host.driver.tap(barButton)) << host.driver.lastError();

    ProgressIndicator::hideDial(nullptr);
    settle();
    EXPECT_TRUE(host.driver.tap(button));
    EXPECT_EQ(taps, 1);

    // The full-screen form blocks the bars as well.
    ProgressIndicator::showDialWithWindow(host.window);
    settle();
    EXPECT_EQ(WaitHUD::shared()->backgroudView()->frame(), ui::Rect(0, 0, 320, 568));
    // With the whole window covered there is no 64-point shift, so the centre is simply 568 / 2 =
    // 284.
    EXPECT_EQ(WaitHUD::shared()->hud()->center(), (ui::Point{160, 284}));
    EXPECT_FALSE(host.driver.tap(barButton));
}

TEST_F(LoadingIndicatorTest, AShowDuringTheHideAnimationEndsHidden) {
    ProgressIndicator::showDial(nullptr);
    settle();
    ProgressIndicator::hideDial(nullptr);
    // Runs the queued work without moving the clock, so the hide stays in progress. settle() would
    // have finished it.
    host.driver.runUntilIdle(); // the hide animation has started
    ASSERT_TRUE(shown());
    ProgressIndicator::showDialWithView(nullptr, std::string("再次"));
    host.driver.runUntilIdle();
    EXPECT_EQ(caption(), "再次") << "the caption is updated without a new animation";
    // The end of the hide animation still removes the overlay, although a show came in between. A
    // caller who needs it visible has to show it again afterwards.
    clock.advance(WaitHUD::kAnimationDuration);
    settle();
    EXPECT_FALSE(shown());
    EXPECT_FALSE(WaitHUD::shared()->hud());
}

TEST_F(LoadingIndicatorTest, ShowsFromABackgroundThread) {
    std::thread worker([] { ProgressIndicator::showDialWithView(nullptr); });
    // The join comes back before the main queue runs, so the show call must only queue its work.
    // If it waited for the main thread, the test would hang here.
    worker.join();
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return shown(); }, 60.0));
    EXPECT_EQ(caption(), "正在加载...");
}

TEST_F(LoadingIndicatorTest, TurnsWithTheDevice) {
    ProgressIndicator::showDial(nullptr);
    settle();
    ui::Device::setOrientation(ui::DeviceOrientation::LandscapeLeft);
    EXPECT_NEAR(WaitHUD::shared()->hud()->transform().rotationAngle(), -std::numbers::pi / 2, 1e-9);
    ui::Device::setOrientation(ui::DeviceOrientation::Portrait);
    EXPECT_NEAR(WaitHUD::shared()->hud()->transform().rotationAngle(), 0, 1e-9);
    // The orientation belongs to the whole process, so it is reset to keep it from reaching later
    // tests.
    ui::Device::reset();
}

} // namespace
