/*
 * Checks how tap, pan and scroll handling turn raw touches into states, velocities and resting
 * offsets. Most tests send touches to a window, by hand or through its drag and tap helpers, and
 * read what a recogniser or scroll delegate recorded; one test calls the scroll view's drag
 * methods directly. Where speed matters a manual clock is moved between touches, so distances and
 * times give exact velocities. Cases in a table either reset the shared objects or build new ones,
 * so that one case does not colour the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/testing/Driver.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

using namespace ui;

namespace {

// The caller has to keep the returned pointer for as long as it sends touches.
std::shared_ptr<Window> visibleWindow() {
    auto w = std::make_shared<Window>();
    w->makeKeyAndVisible();
    return w;
}

// A view that lets a test act while it sees the touch, as screens do.
struct HookedView : View {
    using View::View;
    // Either hook may be empty, which the overrides check before calling, because calling an empty
    // std::function throws.
    std::function<void()> onBegan, onMoved;
    void touchesBegan(const Touches&) override {
        if (onBegan) onBegan();
    }
    void touchesMoved(const Touches&) override {
        if (onMoved) onMoved();
    }
};

// Each case sends two touches: one during which the recogniser is disabled at some point and must
// stay silent, then a plain tap that must count once.
TEST(GestureTest, ADisabledTapRecogniserTakesNoTouchAndStartsAfreshWhenEnabledAgain) {
    auto w = visibleWindow();
    auto v = std::make_shared<HookedView>(Rect(0, 0, 320, 300));
    w->addSubview(v);
    int taps = 0;
    auto tap = std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++taps; });
    v->addGestureRecognizer(tap);
    const Point p{50, 50};

    struct Case {
        const char* what;
        // The three moments at which a case may act: ahead of the touch, while it begins and while
        // it moves.
        std::function<void()> before, onBegan, onMoved;
    };
    std::vector<Case> cases = {
        {"disabled before the touch", [&] { tap->setEnabled(false); }, {}, {}},
        {"disabled as the touch begins", {}, [&] { tap->setEnabled(false); }, {}},
        // It did not see this touch begin, so it sits the touch out.
        {"disabled and enabled again during the touch", {}, [&] { tap->setEnabled(false); },
         [&] { tap->setEnabled(true); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before may have left the recogniser disabled, so each one starts from enabled.
        tap->setEnabled(true);
        taps = 0;
        v->onBegan = c.onBegan;
        v->onMoved = c.onMoved;
        if (c.before) c.before();
        w->sendTouch(TouchPhase::Began, p);
        w->sendTouch(TouchPhase::Moved, p);
        // The finger lifts where it went down, so this would count as a tap if the recogniser had
        // followed it.
        w->sendTouch(TouchPhase::Ended, p);
        EXPECT_EQ(taps, 0);

        // Unhooked first, or the view would disable the recogniser again during the second touch.
        v->onBegan = v->onMoved = nullptr;
        tap->setEnabled(true);
        EXPECT_EQ(tap->state(), GestureState::Possible);
        EXPECT_TRUE(w->tap(p));
        EXPECT_EQ(taps, 1);
    }
}

// The handler disables its own recogniser from inside a callback, so the cancellation has to work
// while a touch is still being delivered.
TEST(GestureTest, APanDisabledWhileRecognisedIsCancelledOnceAndHearsNothingMore) {
    foundation::ScopedManualClock clock;
    auto w = visibleWindow();
    auto v = std::make_shared<View>(Rect(0, 0, 320, 300));
    w->addSubview(v);
    std::vector<GestureState> states;
    bool disableOnChange = true;
    auto pan = std::make_shared<PanGestureRecognizer>([&](GestureRecognizer& g) {
        states.push_back(g.state());
        // Stops the pan at its first change. The drag has further moves to send, and none of them
        // may reach the handler after Cancelled.
        if (disableOnChange && g.state() == GestureState::Changed) g.setEnabled(false);
    });
    v->addGestureRecognizer(pan);

    w->drag({10, 10}, {10, 110}, 5);
    EXPECT_EQ(states, (std::vector<GestureState>{GestureState::Began, GestureState::Changed, GestureState::Cancelled}));

    states.clear();
    // Still disabled, so a whole new drag goes unheard.
    w->drag({10, 10}, {10, 110}, 5);
    EXPECT_TRUE(states.empty());

    disableOnChange = false;
    pan->setEnabled(true);
    // Fewer steps than before: the first move starts the pan and the second changes it, which
    // gives exactly one Changed before Ended.
    w->drag({10, 10}, {10, 110}, 2);
    EXPECT_EQ(states, (std::vector<GestureState>{GestureState::Began, GestureState::Changed, GestureState::Ended}));
}

// A finger path: each move goes by `dx` after `after` seconds on the manual clock.
struct Move {
    double dx;
    double after;
};

// Plays one touch from start to lift. The clock moves before each touch is sent, so each touch
// carries the time at which its distance was reached; the rest at the end passes with no movement.
void moveFinger(Window& w, foundation::ManualClock& clock, Point from, const std::vector<Move>& moves,
                double restBeforeLift = 0) {
    w.sendTouch(TouchPhase::Began, from);
    for (const auto& m : moves) {
        clock.advance(m.after);
        from.x += m.dx;
        w.sendTouch(TouchPhase::Moved, from);
    }
    clock.advance(restBeforeLift);
    w.sendTouch(TouchPhase::Ended, from);
}

TEST(GestureTest, PanVelocityComesFromTheTouchTimesOnTheManualClock) {
    foundation::ScopedManualClock clock;
    auto w = visibleWindow();
    auto v = std::make_shared<View>(Rect(0, 0, 320, 300));
    w->addSubview(v);
    // No case expects -1 in either direction, so this value surviving means that the pan never
    // ended.
    Point velocity{-1, -1};
    auto pan = std::make_shared<PanGestureRecognizer>([&](GestureRecognizer& g) {
        if (g.state() == GestureState::Ended) velocity = static_cast<PanGestureRecognizer&>(g).velocityInView(nullptr);
    });
    v->addGestureRecognizer(pan);

    struct Case {
        const char* what;
        std::vector<Move> moves;
        double rest;
        double expectedX;
    };
    // A velocity is distance over time near the lift: -20 points in 0.02 s is -1000. In the
    // slowing case the last moves give -5 / 0.05 = -100, and the early -3000 must not be mixed in.
    // With no time passing the result is 0, not a division by zero.
    std::vector<Case> cases = {
        {"steady leftwards", {{-20, 0.02}, {-20, 0.02}, {-20, 0.02}}, 0, -1000},
        {"slowing down: only the last moments count", {{-60, 0.02}, {-60, 0.02}, {-5, 0.05}, {-5, 0.05}}, 0, -100},
        {"resting before the lift", {{30, 0.02}, {30, 0.02}}, 0.5, 0},
        {"no time passing", {{-20, 0}, {-20, 0}}, 0, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        velocity = {-1, -1};
        moveFinger(*w, clock, {200, 100}, c.moves, c.rest);
        EXPECT_NEAR(velocity.x, c.expectedX, 1e-3);
        EXPECT_EQ(velocity.y, 0);
    }
}

// A window holding a strip of three pages, each 320 wide, with a delegate that keeps the velocity
// reported at the lift. Resting offsets are therefore 0, 320 and 640.
struct PagingStrip {
    struct Recorder : ScrollViewDelegate {
        Point velocity;
        void willEndDragging(ScrollView&, Point v, Point&) override { velocity = v; }
    };
    std::shared_ptr<Window> window = visibleWindow();
    std::shared_ptr<ScrollView> strip = std::make_shared<ScrollView>(Rect(0, 100, 320, 150));
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();

    PagingStrip() {
        strip->setContentSize({3 * 320, 150});
        strip->setPagingEnabled(true);
        strip->setDelegate(recorder);
        window->addSubview(strip);
    }
    // Rounds down, so it names a page reliably once the strip has settled on one.
    int page() const { return static_cast<int>(strip->contentOffset().x / 320); }
};

TEST(GestureTest, DriverSwipesTurnAPagingScrollViewOnePageOnEitherClock) {
    for (bool manual : {true, false}) {
        SCOPED_TRACE(manual ? "manual clock" : "real clock");
        // Filled in just for the manual round. Declared ahead of the strip and the driver, so it
        // is destroyed after both.
        std::optional<foundation::ScopedManualClock> clock;
        if (manual) clock.emplace();
        PagingStrip s;
        ui::testing::Driver d;

        ASSERT_TRUE(d.swipe(s.strip, SwipeLeft)) << d.lastError();
        EXPECT_EQ(s.strip->contentOffset(), (Point{320, 0}));
        // The finger went left, so the content moved towards larger offsets.
        EXPECT_GT(s.recorder->velocity.x, 0);
        ASSERT_TRUE(d.swipe(s.strip, SwipeLeft));
        EXPECT_EQ(s.page(), 2);
        ASSERT_TRUE(d.swipe(s.strip, SwipeLeft)); // no page beyond the last
        EXPECT_EQ(s.page(), 2);
        // Goes back from the last page, offset 640, to 320; the refusal to pass the end must not
        // have left anything that swallows this swipe.
        ASSERT_TRUE(d.swipe(s.strip, SwipeRight));
        EXPECT_EQ(s.strip->contentOffset(), (Point{320, 0}));
        EXPECT_LT(s.recorder->velocity.x, 0);
    }
}

// Half a page is 160 points. A slow 80 points falls back and a slow 200 turns the page, while the
// same 80 points at 2000 points a second turn it too.
TEST(GestureTest, APagingScrollViewSettlesByHowFarAndHowFastTheFingerWent) {
    foundation::ScopedManualClock clock;
    struct Case {
        const char* what;
        int startPage;
        std::vector<Move> moves;
        int expectedPage;
    };
    // In the last case the finger goes 220 left and 60 back, which leaves the strip at exactly
    // 160. The quick return at 3000 points a second decides for page 0.
    std::vector<Case> cases = {
        {"slow and short of half-way", 0, {{-40, 0.2}, {-40, 0.2}}, 0},
        {"slow and past half-way", 0, {{-100, 0.3}, {-100, 0.3}}, 1},
        {"fast and short of half-way", 0, {{-40, 0.02}, {-40, 0.02}}, 1},
        {"fast backwards", 1, {{40, 0.02}, {40, 0.02}}, 0},
        {"past half-way, then flicked back", 0, {{-100, 0.2}, {-100, 0.2}, {-20, 0.2}, {60, 0.02}}, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        PagingStrip s;
        s.strip->setContentOffset({c.startPage * 320.0, 0});
        // Starts at y = 175, the middle of the strip, which spans 100 to 250.
        moveFinger(*s.window, clock, {160, 175}, c.moves);
        EXPECT_EQ(s.strip->contentOffset(), (Point{c.expectedPage * 320.0, 0}));
    }
}

// Works without a window or a clock: steps are fed straight to the scroll view. Content follows
// the finger, so a step of -40 raises the offset by 40.
TEST(GestureTest, ADirectionallyLockedScrollViewMovesAlongTheAxisTheDragBeganOn) {
    struct Case {
        const char* what;
        bool lock;
        std::vector<Point> steps; // finger movements of one drag
        Point expected;
    };
    // In the turning case the lock is settled by the first step, so the 50 points down are dropped
    // and the two steps across add up to 40.
    std::vector<Case> cases = {
        {"unlocked, diagonal", false, {{-40, -30}}, {40, 30}},
        {"locked, mostly across", true, {{-40, -30}}, {40, 0}},
        {"locked, mostly down", true, {{-10, -30}}, {0, 30}},
        {"locked, turning after the start", true, {{-20, 0}, {0, -50}, {-20, 0}}, {40, 0}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto sv = std::make_shared<ScrollView>(Rect(0, 0, 320, 150));
        sv->setContentSize({640, 600});
        sv->setDirectionalLockEnabled(c.lock);
        sv->beginDragging();
        for (Point step : c.steps) sv->dragBy(step);
        // Read before the drag ends, so no settling can alter the offset being checked.
        EXPECT_EQ(sv->contentOffset(), c.expected);
        sv->endDragging({0, 0});
    }
}

} // namespace
