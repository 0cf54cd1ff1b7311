/*
 * Pulls a list past its top and bottom edges and counts how often the two refresh views start
 * their actions. A pull that is long enough starts a view, which holds its strip open until
 * endRefreshing closes it; pulls made in between, or after the footer was told there is no more,
 * start nothing. The fixture wires the actions to counters that the test reads.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/testing/Driver.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

namespace {
using namespace ui;
using ui::testing::Driver;

// A list-like scroll view with a pull-down and a pull-up view, counting what they start.
class RefreshViews : public ::testing::Test {
public:
    void SetUp() override {
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        d.settle();
        // Twice the list's height of 400, so the bottom edge lies a real scroll away from the top.
        list->setContentSize({320, 800});
        nav->topViewController()->view()->addSubview(list);
        // The third text shows while the view is refreshing, the fourth once it has been told
        // there is no more.
        header->setTexts("下拉刷新", "释放刷新", "正在刷新", "");
        header->setAction([this] { ++reloads; });
        header->setOnEnd([this] { ++ends; });
        header->attachTo(list);
        footer->setTexts("上拉加载", "释放加载", "正在加载", "没有更多了");
        footer->setAction([this] { ++loads; });
        footer->attachTo(list);
        d.settle();
    }

    foundation::ScopedManualClock clock;
    Driver d;
    std::shared_ptr<Window> window = std::make_shared<Window>();
    std::shared_ptr<NavigationController> nav = std::make_shared<NavigationController>(std::make_shared<ViewController>());
    std::shared_ptr<ScrollView> list = std::make_shared<ScrollView>(Rect{0, 64, 320, 400});
    std::shared_ptr<RefreshView> header = std::make_shared<RefreshView>(RefreshView::Edge::Top);
    std::shared_ptr<RefreshView> footer = std::make_shared<RefreshView>(RefreshView::Edge::Bottom);
    int reloads = 0, loads = 0, ends = 0;
};

TEST_F(RefreshViews, APullPastTheirHeightStartsThemAndEndingClosesTheStrip) {
    EXPECT_TRUE(header->isHidden()) << "out of sight until pulled";
    ASSERT_TRUE(d.pull(list, Driver::Edge::Top, 30)) << d.lastError();
    EXPECT_EQ(reloads, 0) << "a short pull starts nothing";
    ASSERT_TRUE(d.pull(list, Driver::Edge::Top, 80)) << d.lastError();
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(header->isRefreshing());
    EXPECT_EQ(header->label()->text(), "正在刷新");
    // An open top strip is a negative offset: the content is pushed down by exactly the strip's
    // height.
    EXPECT_EQ(list->contentOffset().y, -RefreshView::kHeight) << "the strip stays open while it loads";
    ASSERT_TRUE(d.pull(list, Driver::Edge::Top, 80)) << d.lastError();
    EXPECT_EQ(reloads, 1) << "no second start while it runs";
    // No settle follows, so the end handler has run and both inset and offset are back at zero
    // before this call returns.
    header->endRefreshing();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(list->contentInset().top, 0);
    EXPECT_EQ(list->contentOffset().y, 0);

    ASSERT_TRUE(d.pull(list, Driver::Edge::Bottom, 80)) << d.lastError();
    EXPECT_EQ(loads, 1);
    // Set while the load is still running, so that the strip closes onto the fourth text.
    footer->setHasMore(false);
    footer->endRefreshing();
    EXPECT_EQ(footer->label()->text(), "没有更多了");
    ASSERT_TRUE(d.pull(list, Driver::Edge::Bottom, 80)) << d.lastError();
    EXPECT_EQ(loads, 1) << "told there is no more, it ignores pulls";
    header->beginRefreshing();
    EXPECT_EQ(reloads, 2) << "started from code";
}

} // namespace
