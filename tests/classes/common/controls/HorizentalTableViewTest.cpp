/*
 * Drives a horizontal strip of cells on a simulated screen 320 points wide and checks which cells
 * are loaded, where the strip scrolls and which selections it reports. One object serves as data
 * source and delegate: a test changes its fields, calls reloadData, and the strip reads the new
 * values through the callbacks. Taps go through the driver and come back as rows appended to a
 * list. By default ten cells of 80 points make 800 points of content, so the largest offset is
 * 480.
 */
#include <gtest/gtest.h>

#include "classes/common/controls/ZQHorizentalTableView.h"
#include "tests/support/ScreenHost.h"

namespace {

struct Days : ZQHorizentalTableViewDataSource, ZQHorizentalTableViewDelegate {
    int count = 10;
    std::optional<double> width = 80;
    // -1 matches no row, so by default there is no gap.
    int gapAt = -1;
    bool reuse = false;
    int asked = 0;
    std::vector<int> selected;

    std::shared_ptr<ZQHorizentalCellView> cellForRowAtIndexPath(ZQHorizentalTableView& strip, ui::IndexPath ip) override {
        ++asked;
        if (ip.row == gapAt) return nullptr;
        // With reuse off the pool is never drawn from here, which keeps the pool counts in the
        // tests predictable. With reuse on, an empty pool still falls through to a new cell.
        std::shared_ptr<ZQHorizentalCellView> cell = reuse ? strip.dequeueReusableCellWithIdentifier("day") : nullptr;
        if (!cell) cell = std::make_shared<ZQHorizentalCellView>(ui::Rect(0, 0, width.value_or(40), 30), "day");
        // Set for new and reused cells alike, because a pooled cell was last used for another row
        // and visibleLines() reads this number.
        cell->setLine(ip.row);
        return cell;
    }
    int linesInTableView(ZQHorizentalTableView&) override { return count; }
    std::optional<double> lineWidthForCellView(ZQHorizentalTableView&) override { return width; }
    void didSelectRowAtIndexPath(ZQHorizentalTableView&, ui::IndexPath ip) override { selected.push_back(ip.row); }
};

class StripTest : public ::testing::Test {
protected:
    void SetUp() override {
        strip = std::make_shared<ZQHorizentalTableView>(ui::Rect(0, 100, 320, 30));
        strip->setDataSource(days);
        strip->setDelegate(days);
        host.nav->topViewController()->view()->addSubview(strip);
    }
    std::vector<int> visibleLines() {
        std::vector<int> lines;
        for (auto& c : strip->visibleCellsArray()) lines.push_back(c->line());
        // Sorted so that the tests do not depend on the order in which the strip keeps its cells.
        std::sort(lines.begin(), lines.end());
        return lines;
    }
    std::vector<int> selectedLines() {
        std::vector<int> lines;
        for (auto& c : strip->visibleCellsArray())
            if (c->isSelected()) lines.push_back(c->line());
        return lines;
    }
    // A finger on the strip at x (strip coordinates).
    void tapAt(double x) {
        ASSERT_TRUE(host.driver.tapAt(strip, {x, 15})) << host.driver.lastError();
        host.driver.advance(0.01); // the strip reports the day a moment later
    }

    // Members are built in this order and destroyed in reverse, so the manual clock is in place
    // before the host is made and outlives it.
    foundation::ScopedManualClock clock;
    lanyu::testing::ScreenHost host;
    std::shared_ptr<Days> days = std::make_shared<Days>();
    std::shared_ptr<ZQHorizentalTableView> strip;
};

TEST_F(StripTest, CentresTheSelectedDayAndClampsAtBothEnds) {
    strip->reloadData();
    EXPECT_EQ(strip->mainScrollerView()->contentSize(), (ui::Size{800, 30}));
    // Row 4 starts at 4 * 80 = 320, exactly on the right edge, and still counts as visible.
    EXPECT_EQ(visibleLines(), (std::vector<int>{0, 1, 2, 3, 4}));

    strip->selectTheIndexPath({0, 5});
    // The cell starts at 400, and (320 - 80) / 2 = 120 points are left on each side of a centred
    // cell, which gives 280.
    EXPECT_EQ(strip->contentOffet().x, 5 * 80 - 120);
    EXPECT_EQ(strip->mainScrollerView()->contentOffset().x, 280);
    EXPECT_EQ(selectedLines(), (std::vector<int>{5}));
    auto cell = strip->cellForIndexPath(ui::IndexPath{0, 5});
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->frame().x(), 400);

    strip->moveItemToCenter(0);
    EXPECT_EQ(strip->contentOffet().x, 0);
    // Centring row 9 would need 720 - 120 = 600, but the content ends at 800 - 320 = 480. Row 0
    // would need -120 and is held at 0 in the same way.
    strip->moveItemToCenter(9);
    EXPECT_EQ(strip->contentOffet().x, 480) << "never beyond the largest offset";
    EXPECT_EQ(visibleLines(), (std::vector<int>{6, 7, 8, 9}));
    strip->moveItemToCenter(10); // not below lines: nothing
    EXPECT_EQ(strip->contentOffet().x, 480);
}

