/*
 * Follows the announcements from the host's reply to the pages on screen: first the parser and the
 * shared engine alone, then the whole channel opened from the home screen. NewsHost wraps a reply
 * function in a route, starts the client, and opens the channel by tapping the home entry. The
 * tests then read the pages, the dots and the alert. The shared data centre would outlive a
 * client, so NewsHost drops it at the end, and the engine test puts the URL roots back for the
 * same reason.
 */
#include <chrono>
#include <future>

#include <gtest/gtest.h>

#include "classes/common/Url.h"
#include "classes/common/controls/DottyPageControl.h"
#include "classes/shell/home/HomeViewController.h"
#include "classes/shell/news/LatestNewsDataCenter.h"
#include "classes/shell/news/LatestNewsEngine.h"
#include "classes/shell/news/LatestNewsViewController.h"
#include "classes/shell/news/MainPageViewController.h"
#include "hostsim/FakeHost.h"
#include "hostsim/protocol/ShellRoutes.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "tests/classes/shell/home/HomeHost.h"
#include "tests/support/ScreenHost.h"
#include "tests/support/SharedState.h"

namespace {

using hometest::HomeHost;
using hostsim::newsItem;

// The reply's readings: ids as numbers or texts, what counts as no announcement, and what
// cannot be read.
TEST(LatestNewsReply, ReadsAnnouncementsAndRefusesUnreadableOnes) {
    // The first id is a text and the second a number, and both are read as numbers. The second
    // record also shows that the other fields may be missing.
    auto list = LatestNewsEngine::parseNews(
        R"({"list":[{"id":"12","title":"t","deployTime":"2014-10-15 09:30:00","news":"n","status":"1"},{"id":7}]})");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0].no, 12);
    EXPECT_EQ((*list)[0].time, "2014-10-15 09:30:00");
    EXPECT_EQ((*list)[1].no, 7);
    // These replies give a list that is present but empty, which means no announcements. That
    // differs from the absent result below, which means a reply that could not be read.
    for (const char* none : {"not json", "[1,2]", "{}", R"({"list":[]})", R"({"list":null})"}) {
        SCOPED_TRACE(none);
        auto empty = LatestNewsEngine::parseNews(none);
        ASSERT_TRUE(empty);
        EXPECT_TRUE(empty->empty());
    }
    // One element that is not an object refuses the whole list, even though the element before it
    // is fine.
    EXPECT_FALSE(LatestNewsEngine::parseNews(R"({"list":[{"id":1},"text"]})"));
}

TEST(LatestNewsReply, TheSharedEngineIsMadeOnceAndFetchesTheNews) {
    auto engine = LatestNewsEngine::getInstance();
    ASSERT_TRUE(engine);
    EXPECT_EQ(LatestNewsEngine::getInstance(), engine);
    hostsim::FakeHost host;
    host.start();
    // The port is known once the host has started, so the roots are set after start() and before
    // the engine makes its request.
    Url::setAllRootsHost("127.0.0.1:" + std::to_string(host.port()));
    host.route(hostsim::kLatestNewsPath, [](const hostsim::Request&) {
        return hostsim::Reply::json({{"list", {newsItem(3, "新航线开通", "2014-10-15 09:30:00", "n")}}});
    });
    // Stays without a value until one of the callbacks runs. A failure stores 0, which ends the
    // wait at once and then fails the comparison with 1.
    std::optional<std::size_t> count;
    engine->getLatestNewsData([&](const std::vector<LatestNew>& news) { count = news.size(); },
                              [&](const std::string&) { count = 0; });
    // The callbacks refer to a local variable, so the test has to run the loop until the answer is
    // in before it returns.
    EXPECT_TRUE(foundation::RunLoop::main().runUntil([&] { return count.has_value(); }));
    EXPECT_EQ(count, 1u);
    host.stop();
    // Clears the roots, which would otherwise keep pointing later requests at a stopped host.
    Url::setAllRootsHost("");
}

