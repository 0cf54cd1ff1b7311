#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/WebView.h"

using namespace ui;

namespace {

struct WebRecorder : WebViewDelegate {
    std::vector<std::string> log;
    std::string refuse;
    bool shouldStartLoad(WebView&, const net::URLRequest& r, WebNavigationType t) override {
        log.push_back("should " + r.url() + (t == WebNavigationType::LinkClicked ? " link" : t == WebNavigationType::BackForward ? " back" : ""));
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
    EXPECT_TRUE(web->isLoading());
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(rec->log, (std::vector<std::string>{"should http://m.example/", "start", "finish 首页"}));
    EXPECT_EQ(web->stringByEvaluatingJavaScript("getShareContent()"), "分享文字");
    EXPECT_EQ(web->stringByEvaluatingJavaScript("document.title"), "首页");
    EXPECT_FALSE(web->canGoBack());

    rec->log.clear();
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
    EXPECT_EQ(rec->log[3], "should http://m.example/ back");
    EXPECT_FALSE(web->canGoBack());
    EXPECT_TRUE(web->canGoForward());

    // A host that cannot be reached fails the load.
    rec->log.clear();
    web->loadRequest(net::URLRequest("http://nowhere.example/"));
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(rec->log.back(), "fail " + std::to_string(net::kURLErrorCannotConnectToHost));
}

TEST(WebViewTest, AViewGoneBeforeItsLoadEndsHearsNothing) {
    auto rec = std::make_shared<WebRecorder>();
    {
        auto web = std::make_shared<WebView>();
        web->setDelegate(rec);
        web->loadRequest(net::URLRequest("about:blank"));
    }
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(rec->log.size(), 1u);
}

// A telephone address is the system's to call, once the page's delegate lets it go; it loads
// no page, and the application keeps it with the addresses opened by a call as well.
TEST(WebViewTest, ATelephoneAddressGoesToTheApplication) {
    Application::tearDown();
    auto web = std::make_shared<WebView>(Rect());
    auto rec = std::make_shared<WebRecorder>();
    rec->refuse = "tel:110";
    web->setDelegate(rec);
    for (const char* address : {"tel:95530", "TEL:021-96990", "tel:", "tel:110"}) web->loadRequest(net::URLRequest(address));
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(web->isLoading());
    EXPECT_EQ(rec->log, (std::vector<std::string>{"should tel:95530", "should TEL:021-96990", "should tel:", "should tel:110"}));
    EXPECT_TRUE(Application::shared().openURL("tel://95530"));
    EXPECT_EQ(Application::shared().openedURLs(),
              (std::vector<std::string>{"tel:95530", "TEL:021-96990", "tel:", "tel://95530"}));
    Application::tearDown();
}

} // namespace
