/*
 * Drives views through a window with synthetic touches and checks which view is hit, how the
 * subview list is ordered, when gesture recognizers fire and what a drawing leaves behind. Tests
 * that send touches first need a visible window with the view attached; taps, drags and single
 * touch phases then go in at the window and come out as recognizer callbacks, button actions or
 * touch methods on the view. Callbacks append to local vectors or counters, which are compared
 * afterwards. Nothing is shared between the tests except the window helper.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

using namespace ui;

namespace {

std::shared_ptr<Window> visibleWindow() {
    auto w = std::make_shared<Window>();
    w->makeKeyAndVisible();
    return w;
}

TEST(ViewTest, HitTestingSkipsHiddenTransparentAndNonInteractiveViews) {
    auto w = visibleWindow();
    auto back = std::make_shared<View>(Rect(0, 0, 100, 100));
    auto front = std::make_shared<View>(Rect(0, 0, 100, 100));
    w->addSubview(back);
    w->addSubview(front);
    Point p{50, 50};
    // Both views cover the same square, so the one added last wins.
    EXPECT_EQ(w->hitTest(p), front);

    // Pairs a change with its undo, so front is hittable again before the next case and a failure
    // can be put down to one property.
    struct Case {
        const char* what;
        std::function<void()> change, undo;
    };
    std::vector<Case> cases = {
        {"hidden", [&] { front->setHidden(true); }, [&] { front->setHidden(false); }},
        {"transparent", [&] { front->setAlpha(0.0); }, [&] { front->setAlpha(1.0); }},
        {"no interaction", [&] { front->setUserInteractionEnabled(false); }, [&] { front->setUserInteractionEnabled(true); }},
    };
    for (auto& c : cases) {
        c.change();
        EXPECT_EQ(w->hitTest(p), back) << c.what;
        c.undo();
    }
    // A child outside its parent's bounds is not reached through the parent.
    auto child = std::make_shared<View>(Rect(150, 0, 20, 20));
    front->addSubview(child);
    // The child spans x 150 to 170, so the point lies in its frame but outside the 100-wide front
    // and back. The window itself is left as the answer.
    EXPECT_EQ(w->hitTest({155, 5}), w);
    // A scrolled parent moves its children: the bounds origin is the content offset.
    front->setBounds({0, 40, 100, 100});
    // With a bounds origin of y 40, window point (5, 5) is (5, 45) inside front, which falls in
    // inner's y range of 40 to 50. The same shift takes inner's own origin to 40 - 40 = 0 in the
    // conversion below, where a null target stands for window coordinates.
    auto inner = std::make_shared<View>(Rect(0, 40, 10, 10));
    front->addSubview(inner);
    EXPECT_EQ(w->hitTest({5, 5}), inner);
    EXPECT_EQ(inner->convertPointTo({0, 0}, nullptr), (Point{0, 0}));
}

TEST(ViewTest, SubviewOrderTagsAndSuperviewLinks) {
    auto root = std::make_shared<View>(Rect(0, 0, 100, 100));
    auto a = std::make_shared<View>(), b = std::make_shared<View>(), c = std::make_shared<View>();
    a->setTag(1);
    b->setTag(2);
    c->setTag(3);
    root->addSubview(a);
    root->addSubview(b);
    root->insertSubview(c, 0);
    // The list runs from back to front: index 0 is the rearmost view and the last element is the
    // frontmost.
    EXPECT_EQ(root->subviews(), (std::vector<std::shared_ptr<View>>{c, a, b}));
    root->bringSubviewToFront(c);
    EXPECT_EQ(root->subviews().back(), c);
    // b is already a subview, so this moves it rather than adding it twice: a, b, c becomes b, a,
    // c.
    root->insertSubviewBelow(b, a);
    EXPECT_EQ(root->subviews(), (std::vector<std::shared_ptr<View>>{b, a, c}));
    auto grandchild = std::make_shared<View>();
    grandchild->setTag(7);
    a->addSubview(grandchild);
    // The grandchild hangs under a, so the lookup has to go deeper than root's direct subviews. An
    // unknown tag gives null.
    EXPECT_EQ(root->viewWithTag(7), grandchild);
    EXPECT_EQ(root->viewWithTag(99), nullptr);
    // Moving a view to another parent takes it from the first.
    b->addSubview(grandchild);
    EXPECT_TRUE(a->subviews().empty());
    EXPECT_EQ(grandchild->superview(), b);
    grandchild->removeFromSuperview();
    EXPECT_EQ(grandchild->superview(), nullptr);
    EXPECT_EQ(Button().className(), "Button");
}

TEST(ViewTest, TapRecognizerOnAncestorDoesNotStealAButtonTap) {
    auto w = visibleWindow();
    auto panel = std::make_shared<View>(Rect(0, 0, 320, 200));
    auto button = std::make_shared<Button>(Rect(10, 10, 100, 40));
    int taps = 0, presses = 0;
    button->addAction(TouchUpInside, [&] { ++presses; });
    panel->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++taps; }));
    panel->addSubview(button);
    w->addSubview(panel);

    // (20, 20) lies in both the button and the panel that carries the recognizer, and only the
    // button's action may run. (200, 150) lies in the panel alone, which shows that the recognizer
    // does work.
    w->tap({20, 20});
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(taps, 0);
    w->tap({200, 150});
    EXPECT_EQ(taps, 1);
}

TEST(ViewTest, RecognisedGestureCancelsTheViewsTouches) {
    auto w = visibleWindow();
    // Logs the touch methods in call order, so a cancelled touch can be told from one that ended
    // normally.
    struct Tracker : View {
        using View::View;
        std::vector<std::string> events;
        void touchesBegan(const Touches&) override { events.push_back("began"); }
        void touchesEnded(const Touches&) override { events.push_back("ended"); }
        void touchesCancelled(const Touches&) override { events.push_back("cancelled"); }
    };
    auto v = std::make_shared<Tracker>(Rect(0, 0, 320, 300));
    std::vector<GestureState> swipes;
    auto swipe = std::make_shared<SwipeGestureRecognizer>([&](GestureRecognizer& g) { swipes.push_back(g.state()); });
    swipe->setDirection(SwipeLeft);
    v->addGestureRecognizer(swipe);
    w->addSubview(v);

    w->drag({200, 100}, {100, 100});
    // A swipe is reported once, as Ended, with no Began or Changed before it.
    EXPECT_EQ(swipes, std::vector<GestureState>{GestureState::Ended});
    EXPECT_EQ(v->events, (std::vector<std::string>{"began", "cancelled"}));

    v->events.clear();
    // The swipe is still recognised, but the view now keeps its touch and sees it end.
    swipe->setCancelsTouchesInView(false);
    w->drag({200, 100}, {100, 100});
    EXPECT_EQ(v->events, (std::vector<std::string>{"began", "ended"}));

    // The wrong direction is no swipe.
    v->events.clear();
    swipes.clear();
    w->drag({100, 100}, {200, 100});
    EXPECT_TRUE(swipes.empty());
}

TEST(ViewTest, PanReportsStatesAndLongPressWaitsForItsDuration) {
    // Time moves by advance(), so the press durations below are exact and the test doesn't sleep.
    foundation::ScopedManualClock clock;
    auto w = visibleWindow();
    auto v = std::make_shared<View>(Rect(0, 0, 320, 300));
    w->addSubview(v);
    std::vector<GestureState> pans;
    Point translation;
    auto pan = std::make_shared<PanGestureRecognizer>([&](GestureRecognizer& g) {
        pans.push_back(g.state());
        translation = static_cast<PanGestureRecognizer&>(g).translationInView(nullptr);
    });
    v->addGestureRecognizer(pan);
    // Four moves give one Began and three Changed, and lifting the finger gives Ended, hence five
    // states.
    w->drag({10, 10}, {10, 110}, 4);
    EXPECT_EQ(pans, (std::vector<GestureState>{GestureState::Began, GestureState::Changed, GestureState::Changed,
                                               GestureState::Changed, GestureState::Ended}));
    // The callback overwrites translation every time, so this is the value at Ended: (10, 110)
    // minus (10, 10).
    EXPECT_EQ(translation, (Point{0, 100}));
    // Taken off so that the long press is tested without a competing recognizer.
    v->removeGestureRecognizer(pan);

    std::vector<GestureState> presses;
    auto press = std::make_shared<LongPressGestureRecognizer>([&](GestureRecognizer& g) { presses.push_back(g.state()); });
    press->setMinimumPressDuration(0.5);
    v->addGestureRecognizer(press);
    w->sendTouch(TouchPhase::Began, {50, 50});
    // Lifting after 0.4 of the required 0.5 seconds reports nothing, not even a failed or
    // cancelled state.
    clock.advance(0.4);
    w->sendTouch(TouchPhase::Ended, {50, 50});
    EXPECT_TRUE(presses.empty());
    w->sendTouch(TouchPhase::Began, {50, 50});
    // Reaching exactly 0.5 is enough, and Began arrives from the clock moving while the finger is
    // still down. No further touch event is needed.
    clock.advance(0.5);
    EXPECT_EQ(presses, std::vector<GestureState>{GestureState::Began});
    w->sendTouch(TouchPhase::Ended, {50, 50});
    EXPECT_EQ(presses, (std::vector<GestureState>{GestureState::Began, GestureState::Ended}));
}

TEST(ViewTest, DrawingIsRecorded) {
    // Sets colour and width before stroking, since the recorded stroke is expected to carry the
    // values in force at that moment.
    struct Ring : View {
        using View::View;
        void draw(GraphicsContext& ctx, Rect r) override {
            ctx.setStrokeColor(Color::red());
            ctx.setLineWidth(2);
            ctx.addArc(r.center(), 10, 0, 3.14159, true);
            ctx.strokePath();
            ctx.drawText("50%", r, Font::system(12), Color::black());
        }
    };
    auto ring = std::make_shared<Ring>(Rect(0, 0, 40, 40));
    // drawing() runs draw() against a recording context, so the operations can be inspected
    // without a screen.
    auto ctx = ring->drawing();
    auto strokes = ctx.opsOfKind(DrawOp::StrokePath);
    // Fatal on a mismatch, because the lines below index strokes[0].
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(strokes[0].color, Color::red());
    EXPECT_EQ(strokes[0].lineWidth, 2);
    ASSERT_EQ(strokes[0].path.elements().size(), 1u);
    EXPECT_EQ(strokes[0].path.elements()[0].kind, BezierPath::Element::Arc);
    EXPECT_EQ(ctx.texts(), std::vector<std::string>{"50%"});
}

} // namespace