// A client whose announcement route answers with the given function. The function is asked anew
// for each request, so a test can make it wait or build a long list.
struct NewsHost {
    explicit NewsHost(std::function<hostsim::Reply()> reply) : h(options(std::move(reply))) {}
    // Static because it runs while the member h is still being built. The route keeps its own copy
    // of the reply function, which is called after this has returned.
    static hometest::Options options(std::function<hostsim::Reply()> reply) {
        hometest::Options o;
        o.beforeLoad = [reply](hostsim::FakeHost& host) {
            host.route(hostsim::kLatestNewsPath, [reply](const hostsim::Request&) { return reply(); });
        };
        return o;
    }
    // Opens the channel from the home screen's news button and waits for the answer.
    std::shared_ptr<MainPageViewController> open() {
        // A failed tap or an unexpected screen gives null, and callers then print the driver's
        // last error.
        if (!h.driver.tap("最新公告")) return nullptr;
        auto screen = std::dynamic_pointer_cast<MainPageViewController>(h.top());
        if (!screen) return nullptr;
        // An answer ends in one of two ways, pages or an alert, so either one stops the wait. The
        // result is not checked here: after a timeout the caller's own assertions fail.
        h.driver.waitUntil([&] { return screen->scroll() || !h.alertMessage().empty(); });
        h.driver.settle();
        return screen;
    }
    // Runs before the client h is destroyed, and keeps one test's announcements from reaching the
    // next.
    ~NewsHost() { lanyu::testing::dropShared<LatestNewsDataCenter>(); }
    HomeHost h;
};

TEST(LatestNews, ThreeAnnouncementsMakeThreePages) {
    NewsHost n([] {
        return hostsim::Reply::json({{"list",
                                      {newsItem("12", "第一条", "2014-10-15 09:30:00", "正文一"),
                                       newsItem(2, "第二条", "2014-10-16 10:00:00", "正文二"),
                                       newsItem(3, "第三条", "2014", "正文三")}}});
    });
    auto screen = n.open();
    ASSERT_TRUE(screen) << n.h.driver.lastError();
    EXPECT_EQ(screen->title(), "最新公告");
    EXPECT_EQ(n.h.alertMessage(), "");
    // There is a slot for each announcement, but a slot stays null until its page is made.
    ASSERT_EQ(screen->pages().size(), 3u);
    EXPECT_EQ(screen->muArr()[0].no, 12);
    ASSERT_TRUE(screen->pages()[0] && screen->pages()[1]) << "the page shown and the next";
    EXPECT_EQ(screen->pages()[0]->newsTitle()->text(), "第一条");
    // The time is cut to its date, the first ten characters of "2014-10-15 09:30:00"; the third
    // announcement below has a time too short to cut.
    EXPECT_EQ(screen->pages()[0]->releaseTime()->text(), "发布时间：2014-10-15");
    EXPECT_EQ(screen->pages()[1]->news()->text(), "正文二");
    EXPECT_EQ(screen->page()->numberOfPages(), 3);
    EXPECT_EQ(screen->page()->currentPage(), 0);

    // A swipe to the second page moves the active dot and brings the third page.
    ASSERT_TRUE(n.h.driver.scroll(screen->scroll(), 320, 0)) << n.h.driver.lastError();
    // Scrolling by one page width of 320 gives 320 / 320 = page 1, whose right neighbour is the
    // third page.
    EXPECT_EQ(screen->page()->currentPage(), 1);
    ASSERT_TRUE(screen->pages()[2]);
    EXPECT_EQ(screen->pages()[2]->releaseTime()->text(), "发布时间：2014") << "a short time shows as it is";

    // The dots move the pages at once.
    screen->page()->setCurrentPage(2);
    screen->changePage(screen->page().get());
    // Setting the dots does not move the strip by itself, so the handler is called with the
    // control as its sender. The offset 2 * 320 = 640 is there without settling.
    EXPECT_EQ(screen->scroll()->contentOffset().x, 640);
}