TEST_F(StripTest, FewCellsDoNotScroll) {
    days->count = 3;
    strip->reloadData();
    // Three cells take only 240 points, so the content is widened to the strip's own 320 and no
    // offset other than 0 is possible.
    EXPECT_EQ(strip->mainScrollerView()->contentSize(), (ui::Size{320, 30}));
    for (int i = 0; i < 3; ++i) {
        strip->moveItemToCenter(i);
        EXPECT_EQ(strip->contentOffet().x, 0);
    }
}

TEST_F(StripTest, TapsSelectTheDayUnderTheFingerOnce) {
    days->count = 3;
    strip->reloadData();
    // 300 / 80 gives row 3, which does not exist with three cells, so the last row is chosen.
    tapAt(300); // right of the last cell
    EXPECT_EQ(days->selected, (std::vector<int>{2}));
    EXPECT_EQ(selectedLines(), (std::vector<int>{2}));
    ASSERT_TRUE(strip->selectedIndexPath());
    EXPECT_EQ(strip->selectedIndexPath()->row, 2);

    tapAt(200); // the selected cell: nothing
    EXPECT_EQ(days->selected, (std::vector<int>{2}));

    tapAt(90);
    EXPECT_EQ(days->selected, (std::vector<int>{2, 1}));
    EXPECT_EQ(selectedLines(), (std::vector<int>{1}));
}

TEST_F(StripTest, ATapOnAScrolledStripCountsTheOffsetAndAFlingIgnoresTaps) {
    strip->reloadData();
    ASSERT_TRUE(host.driver.scroll(strip->mainScrollerView(), 160, 0)) << host.driver.lastError();
    // The strip picks the day under a finger as it lands, before the finger moves.
    host.driver.advance(0.01);
    days->selected.clear();
    EXPECT_EQ(strip->contentOffet().x, 160);
    // The offset is added before dividing: (160 + 10) / 80 gives row 2.
    tapAt(10);
    EXPECT_EQ(days->selected, (std::vector<int>{2}));

    // Between the begin and end of a drag a tap must not select, so the list stays as it was.
    strip->mainScrollerView()->beginDragging();
    tapAt(100);
    strip->mainScrollerView()->endDragging();
    EXPECT_EQ(days->selected, (std::vector<int>{2}));
}

TEST_F(StripTest, ScrolledOutCellsArePooledAndReloadDropsTheRest) {
    strip->reloadData();
    strip->mainScrollerView()->setContentOffset({160, 0});
    EXPECT_EQ(visibleLines(), (std::vector<int>{2, 3, 4, 5, 6}));
    // Rows 0 and 1 left the screen when the offset moved to 160, and these are the two pooled
    // cells.
    EXPECT_EQ(strip->pooledCellCount("day"), 2u);
    EXPECT_FALSE(strip->dequeueReusableCellWithIdentifier(""));
    EXPECT_EQ(strip->pooledCellCount("day"), 2u);

    auto before = strip->visibleCellsArray();
    strip->reloadData();
    EXPECT_EQ(strip->pooledCellCount("day"), 2u) << "cells removed by the reload are not pooled";
    for (auto& c : before) EXPECT_FALSE(c->superview());

    days->reuse = true;
    strip->mainScrollerView()->setContentOffset({320, 0});
    EXPECT_EQ(visibleLines(), (std::vector<int>{4, 5, 6, 7, 8}));
}

TEST_F(StripTest, AMissingCellLeavesAGap) {
    days->gapAt = 1;
    strip->reloadData();
    EXPECT_EQ(visibleLines(), (std::vector<int>{0, 2, 3, 4}));
    // The missing cell keeps its place: row 2 stays at 2 * 80 = 160 instead of moving up.
    EXPECT_EQ(strip->cellForIndexPath(ui::IndexPath{0, 2})->frame().x(), 160);
    EXPECT_FALSE(strip->cellForIndexPath(std::nullopt));
}

TEST_F(StripTest, ADataSourceWithoutAWidthKeepsTheLastOne) {
    days->width = std::nullopt;
    strip->reloadData();
    EXPECT_EQ(strip->lineWidth(), ZQHorizentalTableView::kDefaultLineWidth);
    EXPECT_EQ(visibleLines().size(), 9u); // 0 to 320 / 40
    days->width = 80;
    strip->reloadData();
    // A reload without a width must not fall back to the default, which would show nine cells
    // instead of five.
    days->width = std::nullopt;
    strip->reloadData();
    EXPECT_EQ(strip->lineWidth(), 80);
    EXPECT_EQ(visibleLines().size(), 5u);
}

TEST_F(StripTest, SelectingWithoutMoveMarksExactlyThatCell) {
    strip->reloadData();
    strip->selectTheIndexPath({0, 1});
    strip->selectTheIndexPathWithoutMove({0, 3});
    EXPECT_EQ(selectedLines(), (std::vector<int>{3}));
    // Centring row 3 would have moved the strip to 240 - 120 = 120, so 0 proves that it stayed.
    // Selecting row 1 before it had been held at 0 too.
    EXPECT_EQ(strip->contentOffet().x, 0);
    // Row 10 is outside the ten rows, so the earlier selection remains.
    strip->selectTheIndexPathWithoutMove({0, 10});
    EXPECT_EQ(strip->selectedIndexPath()->row, 3);
}

} // namespace
