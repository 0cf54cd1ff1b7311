/*
 * Drives the ring of buttons and the floating centre button with simulated touches and checks
 * where they come to rest. The ring tests place a CircleView with eight buttons in a window, turn
 * it by finger and compare the button centres with kSlots. The board tests go through
 * CircleViewBoard: its centre button is dragged, tapped to open the ring, and the ring's phrases
 * are tapped to reach the voice assistant. The plain TEST cases call static geometry helpers and
 * need no screen. Both fixtures hold a manual clock, so time-dependent steps such as the engine
 * start are moved on by the test itself.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "classes/shell/CircleViewBoard.h"
#include "classes/screens/MyNavigationViewController.h"
#include "classes/shell/board/BoardView.h"
#include "classes/shell/board/CircleView.h"
#include "classes/voice/VAHomeViewController.h"
#include "platform/sdk/Speech.h"
#include "platform/ui/ImageView.h"
#include "tests/support/ScreenHost.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<std::shared_ptr<DragButton>> makeButtons(int n) {
    std::vector<std::shared_ptr<DragButton>> buttons;
    for (int i = 0; i < n; ++i) {
        auto b = std::make_shared<DragButton>(ui::Rect(0, 0, 66, 66));
        // The index equals the position in the array. Later checks rely on this to show that a
        // turn moves the buttons without renumbering them.
        b->index = i;
        buttons.push_back(b);
    }
    return buttons;
}

// The board's home slots: radius 112, slot k at (2k + 1) * 22.5 degrees from straight below.
const ui::Point kSlots[] = {{200.4, 261.0}, {261.0, 200.4}, {261.0, 114.6}, {200.4, 54.0},
                            {114.6, 54.0},  {54.0, 114.6},  {54.0, 200.4},  {114.6, 261.0}};

// The tolerance of 0.1 suits kSlots, which is rounded to one decimal: slot 0 has x = 157.5 + 112 *
// sin(22.5 degrees) = 200.36, listed as 200.4.
void expectNear(ui::Point a, ui::Point b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 0.1) << what;
    EXPECT_NEAR(a.y, b.y, 0.1) << what;
}

class RingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ring = std::make_shared<CircleView>(ui::Rect(0, 0, 315, 315));
        // The buttons go in before loadView, because a ring loaded without buttons gets neither
        // subviews nor gesture recognizers.
        ring->setArrImages(makeButtons(8));
        ring->loadView();
        // The holder shifts the ring 100 points down, so window and ring coordinates differ and
        // turn has to add 100 to y.
        auto holder = std::make_shared<ui::View>(ui::Rect(0, 100, 315, 315));
        holder->addSubview(ring);
        host.window->addSubview(holder);
        host.driver.settle();
    }
    // A finger on the circle from straight below the centre to `degrees` further on, in window
    // coordinates.
    void turn(double degrees) {
        // Angles grow from straight below towards the right, since x takes the sine and y, which
        // points down, the cosine. 0 degrees gives (157.5, 369.5) and 90 degrees gives (269.5,
        // 257.5).
        auto at = [](double deg) {
            const double r = deg * kPi / 180;
            return ui::Point{157.5 + 112 * std::sin(r), 100 + 157.5 + 112 * std::cos(r)};
        };
        ASSERT_TRUE(host.window->drag(at(0), at(degrees), 40));
        host.driver.settle();
    }

    // The clock is declared before the host, so it is built first and outlives the host on
    // teardown.
    foundation::ScopedManualClock clock;
    lanyu::testing::ScreenHost host;
    std::shared_ptr<CircleView> ring;
};

TEST_F(RingTest, ButtonsStartOnTheHomeSlots) {
    EXPECT_DOUBLE_EQ(ring->radius(), 112);
    EXPECT_DOUBLE_EQ(ring->average_radina(), kPi / 4);
    for (int i = 0; i < 8; ++i) {
        const auto& b = *ring->arrImages()[i];
        expectNear(b.center(), kSlots[i], "slot " + std::to_string(i));
        EXPECT_NEAR(b.radian, (2 * i + 1) * kPi / 8, 1e-9);
        // The animation angle runs the opposite way and is 450 degrees minus the layout angle:
        // button 0 at 22.5 gives 427.5, button 1 at 67.5 gives 382.5.
        EXPECT_NEAR(b.animation_radian * 180 / kPi, 427.5 - 45 * i, 1e-6);
    }
}

TEST_F(RingTest, AnEmptyRingNeitherLaysOutNorListens) {
    auto empty = std::make_shared<CircleView>(ui::Rect(0, 0, 315, 315));
    empty->loadView();
    EXPECT_TRUE(empty->subviews().empty());
    EXPECT_TRUE(empty->gestureRecognizers().empty());
    empty->dragPoint({0, 0}, {10, 10}, empty->circleCenter()); // nothing to move, nothing breaks
}

TEST_F(RingTest, ReleasedTheRingGlidesToTheNearestSlotsKeepingEachButtonsIndex) {
    struct Case {
        double degrees;
        int step; // slots the ring stands from its home arrangement afterwards
    };
    // The pan starts after the finger has moved 10 points, so a turn loses a few degrees.
    const Case cases[] = {{12, 0}, {40, 1}, {-40, -1}, {85, 2}};
    // The cases share one ring, so each turn starts where the last one ended and the offsets add
    // up: 0, 1, 0, then 2 slots from home.
    int total = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        // Losing 10 points on a radius of 112 costs about 5 degrees. A turn of 40 therefore moves
        // the ring about 35, past the halfway mark of 22.5, and it goes on to the next slot, while
        // 12 leaves about 7 and it falls back.
        turn(c.degrees);
        total += c.step;
        for (int i = 0; i < 8; ++i) {
            const auto& b = *ring->arrImages()[i];
            EXPECT_EQ(b.index, i);
            // Adding 8 before the second remainder keeps the slot in 0 to 7 even for a negative
            // sum, as % keeps the sign in C++. With total 1, button 7 wraps round to slot 0.
            const int slot = ((i + total) % 8 + 8) % 8;
            expectNear(b.center(), kSlots[slot], "button " + std::to_string(i));
            // No animation may be left on the layer, so the centre compared above is the final
            // position and not one passed on the way.
            EXPECT_TRUE(b.layer().animationKeys().empty());
        }
    }
}

TEST(RingAngles, NormalisingAndVectorAngles) {
    struct Case {
        double in, out;
    };
    // Whole turns are added or taken away until the angle lies between 0 and 2 pi. A full turn
    // stays 2 pi and does not become 0, and -2.5 pi needs two turns to reach 1.5 pi.
    const Case normal[] = {{0, 0}, {2 * kPi, 2 * kPi}, {2.5 * kPi, 0.5 * kPi}, {-0.5 * kPi, 1.5 * kPi},
                           {-2.5 * kPi, 1.5 * kPi}, {5 * kPi, kPi}};
    for (const auto& c : normal) EXPECT_NEAR(CircleView::getRadinaByRadian(c.in), c.out, 1e-6) << c.in;
    // The arguments are x then y, the reverse of std::atan2, and the result is not negative: left
    // gives 3 pi / 2 where a signed angle would be -pi / 2.
    EXPECT_NEAR(CircleView::schAtan2f(0, 1), 0, 1e-12);             // straight below
    EXPECT_NEAR(CircleView::schAtan2f(1, 0), kPi / 2, 1e-12);       // right
    EXPECT_NEAR(CircleView::schAtan2f(-1, 0), 3 * kPi / 2, 1e-12);  // left
    EXPECT_NEAR(CircleView::getAnimationRadianByRadian(kPi / 8) * 180 / kPi, 427.5, 1e-9);
}

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        board = CircleViewBoard::defaultButtonBoard();
        host.window->addSubview(board->boardWindow());
        host.window->addSubview(board->centerWindow());
        // Closes the ring so that the tests start from the same state and a later running()
        // reflects their own input.
        board->stopRunning();
        board->addBgViewWithView(host.window);
        screen = std::make_shared<MyNavigationViewController>();
        host.nav->push(screen, false);
        host.driver.settle();
        // The board is given the screen on top, not the navigation controller itself. The
        // assistant test later finds its own screen in the same place.
        board->setNavController(screen);
    }
    // Yields an empty string when no image is set, so a comparison fails with a readable message
    // instead of dereferencing null.
    std::string centreImage() const {
        auto image = board->centerView()->backgroundImageView()->image();
        return image ? image->name() : "";
    }
    ui::Point centre() const { return board->centerWindow()->center(); }

    foundation::ScopedManualClock clock;
    lanyu::testing::ScreenHost host;
    std::shared_ptr<CircleViewBoard> board;
    std::shared_ptr<MyNavigationViewController> screen;
};

TEST_F(BoardTest, ADraggedCentreButtonSnapsToTheNearerSideEdge) {
    struct Case {
        ui::Point to;          // where the finger lifts
        double x, centreY;     // the container's resting origin x and centre y
    };
    const ui::Point start{30.5, 187.5};
    // The side is chosen by comparing x with half the width of 320, and y is held between 157 and
    // 411, which is 568 - 157. A lift at y 20 thus rests at 157, while 300 is kept.
    const Case cases[] = {
        {{250, 20}, 265, 157},     // near the top right
        {{100, 560}, 5, 568 - 157}, // near the bottom left
        {{160, 300}, 5, 300},      // exactly half the width: left
        {{161, 300}, 265, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.to.x) + "," + std::to_string(c.to.y));
        // The previous case left the container at an edge. Putting it back under the start point
        // lets the next drag begin on the button.
        board->centerWindow()->setCenter(start);
        ASSERT_TRUE(host.window->drag(start, c.to, 8));
        EXPECT_DOUBLE_EQ(board->centerWindow()->frame().x(), c.x);
        EXPECT_DOUBLE_EQ(centre().y, c.centreY);
        // The container carries the movement, so the view inside it must be back at its own
        // origin.
        EXPECT_EQ(board->centerView()->frame(), ui::Rect(0, 0, 50, 50));
        EXPECT_FALSE(board->running()) << "a drag is no tap";
        EXPECT_TRUE(board->centerView()->gestureRecognizers().back()->isEnabled());
    }
}

TEST_F(BoardTest, ACancelledDragMovesByTheDragAloneAndTheNextTapCounts) {
    const ui::Point start{30.5, 187.5};
    board->centerWindow()->setCenter(start);
    // The phases are sent one by one because the touch has to end in Cancelled, not in a lift.
    ASSERT_TRUE(host.window->sendTouch(ui::TouchPhase::Began, start));
    for (ui::Point p : {ui::Point{40, 150}, ui::Point{50, 100}}) host.window->sendTouch(ui::TouchPhase::Moved, p);
    host.window->sendTouch(ui::TouchPhase::Cancelled, {50, 100});
    host.driver.settle();

    // The finger moved by (19.5, -87.5), which takes the centre from (30.5, 187.5) to (50, 100).
    // Both values would differ had the resting rules been applied.
    EXPECT_EQ(centre(), (ui::Point{50, 100})) << "neither kept 157 points from the top nor snapped";
    EXPECT_EQ(board->centerView()->frame(), ui::Rect(0, 0, 50, 50));
    EXPECT_FALSE(board->centerView()->isMoving());
    EXPECT_TRUE(board->centerView()->gestureRecognizers().back()->isEnabled());
    ASSERT_TRUE(host.driver.tap(board->centerView()));
    EXPECT_TRUE(board->running()) << "the tap after a cancelled drag opens the ring";
}

TEST_F(BoardTest, WhileTheRingIsOpenTheCentreButtonStaysPut) {
    board->startRunning();
    const ui::Rect before = board->centerWindow()->frame();
    host.window->drag({30.5, 187.5}, {250, 300}, 8);
    EXPECT_EQ(board->centerWindow()->frame(), before);
    EXPECT_EQ(board->centerView()->frame(), ui::Rect(0, 0, 50, 50));
}

TEST_F(BoardTest, TheRingOpensAroundTheCentreButtonShowingItsSide) {
    ASSERT_TRUE(host.driver.tap(board->centerView()));
    EXPECT_TRUE(board->running());
    EXPECT_EQ(board->boardWindow()->center(), centre());
    EXPECT_EQ(centreImage(), "VA_38.png");
    EXPECT_FALSE(board->bgButton()->isHidden());
    ASSERT_TRUE(host.window->tap({300, 500})) << "the dimmed area outside the ring";
    EXPECT_FALSE(board->running());
    EXPECT_EQ(centreImage(), "VA_4.png");

    // 250 lies right of the middle, so the button settles on the right side and the open ring
    // shows another image than it did on the left.
    host.window->drag({30.5, 187.5}, {250, 300}, 8);
    ASSERT_TRUE(host.driver.tap(board->centerView()));
    EXPECT_EQ(board->boardWindow()->center(), centre());
    EXPECT_EQ(centreImage(), "VA_19.png");
}

// The texts typed or picked on the assistant, as the speech service received them, oldest first.
std::vector<std::string> typedRequests() {
    std::vector<std::string> texts;
    for (const auto& r : sdk::Speech::requests())
        if (r.dialogType == sdk::DialogParams::kText) texts.push_back(r.refText);
    return texts;
}

TEST_F(BoardTest, APhraseGoesToTheVoiceAssistant) {
    // The request log is static, so it is cleared first and the final comparison sees this test's
    // phrases alone.
    sdk::Speech::reset();
    // From another screen: a new assistant screen with the phrase.
    ASSERT_TRUE(host.driver.tap(board->centerView()));
    ASSERT_TRUE(host.driver.tap("订酒店")) << host.driver.lastError();
    auto assistant = std::dynamic_pointer_cast<VAHomeViewController>(host.nav->topViewController());
    ASSERT_TRUE(assistant);
    EXPECT_EQ(assistant->textString(), "订酒店");
    EXPECT_FALSE(board->running());
    EXPECT_EQ(board->navController(), assistant) << "the assistant takes the board when it loads";
    // Its loading indicator stays until the speech engine has started, a second later.
    host.driver.advance(1.0);
    host.driver.runUntilIdle();
    host.driver.settle();

    // On the assistant: asked there, no new screen.
    ASSERT_TRUE(host.driver.tap(board->centerView()));
    EXPECT_TRUE(assistant->isMenuHidden());
    ASSERT_TRUE(host.driver.tap("航班动态"));
    EXPECT_EQ(host.nav->topViewController(), assistant);
    EXPECT_EQ(typedRequests(), (std::vector<std::string>{"订酒店", "航班动态"}))
        << "the phrase it was opened with once its engine started, then the one asked there";
}

TEST(BoardGeometry, NearestEdgeAndDominantComponent) {
    struct Case {
        ui::Point p;
        int edge;
    };
    // Edges are 0 top, 1 right, 2 bottom and 3 left. On a tie a side beats the top, as (10, 10)
    // gives 3, and left beats right, as the centre (160, 284) gives 3.
    const Case cases[] = {{{0, 284}, 3}, {{320, 284}, 1}, {{160, 0}, 0}, {{160, 568}, 2},
                          {{160, 284}, 3}, {{10, 10}, 3}, {{310, 10}, 1}};
    for (const auto& c : cases) EXPECT_EQ(BoardView::directByPoint(c.p), c.edge) << c.p.x << "," << c.p.y;
    // The component of larger magnitude is returned with its sign, so -10 wins over 3.
    EXPECT_DOUBLE_EQ(BoardView::velocityByPoint({10, 0}, {0, 3}), 10);
    EXPECT_DOUBLE_EQ(BoardView::velocityByPoint({0, -10}, {3, 0}), -10);
}

} // namespace