// However many announcements come, the pages made are the one shown and its neighbours: a
// page per announcement (its screen, its labels, its text) cost memory past what shows.
TEST(LatestNews, ALongListMakesOnlyThePagesAroundTheOneShown) {
    NewsHost n([] {
        nlohmann::json list = nlohmann::json::array();
        for (int i = 0; i < 4000; ++i) list.push_back(newsItem(i, "公告" + std::to_string(i), "2014-10-15 09:30:00", "正文"));
        return hostsim::Reply::json({{"list", list}});
    });
    auto screen = n.open();
    ASSERT_TRUE(screen) << n.h.driver.lastError();
    // Lists the indexes of the slots that hold a page, which shows both the pages made and the
    // ones let go.
    auto made = [&] {
        std::vector<std::size_t> at;
        for (std::size_t i = 0; i < screen->pages().size(); ++i)
            if (screen->pages()[i]) at.push_back(i);
        return at;
    };
    EXPECT_EQ(screen->page()->numberOfPages(), 4000);
    // The first page has no left neighbour, so two pages are made instead of three.
    EXPECT_EQ(made(), (std::vector<std::size_t>{0, 1}));
    for (int swipe = 0; swipe < 3; ++swipe) ASSERT_TRUE(n.h.driver.scroll(screen->scroll(), 320, 0)) << n.h.driver.lastError();
    // Three swipes lead to page 3, so pages 2 to 4 exist and pages 0 and 1 have been released
    // again.
    EXPECT_EQ(made(), (std::vector<std::size_t>{2, 3, 4}));
    EXPECT_TRUE(n.h.driver.find("公告3")) << "the page shown reads its own announcement";
    std::size_t pagesInView = 0;
    // Counts children as wide as the strip itself. A page cleared from its slot but left in the
    // view would pass the check above and still be caught here.
    for (const auto& v : screen->scroll()->subviews()) pagesInView += v->frame().width() == screen->scroll()->frame().width();
    EXPECT_LE(pagesInView, 3u);

    // The dots jump far: the pages there are made, the ones left behind go.
    screen->page()->setCurrentPage(3999);
    screen->changePage(screen->page().get());
    // The last page has no right neighbour, and nothing around page 3 or along the way is kept
    // after the jump.
    EXPECT_EQ(made(), (std::vector<std::size_t>{3998, 3999}));
}

// What the traveller sees for each kind of answer without pages.
TEST(LatestNews, AnswersWithoutPages) {
    struct Case {
        std::string name;
        std::function<hostsim::Reply()> reply;
        std::string alert;
    };
    // Three outcomes: no announcements, which includes text that is not JSON; a list with an
    // unreadable element, reported as a format error; and an empty body or an HTTP 500, both
    // reported as a network failure.
    const std::vector<Case> cases = {
        {"empty list", [] { return hostsim::Reply::json({{"list", nlohmann::json::array()}}); }, "暂无最新公告"},
        {"not JSON", [] { return hostsim::Reply::nonJson(); }, "暂无最新公告"},
        {"element not an object", [] { return hostsim::Reply::json({{"list", {"x"}}}); }, "返回数据格式错误"},
        {"empty body", [] { return hostsim::Reply::empty(); }, "网络连接异常,请稍后再试!"},
        {"server error", [] { return hostsim::Reply::status(500); }, "网络连接异常,请稍后再试!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewsHost n(c.reply);
        auto screen = n.open();
        ASSERT_TRUE(screen) << n.h.driver.lastError();
        EXPECT_EQ(n.h.alertMessage(), c.alert);
        // Neither the strip nor the dots are built without announcements, so code that reads them
        // must allow for null.
        EXPECT_FALSE(screen->scroll());
        EXPECT_FALSE(screen->page());
    }
}

// Leaving the announcements before they arrive: the late answer alerts nothing over home.
TEST(LatestNews, LeavingMidRequestShowsNothingLater) {
    // The gate holds the reply back until the test has left the screen. The future is shared
    // because the reply is stored as a copyable function.
    auto gate = std::make_shared<std::promise<void>>();
    auto answered = gate->get_future().share();
    NewsHost n([answered] {
        // The limit matters when an assertion stops the test early: the client is destroyed before
        // the gate, and a handler waiting without end could block that.
        answered.wait_for(std::chrono::seconds(10));
        return hostsim::Reply::json({{"list", nlohmann::json::array()}}); // would alert "暂无最新公告"
    });
    auto home = n.h.top();
    ASSERT_TRUE(n.h.driver.tap("最新公告")) << n.h.driver.lastError();
    ASSERT_TRUE(std::dynamic_pointer_cast<MainPageViewController>(n.h.top()));
    ASSERT_TRUE(n.h.driver.back()) << n.h.driver.lastError() << n.h.driver.dump();
    n.h.driver.settle();
    ASSERT_EQ(n.h.top(), home);
    // Opened only once the home screen is back on top, so the answer is certain to arrive late.
    gate->set_value();
    // Waits until the late answer has been dealt with; without this the check for no alert could
    // pass simply because nothing had arrived yet.
    ASSERT_TRUE(lanyu::testing::waitUntilIdle(n.h.driver));
    EXPECT_EQ(n.h.alertMessage(), "");
    EXPECT_EQ(n.h.top(), home);
}

} // namespace
