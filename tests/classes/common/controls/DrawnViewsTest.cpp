/*
 * Checks small custom controls by reading back what they draw or build, not by comparing pixels.
 * Drawn views are asked for their recorded drawing, which is filtered by kind so that a test can
 * look at the order, colour, line width and path of a fill or stroke. Panels, labels and buttons
 * are checked through their subviews, layer values and images instead. Each test builds its own
 * views, so none depends on another having run.
 */
#include <gtest/gtest.h>

#include "classes/common/controls/DashView.h"
#include "classes/common/controls/DottyPageControl.h"
#include "classes/common/controls/POPView.h"
#include "classes/common/controls/RoundUIView.h"
#include "classes/common/controls/TriangleView.h"
#include "classes/common/controls/UIButtonCustom.h"
#include "classes/common/controls/ZQActivityLabel.h"
#include "classes/common/controls/ZQCircleView.h"

namespace {

// The drawing is requested afresh at each call, so a list taken before a setter does not show that
// setter's effect.
std::vector<ui::DrawOp> fills(ui::View& v) { return v.drawing().opsOfKind(ui::DrawOp::FillPath); }
std::vector<ui::DrawOp> strokes(ui::View& v) { return v.drawing().opsOfKind(ui::DrawOp::StrokePath); }

TEST(DrawnViews, TriangleFillsAndBordersOnlyItsSlantedSides) {
    auto plain = std::make_shared<TriangleView>(ui::Rect(0, 0, 20, 10));
    EXPECT_EQ(plain->triangleColor(), ui::Color::white(239 / 255.0));
    EXPECT_EQ(plain->backgroundColor(), ui::Color::clear());

    // An explicit nullopt is not the same as leaving the colour out: the first gives dark gray,
    // the second the light 239 gray above.
    auto t = std::make_shared<TriangleView>(ui::Rect(0, 0, 20, 10), std::nullopt);
    EXPECT_EQ(t->triangleColor(), ui::Color::darkGray());
    auto f = fills(*t);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].color, ui::Color::darkGray());
    auto s = strokes(*t);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].color, ui::Color::rgb(170, 178, 196));
    EXPECT_EQ(s[1].color, ui::Color::darkGray()) << "the base line disappears into the panel below";
    auto base = s[1].path.flatten();
    ASSERT_EQ(base.size(), 2u);
    EXPECT_EQ(base[0], (ui::Point{0, 10}));
    EXPECT_EQ(base[1], (ui::Point{20, 10}));
}

TEST(DrawnViews, RoundViewKeepsItsOwnBackgroundClearAndDefaultsItsRadius) {
    auto v = std::make_shared<RoundUIView>(ui::Rect(0, 0, 100, 40), 0);
    v->setBackgroundColor(ui::Color::red());
    EXPECT_EQ(v->backgroundColor(), ui::Color::clear());
    EXPECT_EQ(v->roundBackgroundColor(), ui::Color::red());
    auto s = strokes(*v);
    ASSERT_EQ(s.size(), 7u); // the middle band, two edge bands, four corner arcs
    EXPECT_EQ(v->readius(), 12);
    // The bands add up to the full height: 40 - 2 * 12 = 16 for the middle and 12 for each edge
    // band.
    EXPECT_EQ(s[0].lineWidth, 40 - 2 * 12);
    EXPECT_EQ(s[1].lineWidth, 12);
    for (const auto& op : s) EXPECT_EQ(op.color, ui::Color::red());
    EXPECT_EQ(RoundUIView().readius(), 12);
}

TEST(DrawnViews, CircleIsCutByANarrowViewAndDisappearsWithoutColour) {
    auto dot = std::make_shared<ZQCircleView>(ui::Rect(0, 0, 20, 10));
    auto f = fills(*dot);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].color, ui::Color::rgb(255, 254, 250));
    auto arc = f[0].path.elements().front();
    ASSERT_EQ(arc.kind, ui::BezierPath::Element::Arc);
    // The arc values are centre x, centre y and radius. A 20 by 10 view gives centre (10, 5) and
    // radius 10, so the circle runs from y -5 to 15 and the view cuts it above and below.
    EXPECT_EQ(arc.v[0], 10);
    EXPECT_EQ(arc.v[1], 5);
    EXPECT_EQ(arc.v[2], 10) << "radius of half the larger side";
    dot->setCircleEnable(false);
    EXPECT_EQ(fills(*dot)[0].color, ui::Color::rgb(193, 193, 193));
    dot->setCircleColor(std::nullopt);
    EXPECT_TRUE(dot->drawing().ops().empty());
}

TEST(DrawnViews, PanelsLabelsAndButtons) {
    auto cell = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 105));
    auto dash = std::make_shared<DashView>(ui::Rect(10, 10, 300, 85));
    cell->addSubview(dash);
    EXPECT_EQ(dash->layer().borderWidth(), 1);
    ASSERT_EQ(dash->subviews().size(), 1u);
    // The band is 20 high and sits at the bottom of the 85-point panel: 85 - 20 = 65.
    EXPECT_EQ(dash->subviews()[0]->frame(), ui::Rect(0, 65, 300, 20));
    EXPECT_EQ(dash->subviews()[0]->backgroundColor(), ui::Color::rgb(0, 102, 153));

    auto tagLabel = std::make_shared<ZQActivityLabel>(ui::Rect(0, 0, 60, 20));
    cell->addSubview(tagLabel);
    ASSERT_TRUE(tagLabel->textLabel());
    EXPECT_EQ(tagLabel->textLabel()->superview(), tagLabel);
    // The text is inset by 4 at the sides and 2 above and below: 60 - 8 = 52 and 20 - 4 = 16.
    EXPECT_EQ(tagLabel->textLabel()->frame(), ui::Rect(4, 2, 52, 16));
    EXPECT_EQ(tagLabel->textLabel()->tag(), 1);
    EXPECT_EQ(tagLabel->layer().borderColor(), ui::Color::rgb(0, 191, 0));

    UIButtonCustom channel;
    channel.setIndex(3);
    EXPECT_EQ(channel.index(), 3);

    DottyPageControl dots(ui::Rect(0, 0, 100, 20));
    EXPECT_EQ(dots.currentPageIndicatorImage()->name(), "latestnew_page_point_2.png");
    EXPECT_EQ(dots.pageIndicatorImage()->name(), "latestnew_page_point_1.png");
}

TEST(DrawnViews, BubblePointsDownFromItsBody) {
    auto pop = std::make_shared<POPView>(ui::Rect(0, 0, 100, 50));
    auto f = fills(*pop);
    ASSERT_EQ(f.size(), 1u);
    auto points = f[0].path.flatten();
    // y grows downwards, so the largest y is the lowest point of the bubble.
    double maxY = 0;
    for (auto p : points) maxY = std::max(maxY, p.y);
    EXPECT_EQ(maxY, 50) << "the tip reaches the bottom edge";
    // This relies on the order in which the path is built: the tip has to be its second point, at
    // half the width of 100.
    EXPECT_EQ(points[1], (ui::Point{50, 50}));
}

} // namespace
