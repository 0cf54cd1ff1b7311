/*
 * Checks a segmented control and a search bar on a hosted screen. The fixture adds each control to
 * the top controller's view, then tests either drive it by touch through the host's driver or call
 * it directly, and read the outcome from button states, images, frames and a recording delegate.
 * Selection is observed through the buttons themselves, so taps and calls from code are judged by
 * the same helper.
 */
#include <gtest/gtest.h>

#include "classes/common/controls/CustomSearchBar.h"
#include "classes/common/controls/SegmentCustom.h"
#include "tests/support/ScreenHost.h"

namespace {

struct Choices : SegmentCustomDelegate {
    // Kept in call order, so an empty vector proves that the delegate was not called and {0} that
    // it was called once.
    std::vector<int> indexes;
    void selectWithButtonIndex(int index) override { indexes.push_back(index); }
};

class SegmentTest : public ::testing::Test {
protected:
    std::shared_ptr<SegmentCustom> make(const std::vector<std::string>& titles, ui::Rect frame = {0, 100, 320, 44}) {
        auto seg = std::make_shared<SegmentCustom>(frame, titles);
        host.nav->topViewController()->view()->addSubview(seg);
        return seg;
    }
    std::shared_ptr<ui::Button> button(SegmentCustom& seg, int i) {
        // Segment i carries the tag kFirstTag + i. The cast is unchecked, so the view under that
        // tag must be a button.
        return std::static_pointer_cast<ui::Button>(seg.viewWithTag(SegmentCustom::kFirstTag + i));
    }
    // Returns one flag per segment, so a single comparison catches both a missing selection and a
    // second one. Each call also checks that touch handling is the inverse of selection.
    std::vector<bool> selection(SegmentCustom& seg) {
        std::vector<bool> out;
        for (int i = 0; i < seg.segmentCount(); ++i) {
            auto b = button(seg, i);
            EXPECT_EQ(b->isSelected(), !b->isUserInteractionEnabled()) << "a selected segment takes no touches";
            out.push_back(b->isSelected());
        }
        return out;
    }

    // Declared before the host, so the manual clock is in place while the screen is built and
    // outlives it.
    foundation::ScopedManualClock clock;
    lanyu::testing::ScreenHost host;
};

TEST_F(SegmentTest, ThreeTitlesShareTheBandWithAMiddleSegment) {
    auto seg = make({"单程", "往返", "联程"}, {0, 100, 200, 30});
    ASSERT_EQ(seg->subviews().size(), 1u);
    EXPECT_EQ(seg->subviews()[0]->frame(), ui::Rect(0, 0, 320, 44)) << "the band ignores the control's frame";
    EXPECT_EQ(seg->subviews()[0]->backgroundColor(), ui::Color::rgb(248, 248, 248));
    // Three segments of 101 fill 303 of the 320 points, leaving 8 on the left and 9 on the right;
    // 7 above and below the 30-point height make up the 44.
    const double xs[] = {8, 109, 210};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(button(*seg, i)->frame(), ui::Rect(xs[i], 7, 101, 30)) << i;
    EXPECT_EQ(button(*seg, 0)->backgroundImageForState(ui::StateSelected)->name(), "seg01");
    EXPECT_EQ(button(*seg, 1)->backgroundImageForState(ui::StateNormal)->name(), "seg4");
    EXPECT_EQ(button(*seg, 1)->backgroundImageForState(ui::StateSelected)->name(), "seg05");
    EXPECT_EQ(button(*seg, 2)->backgroundImageForState(ui::StateHighlighted)->name(), "seg02_1");
    EXPECT_EQ(button(*seg, 0)->titleColorForState(ui::StateNormal), ui::Color::rgb(10, 95, 255));
    EXPECT_EQ(selection(*seg), (std::vector<bool>{true, false, false}));
}

TEST_F(SegmentTest, TapsKeepExactlyOneSegmentSelectedAndReportItsIndex) {
    auto seg = make({"单程", "往返"});
    // Images follow position as well as index: as the last of two, segment 1 shows seg02_1, while
    // as the middle of three it shows seg4.
    EXPECT_EQ(button(*seg, 1)->backgroundImageForState(ui::StateNormal)->name(), "seg02_1");
    auto choices = std::make_shared<Choices>();
    ASSERT_TRUE(host.driver.tap("往返")) << "no delegate yet: nothing is reported";
    EXPECT_EQ(selection(*seg), (std::vector<bool>{false, true}));
    seg->setMyDegegate(choices);
    host.driver.tap("往返"); // the selected segment takes no touches: the band gets the finger
    EXPECT_TRUE(choices->indexes.empty());
    ASSERT_TRUE(host.driver.tap("单程")) << host.driver.lastError();
    EXPECT_EQ(choices->indexes, (std::vector<int>{0}));
    EXPECT_EQ(selection(*seg), (std::vector<bool>{true, false}));
}

TEST_F(SegmentTest, SelectingFromCodeTellsNobody) {
    auto seg = make({"全部", "待支付", "已支付"});
    auto choices = std::make_shared<Choices>();
    seg->setMyDegegate(choices);
    seg->selectItemAtIndex(2);
    EXPECT_EQ(selection(*seg), (std::vector<bool>{false, false, true}));
    seg->selectItemAtIndex(3); // the count: nothing
    EXPECT_EQ(selection(*seg), (std::vector<bool>{false, false, true}));
    // The two out-of-range values differ: 3 leaves the selection alone, while -1 clears it.
    seg->selectItemAtIndex(-1);
    EXPECT_EQ(selection(*seg), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(choices->indexes.empty());

    // A lone segment is both first and last and has its own image, seg01_1 rather than seg01.
    auto one = make({"唯一"});
    EXPECT_EQ(button(*one, 0)->backgroundImageForState(ui::StateSelected)->name(), "seg01_1");
    EXPECT_EQ(SegmentCustom(ui::Rect(0, 0, 320, 44)).segmentCount(), 0);
}

TEST_F(SegmentTest, SearchBarWearsTheSystemColours) {
    auto bar = std::make_shared<CustomSearchBar>();
    bar->setFrame({0, 64, 320, 44}); // below the navigation bar
    host.nav->topViewController()->view()->addSubview(bar);
    EXPECT_EQ(bar->barTintColor(), ui::Color::rgb(248, 248, 248));
    bar->setShowsCancelButton(true);
    auto cancel = bar->cancelButton();
    EXPECT_EQ(cancel->titleForState(ui::StateNormal), "取消");
    EXPECT_EQ(cancel->titleColorForState(ui::StateNormal), ui::Color::gray());
    EXPECT_EQ(cancel->titleColorForState(ui::StateDisabled), ui::Color::lightGray());
    EXPECT_EQ(cancel->titleLabel()->font(), ui::Font::system(14));
    auto field = bar->searchField();
    // Forces a layout pass, so the layer values below are read after it.
    bar->setNeedsLayout();
    bar->layoutIfNeeded();
    EXPECT_EQ(field->layer().cornerRadius(), 6);
    EXPECT_EQ(field->layer().borderWidth(), 1);
    EXPECT_EQ(field->layer().borderColor(), ui::Color::lightGray());
    ASSERT_TRUE(host.driver.type(field, "北京")) << host.driver.lastError();
    EXPECT_EQ(bar->text(), "北京");
}

} // namespace
