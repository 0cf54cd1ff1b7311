/*
 * Runs a web view against an in-memory set of pages and checks the delegate calls, the history and
 * the handing over of telephone addresses. A request or link click first asks the delegate; if it
 * agrees, the load proceeds on the main run loop, so the tests call runUntilIdle before they look
 * at a finished page. A recorder turns the delegate calls into strings whose order is compared.
 * Some tests attach no page model, as they need no page content.
 */
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/WebView.h"

using namespace ui;

namespace {

// Delegate that logs its calls as text and turns down addresses containing the refuse string.
struct WebRecorder : WebViewDelegate {
    std::vector<std::string> log;
    std::string refuse;
    bool shouldStartLoad(WebView&, const net::URLRequest& r, WebNavigationType t) override {
        // Link clicks and back or forward moves get a suffix; other navigation types are logged
        // with the address alone.
        log.push_back("should " + r.url() + (t == WebNavigationType::LinkClicked ? " link" : t == WebNavigationType::BackForward ? " back" : ""));
        // The empty check is needed because find() of an empty string returns 0, not npos, which
        // would refuse every address.
        return r.url().find(refuse) == std::string::npos || refuse.empty();
    }
    void didStartLoad(WebView&) override { log.push_back("start"); }
    void didFinishLoad(WebView& w) override { log.push_back("finish " + w.pageTitle()); }
    void didFailLoad(WebView&, const net::NetError& e) override { log.push_back("fail " + std::to_string(e.code)); }
};

TEST(WebViewTest, ShouldStartCanRefuseALinkAndHistoryGoesBack) {
    auto model = std::make_shared<PageModel>();
    WebPage home;
    home.title = "首页";
    home.text = "欢迎";
    home.links = {{"值机", "http://m.example/checkin"}, {"打开应用", "lanyu://gotoApp=true"}};
    home.scriptAnswers["getShareContent()"] = "分享文字";
    model->addPage("http://m.example/", home);
    WebPage checkin;
    checkin.title = "值机";
    model->addPage("http://m.example/checkin", checkin);
    auto web = std::make_shared<WebView>(Rect(0, 0, 320, 480));
    auto rec = std::make_shared<WebRecorder>();
    rec->refuse = "lanyu://";
    web->setDelegate(rec);
    web->setPageModel(model);

    web->loadRequest(net::URLRequest("http://m.example/"));
    // Loading is already under way here, but the page arrives only once the run loop has run.
    EXPECT_TRUE(web->isLoading());
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(rec->log, (std::vector<std::string>{"should http://m.example/", "start", "finish 首页"}));
    EXPECT_EQ(web->stringByEvaluatingJavaScript("getShareContent()"), "分享文字");
    // The title is answered by the view itself; the page lists an answer for getShareContent()
    // only.
    EXPECT_EQ(web->stringByEvaluatingJavaScript("document.title"), "首页");
    EXPECT_FALSE(web->canGoBack());

    rec->log.clear();
    // clickLink returns true because the link exists, even though the delegate then refuses it.
    // The refusal leaves just the question in the log, with no start or fail, and the current page
    // stays.
    ASSERT_TRUE(web->clickLink("打开应用"));
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(rec->log, std::vector<std::string>{"should lanyu://gotoApp=true link"});
    EXPECT_EQ(web->currentURL(), "http://m.example/");

    rec->log.clear();
    web->clickLink("值机");
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(web->pageTitle(), "值机");
    ASSERT_TRUE(web->canGoBack());
    web->goBack();
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(rec->log.back(), "finish 首页");
    // The click on 值机 fills entries 0 to 2 with should, start and finish, so entry 3 is the first
    // one from goBack: the delegate is asked about going back too.
    EXPECT_EQ(rec->log[3], "should http://m.example/ back");
    EXPECT_FALSE(web->canGoBack());
    EXPECT_TRUE(web->canGoForward());

    // A host that cannot be reached fails the load.
    rec->log.clear();
    // The model has pages for m.example only, so this host counts as unreachable.
    web->loadRequest(net::URLRequest("http://nowhere.example/"));
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(rec->log.back(), "fail " + std::to_string(net::kURLErrorCannotConnectToHost));
}

// A page that loads its own address again (its script, a link to itself, a reload) replaces its
// entry, as a browser does: one Back leaves it. Another address, even with another query only,
// is a step of its own.
TEST(WebViewTest, APageLoadingItsOwnAddressAgainIsNoStepOfTheHistory) {
    const std::string home = "http://m.example/", coupons = "http://m.example/coupon.html";
    auto model = std::make_shared<PageModel>();
    for (const auto& [url, title] : {std::pair{home, "首页"}, {coupons, "优惠券"}, {coupons + "?page=2", "优惠券2"}}) {
        WebPage page;
        page.title = title;
        page.links = {{"优惠券", coupons}, {"下一页", coupons + "?page=2"}};
        model->addPage(url, page);
    }
    auto web = std::make_shared<WebView>(Rect(0, 0, 320, 480));
    web->setPageModel(model);
    // Reduces the history to its addresses so it can be compared as a plain list.
    auto history = [&] {
        std::vector<std::string> urls;
        for (const auto& r : web->history()) urls.push_back(r.url());
        return urls;
    };
    web->loadRequest(net::URLRequest(home));
    foundation::RunLoop::main().runUntilIdle();
    ASSERT_TRUE(web->clickLink("优惠券"));
    foundation::RunLoop::main().runUntilIdle();

    // Ways to load the coupon page while it is already showing. Each leaves the same page and
    // history behind, so the cases can run one after the other without a reset.
    struct Case {
        const char* name;
        std::function<void()> load;
    };
    const Case cases[] = {
        {"its script", [&] { web->navigate(coupons, WebNavigationType::Other); }},
        {"a link to itself", [&] { ASSERT_TRUE(web->clickLink("优惠券")); }},
        {"a reload", [&] { web->reload(); }},
        {"a request", [&] { web->loadRequest(net::URLRequest(coupons)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.load();
        foundation::RunLoop::main().runUntilIdle();
        EXPECT_EQ(web->pageTitle(), "优惠券");
        EXPECT_EQ(history(), (std::vector<std::string>{home, coupons}));
        EXPECT_FALSE(web->canGoForward());
    }
    ASSERT_TRUE(web->clickLink("下一页"));
    foundation::RunLoop::main().runUntilIdle();
    // Only the query differs from the current address, yet the history grows from two entries to
    // three.
    EXPECT_EQ(history(), (std::vector<std::string>{home, coupons, coupons + "?page=2"}));
    web->goBack();
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(web->pageTitle(), "优惠券");
    // Leaves the coupon page in one step, although it was loaded four more times above.
    web->goBack();
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(web->pageTitle(), "首页") << "one Back from the page that loaded itself again";
    EXPECT_FALSE(web->canGoBack());
}

TEST(WebViewTest, AViewGoneBeforeItsLoadEndsHearsNothing) {
    // The recorder is held outside the inner block, so it outlives the view and could still record
    // a late call.
    auto rec = std::make_shared<WebRecorder>();
    {
        auto web = std::make_shared<WebView>();
        web->setDelegate(rec);
        web->loadRequest(net::URLRequest("about:blank"));
    }
    foundation::RunLoop::main().runUntilIdle();
    // The single entry is the question asked during loadRequest. The start and finish would have
    // come from the run loop, after the view was destroyed.
    EXPECT_EQ(rec->log.size(), 1u);
}

// A telephone address is the system's to call, once the page's delegate lets it go; it loads
// no page, and the application keeps it with the addresses opened by a call as well.
TEST(WebViewTest, ATelephoneAddressGoesToTheApplication) {
    // openedURLs is compared as a whole below, so the application must start with none.
    Application::tearDown();
    auto web = std::make_shared<WebView>(Rect());
    auto rec = std::make_shared<WebRecorder>();
    rec->refuse = "tel:110";
    web->setDelegate(rec);
    // Covers a plain number, an upper-case scheme, a scheme with no number and an address the
    // delegate refuses. All four are put to the delegate, but tel:110 is missing from the opened
    // addresses.
    for (const char* address : {"tel:95530", "TEL:021-96990", "tel:", "tel:110"}) web->loadRequest(net::URLRequest(address));
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(web->isLoading());
    EXPECT_EQ(rec->log, (std::vector<std::string>{"should tel:95530", "should TEL:021-96990", "should tel:", "should tel:110"}));
    // A direct call skips the web view, so it adds to the opened addresses and not to the
    // recorder's log.
    EXPECT_TRUE(Application::shared().openURL("tel://95530"));
    EXPECT_EQ(Application::shared().openedURLs(),
              (std::vector<std::string>{"tel:95530", "TEL:021-96990", "tel:", "tel://95530"}));
    Application::tearDown();
}

} // namespace
