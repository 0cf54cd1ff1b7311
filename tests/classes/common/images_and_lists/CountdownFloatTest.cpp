/*
 * Drives a countdown button and a floating view controller, with a manual clock wherever time
 * matters, so no test waits in real time. The countdown tests move the clock, run the main run
 * loop until idle, then read the label text, the remaining seconds or the hidden flag. The
 * floating view tests set an alpha, a band or a frame first, then read the view or, once shown,
 * its window.
 */
#include <gtest/gtest.h>

#include "classes/common/controls/CDButton.h"
#include "classes/common/controls/FloatViewController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "tests/support/ScreenHost.h"

namespace {

class CDButtonTest : public ::testing::Test {
protected:
    std::string shown() const { return button->textLab()->text(); }
    // Advancing the clock only makes timers due; they fire when the run loop runs. So tick(0)
    // still fires a timer that is due at once.
    void tick(double seconds) {
        clock.advance(seconds);
        foundation::RunLoop::main().runUntilIdle();
    }

    // Declared before the button, so the manual clock is in place when the button is made and is
    // destroyed after it.
    foundation::ScopedManualClock clock;
    std::shared_ptr<CDButton> button = CDButton::initWithCheckingTime(120, 1);
};

TEST_F(CDButtonTest, CountsDownFromTheFirstTickAndHidesWhenTimeIsUp) {
    EXPECT_EQ(button->frame(), ui::Rect(0, 0, 80, 30));
    EXPECT_EQ(button->timeImg()->imageName(), "Order_Clock.png");
    EXPECT_EQ(button->textLab()->font(), ui::Font::named("HelveticaNeue-Thin", 20));
    tick(5);
    EXPECT_EQ(shown(), "") << "paused until started";

    button->start();
    // Starting makes the first tick due at once: 120 - 1 = 119 seconds, shown as 01:59 with no
    // time passed.
    tick(0);
    EXPECT_EQ(shown(), "01:59");
    tick(1);
    EXPECT_EQ(shown(), "01:58");
    tick(118);
    EXPECT_EQ(shown(), "00:00");
    EXPECT_FALSE(button->isHidden());
    // Zero stays visible for one interval; the next tick hides the button and leaves the text
    // alone.
    tick(1);
    EXPECT_TRUE(button->isHidden());
    EXPECT_EQ(shown(), "00:00");
}

TEST_F(CDButtonTest, StopKeepsTheTimeAndStartTakesOneIntervalAtOnce) {
    button->start();
    tick(0);
    tick(2);
    EXPECT_EQ(shown(), "01:57");
    button->stop();
    tick(30);
    EXPECT_EQ(button->checkingTime(), 117);
    // The 30 stopped seconds cost nothing, but restarting takes one interval at once: 117 - 1 =
    // 116, or 01:56.
    button->start();
    tick(0);
    EXPECT_EQ(shown(), "01:56");
}

TEST_F(CDButtonTest, AnIntervalLongerThanTheTimeLeftHidesAtTheFirstTick) {
    auto b = CDButton::initWithCheckingTime(5, 10);
    b->start();
    tick(0);
    EXPECT_TRUE(b->isHidden());
}

TEST_F(CDButtonTest, FormatsMinutesAndHours) {
    struct Case {
        int seconds;
        const char* text;
    };
    // The hours field appears from 3600 seconds on and may outgrow two digits: 360000 / 3600 =
    // 100.
    for (const Case& c : {Case{0, "00:00"}, Case{59, "00:59"}, Case{3599, "59:59"}, Case{3600, "01:00:00"},
                          Case{3661, "01:01:01"}, Case{360000, "100:00:00"}}) {
        EXPECT_EQ(button->intToSting(c.seconds), c.text);
        EXPECT_EQ(button->showStr(), c.text);
    }
}

TEST(CDButtonLifetimeTest, ATimerOutlivingItsButtonDoesNothing) {
    foundation::ScopedManualClock clock;
    auto b = CDButton::initWithCheckingTime(60, 1);
    b->start();
    // This reference keeps the timer object alive after the button goes, so the check shows that
    // it was invalidated and not merely released.
    auto timer = b->checkTimer();
    b.reset();
    EXPECT_FALSE(timer->isValid());
    clock.advance(3);
    foundation::RunLoop::main().runUntilIdle();
}

TEST(FloatViewControllerTest, AlphaRules) {
    struct Case {
        double alpha;
        bool withBand;
        double expected;
    };
    // Without a band, 1 and 1.5 both become 0.5 while 0.8 is kept; with a band the given alpha
    // stands, even 1.
    for (const Case& c : {Case{1, false, 0.5}, Case{0.8, false, 0.8}, Case{1.5, false, 0.5}, Case{1, true, 1},
                          Case{0.3, true, 0.3}}) {
        auto f = std::make_shared<FloatViewController>();
        if (c.withBand) f->setHeight(50, ui::Color::red(), c.alpha);
        else f->setAlpha(c.alpha);
        EXPECT_EQ(f->view()->alpha(), c.expected) << c.alpha << (c.withBand ? " with the band" : "");
    }
}

TEST(FloatViewControllerTest, ShowsABandAtAlertLevelAsTheKeyWindow) {
    foundation::ScopedManualClock clock;
    lanyu::testing::ScreenHost host;
    auto f = std::make_shared<FloatViewController>();
    f->setHeight(50, ui::Color::blue(), 1);
    auto label = std::make_shared<ui::Label>(ui::Rect(10, 10, 100, 20));
    f->addView(label);
    f->showFloatView();
    auto w = f->floatWindow();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->frame(), ui::Rect(0, ui::Screen::bounds().height() - 50, 320, 50));
    EXPECT_EQ(w->windowLevel(), ui::Window::kLevelAlert);
    EXPECT_EQ(w->backgroundColor(), ui::Color::clear());
    EXPECT_TRUE(w->isKeyWindow());
    EXPECT_EQ(ui::Application::shared().keyWindow(), w);
    EXPECT_EQ(f->view()->superview(), w);
    EXPECT_EQ(label->superview(), f->view());
    EXPECT_EQ(f->view()->backgroundColor(), ui::Color::blue());

    auto plain = std::make_shared<FloatViewController>();
    plain->view()->setFrame({5, 6, 70, 80});
    plain->showFloatView();
    EXPECT_EQ(plain->floatWindow()->frame(), ui::Rect(5, 6, 70, 80)) << "without a height: the view's frame";
    // Holding the first window keeps its address from being reused, so the comparison below can't
    // fail by chance.
    auto first = plain->floatWindow();
    plain->showFloatView();
    EXPECT_NE(plain->floatWindow(), first) << "a new window replaces the earlier one";
}

} // namespace
