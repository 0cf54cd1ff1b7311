/*
 * Swipes along a row of covers inside a navigation screen and checks which cover is centred, what
 * the delegate hears and which covers stay alive. Pictures arrive in one of two ways: set by index
 * before the count is given, or drawn by a data source as covers come on screen. The fixture
 * builds the window and adds the row, and each test then attaches the recorder and sets the number
 * of images.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/testing/Driver.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/OpenFlowView.h"
#include "platform/ui/Window.h"

namespace {
using namespace ui;
using ui::testing::Driver;

// Draws card pictures on request, noting which cover asked.
struct CardDrawer : OpenFlowViewDataSource {
    foundation::Image openFlowViewImageForIndex(OpenFlowView&, int index) override {
        asked.push_back(index);
        // Four bytes a pixel, all 255. The last argument is the text a cover is later found and
        // read by.
        return foundation::Image(320, 120, std::vector<std::uint8_t>(320 * 120 * 4, 255), "乘客" + std::to_string(index));
    }
    std::vector<int> asked;
};

struct CoverChoices : OpenFlowViewDelegate {
    void openFlowViewSelectionDidChange(OpenFlowView&, int index) override { heard.push_back(index); }
    std::vector<int> heard;
};

class OpenFlowSwipes : public ::testing::Test {
public:
    void SetUp() override {
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        d.settle();
        nav->topViewController()->view()->addSubview(flow);
        d.settle();
    }
    // A 160 by 60 point card picture named by its text.
    static foundation::Image card(const std::string& text) {
        return foundation::Image(320, 120, std::vector<std::uint8_t>(320 * 120 * 4, 255), text);
    }

    // Declared first, so the manual clock is in place before the driver and views are built and
    // goes only after them, members being destroyed in reverse order.
    foundation::ScopedManualClock clock;
    Driver d;
    std::shared_ptr<Window> window = std::make_shared<Window>();
    std::shared_ptr<NavigationController> nav = std::make_shared<NavigationController>(std::make_shared<ViewController>());
    std::shared_ptr<OpenFlowView> flow = std::make_shared<OpenFlowView>(Rect{0, 64, 320, 90});
    std::shared_ptr<CoverChoices> recorder = std::make_shared<CoverChoices>();
    // Refers into the recorder, so it has to be declared after it.
    std::vector<int>& heard = recorder->heard;
};

TEST_F(OpenFlowSwipes, ASwipeCentresTheNextCoverAndTellsTheDelegateWithinTheRow) {
    flow->setDelegate(recorder);
    // Pictures and selection both come before the count and take effect when setNumberOfImages
    // lays out the covers.
    for (int i = 0; i < 3; ++i) flow->setImage(card("乘客" + std::to_string(i)), i);
    flow->setSelectedCover(-2); // below 1 reads as the first
    flow->setNumberOfImages(3);
    EXPECT_EQ(flow->selectedCoverIndex(), 0);
    EXPECT_TRUE(heard.empty()) << "the first selection is no change";
    // The 320 by 120 picture measures 160 by 60 points, so x is (320 - 160) / 2 = 80 and y is (90
    // - 60) / 2 = 15.
    EXPECT_EQ(flow->covers()[0]->frame(), (Rect{80, 15, 160, 60})) << "centred at its point size";
    ASSERT_TRUE(d.find("乘客0")) << "a cover reads as its picture's name\n" << d.dump();

    ASSERT_TRUE(d.swipe(flow, SwipeLeft)) << d.lastError();
    ASSERT_TRUE(d.swipe(flow, SwipeLeft)) << d.lastError();
    // The third swipe still succeeds as a gesture, but the last cover is already centred and
    // nothing is reported.
    ASSERT_TRUE(d.swipe(flow, SwipeLeft)) << d.lastError();
    EXPECT_EQ(heard, (std::vector<int>{1, 2})) << "no cover past the last";
    EXPECT_EQ(flow->covers()[2]->frame().x(), 80);
    EXPECT_TRUE(flow->covers()[2]->accessibilitySelected());
    ASSERT_TRUE(d.swipe(flow, SwipeRight)) << d.lastError();
    EXPECT_EQ(heard.back(), 1);

    flow->setNumberOfImages(3);
    EXPECT_EQ(flow->selectedCoverIndex(), 1) << "laying the covers out again keeps the selection";
}

TEST_F(OpenFlowSwipes, ADataSourceDrawsEachCoverAsItComesOnScreenAndTheLeavingOnesGo) {
    auto drawer = std::make_shared<CardDrawer>();
    flow->setDelegate(recorder);
    flow->setDataSource(drawer);
    // The data source is asked for cover 0 all the same, although a picture was set for it.
    flow->setImage(card("unused"), 0);
    flow->setNumberOfImages(50);
    EXPECT_EQ(drawer->asked, (std::vector<int>{0, 1})) << "the first cover and its right neighbour";
    // Held weakly, so that the test itself does not keep the cover alive.
    std::weak_ptr<View> first = flow->covers().front();

    for (int i = 0; i < 3; ++i) ASSERT_TRUE(d.swipe(flow, SwipeLeft)) << d.lastError();
    EXPECT_EQ(drawer->asked, (std::vector<int>{0, 1, 2, 3, 4})) << "one cover drawn per swipe, none again";
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(first.expired()) << "a cover off the row is let go with its picture";
    ASSERT_EQ(flow->firstShownIndex(), 2);
    std::vector<std::string> names;
    std::vector<double> xs;
    for (const auto& c : flow->covers()) {
        names.push_back(c->visibleText());
        xs.push_back(c->frame().x());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"乘客2", "乘客3", "乘客4"}));
    // Covers stand 170 points apart: 80 - 170 = -90 and 80 + 170 = 250. Each neighbour still shows
    // 70 points; the next one out, at -260, would end at -100, off the row.
    EXPECT_EQ(xs, (std::vector<double>{-90, 80, 250}));
    EXPECT_EQ(flow->subviews(), flow->covers()) << "subviews in index order";
    // covers() starts at firstShownIndex, here 2, so position 1 is cover 3.
    EXPECT_TRUE(flow->covers()[1]->accessibilitySelected());

    // Going back to cover 2 brings cover 1 in again and lets cover 4 go, so three remain.
    ASSERT_TRUE(d.swipe(flow, SwipeRight)) << d.lastError();
    EXPECT_EQ(drawer->asked.back(), 1) << "a cover that came back is drawn again";
    EXPECT_EQ(flow->covers().size(), 3u);
}

} // namespace
