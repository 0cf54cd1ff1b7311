/*
 * Checks the floating board shared by the whole process: when its centre shows, which screen it
 * attaches to, and in what order a tap on the centre informs the screen and opens the ring. As the
 * board outlives a test, the fixture closes and hides it first and puts its two windows into the
 * window of the current host. Screens reach the board simply by appearing, after the two settings
 * have been stored.
 */
#include <gtest/gtest.h>

#include "classes/shell/CircleViewBoard.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/ScreenHost.h"

namespace {

class Tapped : public MyNavigationViewController {
public:
    std::string className() const override { return "Tapped"; }
    void centerViewClicked() override {
        // The state has to be taken during the callback: after the tap the ring is open in either
        // case, and the order could no longer be told.
        ringWasOpen = CircleViewBoard::defaultButtonBoard()->running();
        ++taps;
    }
    int taps = 0;
    bool ringWasOpen = false;
};

class CircleViewBoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        board = CircleViewBoard::defaultButtonBoard();
        host.window->addSubview(board->boardWindow());
        host.window->addSubview(board->centerWindow());
        // The board may arrive with its ring open, as the centre tap test leaves it running; it is
        // closed here before it is attached to the new host's window.
        board->stopRunning();
        board->addBgViewWithView(host.window);
        board->hidBoard();
    }
    // To be called before a screen is pushed, because the stored values are applied when the
    // screen appears.
    void setting(const std::string& visibility, const std::string& language) {
        foundation::UserDefaults::standard().setString(visibility, "CircleViewIsOn");
        foundation::UserDefaults::standard().setString(language, "userLanguage");
    }
    bool centreShown() { return !board->centerWindow()->isHidden(); }

    foundation::ScopedManualClock clock;
    lanyu::testing::ScreenHost host;
    std::shared_ptr<CircleViewBoard> board;
};

TEST_F(CircleViewBoardTest, OneBoardPerProcess) {
    EXPECT_EQ(CircleViewBoard::defaultButtonBoard(), board);
    EXPECT_FALSE(board->running()) << "start-up's first stop took effect";
    EXPECT_EQ(board->centerWindow()->frame(), ui::Rect(5.5, 162.5, 50, 50));
}

TEST_F(CircleViewBoardTest, AnAppearingScreenAttachesItselfAndAppliesTheSetting) {
    struct Case {
        std::string visibility, language;
        bool shownBefore, shownAfter;
    };
    // "CircleViewShow" shows the centre for zh-Hans and hides it for en. "CircleViewHid" changes
    // nothing, which takes two rows to prove, one starting hidden and one starting shown.
    const Case cases[] = {
        {"CircleViewShow", "zh-Hans", false, true},
        {"CircleViewShow", "en", true, false},
        {"CircleViewHid", "zh-Hans", false, false}, // left as it was
        {"CircleViewHid", "zh-Hans", true, true},
    };
    for (const auto& c : cases) {
        setting(c.visibility, c.language);
        // The start state is forced for each row, so no result rests on what the row before left
        // behind.
        if (c.shownBefore)
            board->presentBoard();
        else
            board->hidBoard();
        auto screen = std::make_shared<Tapped>();
        host.nav->push(screen, false);
        host.driver.settle();
        EXPECT_EQ(centreShown(), c.shownAfter) << c.visibility << " " << c.language;
        EXPECT_EQ(board->navController(), screen);
        // The board keeps its delegate as another base type, so the screen is converted to that
        // type before the pointers are compared.
        EXPECT_EQ(board->delegate(), std::static_pointer_cast<CircleViewBoardDelegate>(screen));
        host.nav->pop(false);
        host.driver.settle();
    }
}

TEST_F(CircleViewBoardTest, CentreTapTellsTheScreenBeforeTheRingOpens) {
    setting("CircleViewShow", "zh-Hans");
    auto screen = std::make_shared<Tapped>();
    host.nav->push(screen, false);
    host.driver.settle();
    ASSERT_TRUE(host.driver.tap(board->centerView())) << host.driver.lastError();
    EXPECT_EQ(screen->taps, 1);
    EXPECT_FALSE(screen->ringWasOpen);
    EXPECT_TRUE(board->running());
    EXPECT_FALSE(board->boardWindow()->isHidden());
    EXPECT_FALSE(board->bgButton()->isHidden());

    // Hidden while open, the board shows only its centre when presented again.
    board->hidBoard();
    // Hiding the board does not close the ring: it still counts as running while nothing of it is
    // seen.
    EXPECT_TRUE(board->running());
    board->presentBoard();
    EXPECT_TRUE(centreShown());
    EXPECT_TRUE(board->boardWindow()->isHidden());
    EXPECT_TRUE(board->bgButton()->isHidden());
}

} // namespace
