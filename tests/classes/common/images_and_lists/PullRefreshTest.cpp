/*
 * Checks pull-to-refresh and load-more on a table and on a plain scroll view, and the reporting of
 * a long press on a table cell. The test screens build their scrolling view in loadView() and hand
 * it to the base controller, which follows the drags. Releasing a long enough pull starts a load
 * and calls the handler, and the load ends two seconds later by the manual clock. The tests
 * therefore drag, release and advance the clock in small steps, checking label, arrow, spinner and
 * insets between them.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "classes/common/controls/HoldTableViewCell.h"
#include "classes/screens/PullRefreshTableViewController.h"
#include "classes/shell/CircleViewBoard.h"
#include "tests/support/ScreenHost.h"

namespace {

class Rows : public ui::TableViewDataSource {
public:
    // Can be changed between reloads to act as newly loaded data. Twenty rows of 44 points make
    // 880, well over the 400-point table, so there is a real end to scroll to.
    int rows = 20;
    int numberOfRows(ui::TableView&, int) override { return rows; }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath) override {
        return std::make_shared<ui::TableViewCell>();
    }
};

class ListScreen : public PullRefreshTableViewController {
public:
    explicit ListScreen(std::shared_ptr<Rows> rows) : rows_(std::move(rows)) {}
    void loadView() override {
        // The base class goes first so that view() is ready to take the table. The table is handed
        // over last, with its data source set and already in the view.
        PullRefreshTableViewController::loadView();
        auto table = std::make_shared<ui::TableView>(ui::Rect(0, 0, 320, 400));
        table->setDataSource(rows_);
        view()->addSubview(table);
        setUiTableView(table);
    }

private:
    std::shared_ptr<Rows> rows_;
};

class PullRefreshTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen->refreshTable_back = [this](PullRefreshTableViewController&) { ++refreshes; };
        screen->moreDataTable_back = [this](PullRefreshTableViewController&) { ++loads; };
        host.nav->push(screen, false);
        host.driver.settle();
        // Gives the table its content size before a test drags, since the offsets below are worked
        // out from the row count.
        table()->reloadData();
        table()->layoutIfNeeded();
    }
    std::shared_ptr<ui::TableView> table() { return screen->uiTableView(); }
    // There may be no label yet, and then this gives an empty string instead of following a null
    // pointer.
    std::string label() { return screen->refreshLabel() ? screen->refreshLabel()->text() : std::string(); }
    // A finger pulling the content down past its top by `dy` points and lifting.
    void pull(double dy) {
        // A failed ASSERT here leaves only this helper; the calling test runs on.
        ASSERT_TRUE(host.driver.pull(table(), ui::testing::Driver::Edge::Top, dy)) << host.driver.lastError();
    }

    foundation::ScopedManualClock clock;
    lanyu::testing::ScreenHost host;
    // Must stay above the screen, whose initializer uses it: members are built in the order of
    // declaration.
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    std::shared_ptr<ListScreen> screen = std::make_shared<ListScreen>(rows);
    int refreshes = 0, loads = 0;
};

TEST_F(PullRefreshTest, PullViewsSitAboveAndBelowTheContent) {
    EXPECT_EQ(screen->textPull(), "上拉刷新...") << "before the first scroll";
    EXPECT_EQ(table()->delegate().get(), static_cast<ui::TableViewDelegate*>(screen.get()));
    auto header = screen->refreshHeaderView(), footer = screen->refreshFooterView();
    EXPECT_EQ(header->frame(), ui::Rect(0, -52, 320, 52));
    // At first the footer waits at 410, just past the 400-point table and not at the content's
    // end; scrolling moves it there.
    EXPECT_EQ(footer->frame(), ui::Rect(0, 410, 320, 52));
    EXPECT_TRUE(footer->isHidden());
    // Both views are centred in the 52-point header: (52 - 33) / 2 = 9.5 and (52 - 20) / 2 = 16.
    EXPECT_EQ(header->viewWithTag(2)->frame(), ui::Rect(16, 9.5, 19, 33));
    EXPECT_EQ(header->viewWithTag(3)->frame(), ui::Rect(16, 16, 20, 20));
    EXPECT_EQ(ui::viewAs<ui::ImageView>(header->viewWithTag(2))->imageName(), "arrow_down.png");
    EXPECT_EQ(ui::viewAs<ui::ImageView>(footer->viewWithTag(2))->imageName(), "arrow.png");
}

TEST_F(PullRefreshTest, ReleasingTheHeaderRefreshesFrom52PointsOn) {
    struct Case {
        double pull;
        bool refreshes;
    };
    // The two pulls lie on either side of the limit, which equals the header's height: 51 springs
    // back and 52 loads.
    for (const Case& c : {Case{51, false}, Case{52, true}}) {
        SCOPED_TRACE(c.pull);
        refreshes = 0;
        table()->beginDragging();
        table()->dragBy({0, c.pull});
        // Mode, text and arrow are checked while the finger is still down, because they must
        // change during the drag and not on release.
        EXPECT_EQ(screen->refreshType(), PullRefreshScrollViewController::kHeaderMode);
        EXPECT_EQ(label(), c.refreshes ? "释放开始刷新..." : "下拉刷新...");
        EXPECT_NEAR(screen->refreshArrow()->transform().rotationAngle(), c.refreshes ? M_PI : 0, 1e-9);
        table()->endDragging();
        // Long enough for the release to be handled, yet far from the two seconds that end a load.
        host.driver.advance(0.01);
        EXPECT_EQ(screen->isLoading(), c.refreshes);
        EXPECT_EQ(refreshes, c.refreshes ? 1 : 0);
        if (!c.refreshes) {
            EXPECT_EQ(label(), "下拉刷新...");
            EXPECT_EQ(table()->contentOffset().y, 0);
            continue;
        }
        EXPECT_EQ(label(), "正在刷新...");
        EXPECT_EQ(table()->contentInset().top, 52);
        EXPECT_EQ(table()->contentOffset().y, -52) << "the header stays in view while loading";
        EXPECT_TRUE(screen->refreshSpinner()->isAnimating());
        EXPECT_TRUE(screen->refreshArrow()->isHidden());

        // Time used by the next pull counts towards the load. If it takes 0.3 seconds, only 1.6
        // are added below, so loading is checked about 1.91 seconds after the release and again at
        // about 2.01.
        const auto began = foundation::Clock::current().now();
        pull(60); // no new drag counts while loading
        EXPECT_EQ(refreshes, 1);

        // The pull itself takes a moment of the clock.
        host.driver.advance(1.9 - foundation::toSeconds(foundation::Clock::current().now() - began));
        EXPECT_TRUE(screen->isLoading());
        host.driver.advance(0.1);
        EXPECT_FALSE(screen->isLoading());
        host.driver.settle();
        EXPECT_EQ(table()->contentInset(), ui::EdgeInsets{});
        EXPECT_EQ(label(), "下拉刷新...");
        EXPECT_FALSE(screen->refreshArrow()->isHidden());
        EXPECT_FALSE(screen->refreshSpinner()->isAnimating());
    }
}

TEST_F(PullRefreshTest, PullingBeyondTheEndLoadsMoreOnlyWhileThereIsMore) {
    // 880 points of rows less the 400 visible give 480.
    const double end = 20 * 44 - 400; // the largest resting offset
    table()->setContentOffset({0, end});
    // Reaching the end is enough to switch to footer mode; no drag is needed.
    EXPECT_EQ(screen->refreshType(), PullRefreshScrollViewController::kFooterMode);
    EXPECT_FALSE(screen->refreshFooterView()->isHidden());
    EXPECT_EQ(screen->refreshFooterView()->frame().y(), 880) << "the footer follows the content's end";

    screen->setHasMore(false);
    table()->beginDragging();
    // A negative drag moves the content up past its end. Sixty points are over the limit of 52, so
    // only the missing further content keeps the load from starting.
    table()->dragBy({0, -60});
    EXPECT_EQ(label(), "没有更多内容了...");
    EXPECT_TRUE(screen->refreshArrow()->isHidden());
    table()->endDragging();
    host.driver.advance(0.01);
    EXPECT_FALSE(screen->isLoading());
    EXPECT_EQ(loads, 0);

    screen->setHasMore(true);
    // Starts the next drag from the exact end again, so that 52 points just reach the limit.
    table()->setContentOffset({0, end});
    table()->beginDragging();
    table()->dragBy({0, -52});
    EXPECT_EQ(label(), "释放开始加载...");
    table()->endDragging();
    host.driver.advance(0.01);
    EXPECT_TRUE(screen->isLoading());
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(label(), "正在加载...");
    EXPECT_EQ(refreshes, 0);

    rows->rows = 25; // the load brought more rows
    // The content grows to 25 * 44 = 1100 while the load is still running, so the footer has to be
    // placed again once it stops.
    table()->reloadData();
    host.driver.advance(2.0);
    host.driver.settle();
    EXPECT_EQ(screen->refreshFooterView()->frame().y(), 25 * 44) << "moved again when loading stops";
}

TEST_F(PullRefreshTest, ALoadEndsAfterTwoSecondsWithoutHandlersAndAfterTheScreenIsGone) {
    // With no handler to call, the load must still start and end by itself.
    screen->refreshTable_back = nullptr;
    pull(70);
    EXPECT_TRUE(screen->isLoading());
    host.driver.advance(2.0);
    EXPECT_FALSE(screen->isLoading());

    // Leaves a stop pending, due two seconds after the release, while the screen is taken down.
    pull(70);
    // Expires only when every owner has let go, so the navigation stack, the board and the
    // fixture's pointer give up the screen in turn.
    std::weak_ptr<ListScreen> weak = screen;
    host.nav->popToRoot(false);
    host.driver.settle();
    CircleViewBoard::defaultButtonBoard()->setNavController(nullptr); // the board keeps the last screen
    screen.reset();
    EXPECT_TRUE(weak.expired());
    host.driver.advance(2.5); // the pending stop finds nothing to touch
}

TEST(PullRefreshScrollTest, APlainScrollViewGetsTheSameBehaviour) {
    foundation::ScopedManualClock clock;
    class Screen : public PullRefreshScrollViewController {
    public:
        void loadView() override {
            PullRefreshScrollViewController::loadView();
            auto sv = std::make_shared<ui::ScrollView>(ui::Rect(0, 0, 320, 400));
            // Taller than the 400-point view, so the content can scroll as the table's rows do.
            sv->setContentSize({320, 1000});
            view()->addSubview(sv);
            setUiScrollView(sv);
        }
    };
    lanyu::testing::ScreenHost host;
    auto screen = std::make_shared<Screen>();
    int refreshes = 0;
    screen->refresh_back = [&](PullRefreshScrollViewController&) { ++refreshes; };
    host.nav->push(screen, false);
    host.driver.settle();
    ASSERT_TRUE(host.driver.pull(screen->uiScrollView(), ui::testing::Driver::Edge::Top, 80)) << host.driver.lastError();
    EXPECT_EQ(refreshes, 1);
    // Less than two seconds have passed since the release, so the loading text is still there.
    EXPECT_EQ(screen->refreshLabel()->text(), "正在刷新...");
}

// Puts both kinds of callback in one list, so that their order can be compared too.
struct Holder : HoldTableViewCellTarget {
    std::vector<std::string> calls;
    void setIsHold(const std::string& hold) override { calls.push_back("hold " + hold); }
    void tableViewDidHoldedRowAtIndexPath(ui::TableView&, ui::IndexPath ip) override {
        calls.push_back("held row " + std::to_string(ip.row));
    }
};

class HoldRows : public ui::TableViewDataSource {
public:
    // One target serves all the cells and is owned here, so it lives as long as the data source.
    std::shared_ptr<Holder> target = std::make_shared<Holder>();
    int numberOfRows(ui::TableView&, int) override { return 3; }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath) override {
        auto cell = HoldTableViewCell::initWithStyle(ui::TableViewCellStyle::Default, "hold");
        cell->setTaget(target);
        return cell;
    }
};

TEST(HoldTableViewCellTest, HalfASecondPressReportsTheRow) {
    foundation::ScopedManualClock clock;
    lanyu::testing::ScreenHost host;
    auto rows = std::make_shared<HoldRows>();
    auto table = std::make_shared<ui::TableView>(ui::Rect(0, 0, 320, 300));
    table->setDataSource(rows);
    host.nav->topViewController()->view()->addSubview(table);
    table->reloadData();
    table->layoutIfNeeded();
    // Row 1 is used because a report of row 0 could also come from an index that was never set.
    auto cell = std::dynamic_pointer_cast<HoldTableViewCell>(table->cellForRow(ui::IndexPath{0, 1}));
    ASSERT_TRUE(cell);
    for (int tag : {105, 106, 107, 108}) EXPECT_TRUE(ui::viewAs<ui::Label>(cell->viewWithTag(tag))) << tag;
    EXPECT_EQ(cell->viewWithTag(102)->frame(), ui::Rect(285, 12.5, 13, 25));

    struct Case {
        double seconds;
        std::vector<std::string> calls;
    };
    // A press of 0.5 seconds reports the row between hold NO and hold YES. At 0.4 seconds no row
    // is reported and the second call is hold NO again.
    for (const Case& c : {Case{0.5, {"hold NO", "held row 1", "hold YES"}}, Case{0.4, {"hold NO", "hold NO"}}}) {
        SCOPED_TRACE(c.seconds);
        // The target is shared by both cases, so calls from the first would otherwise show up in
        // the second.
        rows->target->calls.clear();
        ASSERT_TRUE(host.driver.longPress(cell, c.seconds)) << host.driver.lastError();
        host.driver.advance(1.0); // a cancelled report stays cancelled
        EXPECT_EQ(rows->target->calls, c.calls);
    }
}

} // namespace
