/*
 * Checks how animated values move between their start and end, and when completions and delegates
 * hear of it. Each test installs a manual clock and advances it by hand, so nothing waits in real
 * time and the in-between values can be worked out exactly. A view's own properties hold the end
 * state at once, while the presentation values follow the clock.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Animation.h"
#include "platform/ui/AnimationGroup.h"
#include "platform/ui/KeyframeAnimation.h"
#include "platform/ui/View.h"

using namespace ui;

namespace {

TEST(AnimationTest, EndStateAtOnceInBetweenOnTheClockCompletionOnce) {
    foundation::ScopedManualClock clock;
    auto v = std::make_shared<View>(Rect(0, 0, 100, 100));
    std::vector<std::string> log;
    Animation::animate(
        0.3, 0, AnimationOptions{AnimationCurve::Linear},
        [&] {
            v->setFrame({100, 0, 100, 100});
            v->setAlpha(0.0);
        },
        [&](bool finished) { log.push_back(finished ? "first finished" : "first stopped"); });
    EXPECT_EQ(v->frame().x(), 100);
    EXPECT_EQ(v->presentationFrame().x(), 0);
    clock.advance(0.15);
    // Half of the 0.3 seconds has passed on a linear curve, so x is halfway from 0 to 100 and
    // alpha halfway from 1 to 0.
    EXPECT_NEAR(v->presentationFrame().x(), 50, 1e-6);
    EXPECT_NEAR(v->presentationAlpha(), 0.5, 1e-6);
    EXPECT_TRUE(log.empty());
    clock.advance(0.15);
    EXPECT_EQ(log, std::vector<std::string>{"first finished"});
    EXPECT_EQ(v->presentationFrame().x(), 100);
    // Time well past the end must not run the completion again.
    clock.advance(1.0);
    EXPECT_EQ(log.size(), 1u);
}

TEST(AnimationTest, LaterAnimationOfTheSamePropertyTakesOverFromTheCurrentState) {
    foundation::ScopedManualClock clock;
    auto v = std::make_shared<View>(Rect(0, 0, 100, 100));
    std::vector<std::string> log;
    Animation::animate(
        0.4, 0, AnimationOptions{AnimationCurve::Linear}, [&] { v->setFrame({200, 0, 100, 100}); },
        [&](bool f) { log.push_back(std::string("a:") + (f ? "1" : "0")); });
    clock.advance(0.2); // halfway: x 100 on screen
    AnimationOptions o{AnimationCurve::Linear};
    // The view's own frame already says 200, so the start has to come from the screen, where x is
    // 100.
    o.beginFromCurrentState = true;
    Animation::animate(
        0.2, 0, o, [&] { v->setFrame({0, 0, 100, 100}); }, [&](bool f) { log.push_back(std::string("b:") + (f ? "1" : "0")); });
    EXPECT_NEAR(v->presentationFrame().x(), 100, 1e-6);
    // The clock has not moved since the takeover; turning the run loop is enough for the replaced
    // animation to report itself unfinished.
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(log, std::vector<std::string>{"a:0"});
    clock.advance(0.1);
    // Half of 0.2 seconds on the way from 100 back to 0.
    EXPECT_NEAR(v->presentationFrame().x(), 50, 1e-6);
    clock.advance(0.1);
    // The first animation's original 0.4 seconds end at this moment too, yet it adds no second
    // entry.
    EXPECT_EQ(log, (std::vector<std::string>{"a:0", "b:1"}));
    // A block that changes nothing completes on the next turn, finished.
    Animation::animate(0.3, [] {}, [&](bool f) { log.push_back(f ? "c:1" : "c:0"); });
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(log.back(), "c:1");
    // The begin/commit form reports its stop with the name.
    Animation::beginAnimations("slide");
    Animation::setAnimationDuration(0.3);
    Animation::setAnimationDidStop([&](const std::string& name, bool f) { log.push_back(name + (f ? ":1" : ":0")); });
    // The centre was at 50, 50, so this is a real change and the stop has to wait for the full 0.3
    // seconds.
    v->setCenter({10, 10});
    Animation::commitAnimations();
    clock.advance(0.3);
    EXPECT_EQ(log.back(), "slide:1");
}

TEST(AnimationTest, KeyframeAlongAPathTellsItsDelegateStartAndStop) {
    foundation::ScopedManualClock clock;
    struct Delegate : AnimationDelegate {
        std::vector<std::string> log;
        void animationDidStart(LayerAnimation&) override { log.push_back("start"); }
        void animationDidStop(LayerAnimation&, bool finished) override { log.push_back(finished ? "stop" : "removed"); }
    };
    auto delegate = std::make_shared<Delegate>();
    auto v = std::make_shared<View>(Rect(0, 0, 10, 10));
    auto move = std::make_shared<KeyframeAnimation>();
    BezierPath path;
    path.moveTo({0, 0});
    path.lineTo({100, 0});
    move->setPath(path);
    move->setDuration(1.0);
    move->setFillMode(FillMode::Forwards);
    auto group = std::make_shared<AnimationGroup>();
    // The delegate is set on the group and not on the move inside it, so the log gets a single
    // start and a single stop.
    group->setAnimations({move});
    group->setDuration(1.0);
    group->setFillMode(FillMode::Forwards);
    group->setRemovedOnCompletion(false);
    group->setDelegate(delegate);
    v->layer().addAnimation(group, "anim_group_0");
    // Advancing by zero lets the start be reported without using up any of the duration.
    clock.advance(0.0);
    EXPECT_EQ(delegate->log, std::vector<std::string>{"start"});
    clock.advance(0.5);
    // The path gives the position itself, not an offset: halfway from 0 to 100 is 50, wherever the
    // view's own centre lies.
    EXPECT_NEAR(v->layer().presentationPosition().x, 50, 1e-6);
    clock.advance(0.5);
    EXPECT_EQ(delegate->log, (std::vector<std::string>{"start", "stop"}));
    EXPECT_NE(v->layer().animationForKey("anim_group_0"), nullptr); // kept: not removed on completion
    // The forwards fill holds the path's end on screen for as long as the group stays on the
    // layer.
    EXPECT_NEAR(v->layer().presentationPosition().x, 100, 1e-6);
    v->layer().removeAllAnimations();
    EXPECT_EQ(v->layer().animationKeys().size(), 0u);

    // Removed before its end: the delegate hears it stop unfinished.
    auto again = std::make_shared<KeyframeAnimation>();
    again->setPath(path);
    again->setDelegate(delegate);
    v->layer().addAnimation(again, "k");
    v->layer().removeAnimation("k");
    EXPECT_EQ(delegate->log.back(), "removed");
    // A late finish would show up as "stop" at the end of the log.
    clock.advance(2.0);
    EXPECT_EQ(delegate->log.back(), "removed");
}

} // namespace
