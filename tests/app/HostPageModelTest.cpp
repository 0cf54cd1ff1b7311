// Host pages as the program reads them, and what reading and using one costs. Cost is measured
// by what a busy machine does not change: the bytes the read page keeps, and the bytes the work
// asks of the heap (every address made absolute copies the page's address a few times over).
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/HostPageModel.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/WebView.h"
#include "tests/support/HeapAsked.h"

namespace {

using lanyu::testing::heapAskedBy;

// The bytes of text a read page holds.
std::size_t keptBytes(const ui::WebPage& page) {
    std::size_t n = page.title.size() + page.text.size() + page.base.size();
    for (const auto& link : page.links) n += link.text.size() + link.url.size();
    for (const auto& [statement, answer] : page.scriptAnswers) n += statement.size() + answer.size();
    for (const auto& [name, address] : page.scriptLinks) n += name.size() + address.size();
    for (const auto& [form, fields] : page.formFields) {
        n += form.size();
        for (const auto& [field, value] : fields) n += field.size() + value.size();
    }
    return n;
}

// `piece` once for each of 0 .. count-1, every "N" in it the number.
std::string numbered(const std::string& piece, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        std::string one = piece;
        for (auto at = one.find('N'); at != std::string::npos; at = one.find('N', at))
            one.replace(at, 1, std::to_string(i));
        out += one;
    }
    return out;
}

const std::string kLong(65536, 'p');
const std::string kLongPath = "http://127.0.0.1:9/" + kLong + "/list.html";
const std::string kLongPathDir = "http://127.0.0.1:9/" + kLong + "/";
const std::string kLongQuery = "?q=" + std::string(65536, 'q');

TEST(HostPageModelTest, ReadsTitleTextAndLinksAsAPersonSeesThem) {
    const std::string base = "http://127.0.0.1:9/advertisement/page/list.html?x=1";
    const ui::WebPage page = HostPageModel::read(
        "<html><head><title> 活动 &amp; 专区 </title><script>var a = '<b>';</script></head>"
        "<body><h1>活动</h1><p>春季&nbsp;特惠</p>\n<ul><li><a href=\"spring.html?a=1&amp;b=2\">春季</a></li>"
        "<li><a href='/m/member.html'>会员日</a></li><li><a href=\"http://other/x\">外部</a></li>"
        "<li><a href=\"../up.html#top\">上一级</a></li><li><a href=\"javascript:void(0)\">无</a></li></ul></body></html>",
        base);
    EXPECT_EQ(page.title, "活动 & 专区");
    EXPECT_EQ(page.text, "活动 春季 特惠 春季 会员日 外部 上一级 无");
    struct Link {
        std::string text, written, address;
    };
    const std::vector<Link> links = {
        {"春季", "spring.html?a=1&b=2", "http://127.0.0.1:9/advertisement/page/spring.html?a=1&b=2"},
        {"会员日", "/m/member.html", "http://127.0.0.1:9/m/member.html"},
        {"外部", "http://other/x", "http://other/x"},
        {"上一级", "../up.html#top", "http://127.0.0.1:9/advertisement/up.html#top"},
        {"无", "javascript:void(0)", "javascript:void(0)"},
    };
    EXPECT_EQ(page.base, base);
    ASSERT_EQ(page.links.size(), links.size());
    for (std::size_t i = 0; i < links.size(); ++i) {
        SCOPED_TRACE(links[i].text);
        EXPECT_EQ(page.links[i].text, links[i].text);
        EXPECT_EQ(page.links[i].url, links[i].written);
        EXPECT_EQ(page.addressOf(page.links[i].url), links[i].address);
        EXPECT_EQ(page.linkNamed(links[i].text), links[i].address);
        EXPECT_EQ(page.linkNamed(links[i].address), links[i].address);
    }
    EXPECT_EQ(page.linkNamed("夏季"), std::nullopt);
}

// Shapes of page that once copied the page's address, or a form's name, once per item: read
// now, each keeps no more than its own text and asks the heap for a few times the page's size.
TEST(HostPageModelTest, NoShapeOfPageHoldsALongTextOncePerItem) {
    constexpr int kItems = 2000;
    const std::string userAddress = "http://u@127.0.0.1:9/shop/list.html" + kLongQuery;
    const std::string upperAddress = "http://SHOP.Example/shop/list.html" + kLongQuery;
    const std::string longId(65536, 'f');
    struct Case {
        const char* name;
        std::string url, html;
        std::function<void(const ui::WebPage&)> check;
    };
    const Case cases[] = {
        {"links never closed under a long path", kLongPath, "<html><body>" + numbered("<a href=\"N.html\">N ", kItems) + "</a>",
         [&](const ui::WebPage& page) {
             ASSERT_EQ(page.links.size(), 1u) << "only the last opening is closed";
             EXPECT_EQ(page.addressOf(page.links[0].url), kLongPathDir + std::to_string(kItems - 1) + ".html");
         }},
        {"short links closed under a long path", kLongPath, numbered("<a href=\"N.html\">N</a>", kItems),
         [&](const ui::WebPage& page) {
             ASSERT_EQ(page.links.size(), std::size_t{kItems}) << "every link is kept";
             EXPECT_EQ(page.links[7].url, "7.html");
             EXPECT_EQ(page.addressOf(page.links[7].url), kLongPathDir + "7.html");
         }},
        {"script links under a long path", kLongPath,
         "<script>" + numbered("function goN(){location.href='N.html'}\n", kItems) + "</script>",
         [&](const ui::WebPage& page) {
             ASSERT_EQ(page.scriptLinks.size(), std::size_t{kItems});
             EXPECT_EQ(page.scriptLinks.at("go7"), "7.html");
             EXPECT_EQ(page.addressOf(page.scriptLinks.at("go7")), kLongPathDir + "7.html");
         }},
        {"links under a user name and a long query", userAddress, numbered("<a href=\"N.html\">N</a>", kItems),
         [&](const ui::WebPage& page) {
             ASSERT_EQ(page.links.size(), std::size_t{kItems});
             EXPECT_EQ(page.addressOf(page.links[7].url), "http://u@127.0.0.1:9/shop/7.html");
             EXPECT_EQ(page.addressOf("/7.html"), "http://u@127.0.0.1:9/7.html");
         }},
        {"links under an upper-case host and a long query", upperAddress, numbered("<a href=\"?page=N\">N</a>", kItems),
         [&](const ui::WebPage& page) {
             ASSERT_EQ(page.links.size(), std::size_t{kItems});
             EXPECT_EQ(page.addressOf(page.links[7].url), "http://SHOP.Example/shop/list.html?page=7");
         }},
        {"a form's long name over many fields", kLongPath,
         "<form id=\"" + longId + "\">" + numbered("<input name=\"fN\" value=\"vN\">", kItems) + "</form>",
         [&](const ui::WebPage& page) {
             HostPageModel model;
             EXPECT_EQ(model.evaluate(page, kLongPath, "SA.storage.getFormCache('" + longId + "').f7"), "v7");
             EXPECT_EQ(model.evaluate(page, kLongPath, "SA.storage.getFormCache('" + longId + "').f" + std::to_string(kItems)), "");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::WebPage page;
        const std::size_t asked = heapAskedBy([&] { page = HostPageModel::read(c.html, c.url); });
        const std::size_t size = c.html.size() + c.url.size();
        // Reading a long address for each item asks the heap for hundreds of times this.
        EXPECT_LE(asked, 16 * size);
        EXPECT_LE(keptBytes(page), 2 * c.html.size() + c.url.size());
        c.check(page);
    }
}

// The web view makes an address absolute when a person or the page's script uses it: one
// address, whatever the page holds.
TEST(HostPageModelTest, AnAddressIsMadeAbsoluteWhenItIsUsed) {
    constexpr int kItems = 2000;
    const std::string userAddress = "http://u@127.0.0.1:9/shop/list.html" + kLongQuery;
    struct Asked : ui::WebViewDelegate {
        std::vector<std::string> urls;
        bool shouldStartLoad(ui::WebView&, const net::URLRequest& r, ui::WebNavigationType) override {
            urls.push_back(r.url());
            return false;
        }
    };
    struct Case {
        const char* name;
        std::string url, html;
        std::function<void(ui::WebView&)> use;
        std::string goesTo;
    };
    const std::string links = numbered("<a href=\"N.html\">第N页</a>", kItems);
    const std::string script = "<script>" + numbered("function goN(){location.href='N.html'}\n", kItems) + "</script>";
    const Case cases[] = {
        {"the last link by its text", userAddress, links, [](ui::WebView& w) { EXPECT_TRUE(w.clickLink("第1999页")); },
         "http://u@127.0.0.1:9/shop/1999.html"},
        {"a link by its address", userAddress, links,
         [](ui::WebView& w) { EXPECT_TRUE(w.clickLink("http://u@127.0.0.1:9/shop/3.html")); },
         "http://u@127.0.0.1:9/shop/3.html"},
        {"the last script link", kLongPath, script,
         [](ui::WebView& w) { w.stringByEvaluatingJavaScript("go1999()"); }, kLongPathDir + "1999.html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto web = std::make_shared<ui::WebView>();
        web->setPageModel(std::make_shared<HostPageModel>());
        web->loadHTMLString(c.html, c.url);
        foundation::RunLoop::main().runUntilIdle();
        ASSERT_TRUE(web->page());
        auto asked = std::make_shared<Asked>();
        web->setDelegate(asked);
        const std::size_t heap = heapAskedBy([&] {
            c.use(*web);
            foundation::RunLoop::main().runUntilIdle();
        });
        EXPECT_EQ(asked->urls, std::vector<std::string>{c.goesTo});
        // Each address made absolute copies the page's a few times; every link's would be
        // thousands of times.
        EXPECT_LE(heap, 64 * c.url.size());
    }
}

// Naming a link by its address makes the page's links absolute one by one: on a page of many
// links under a long address, that stops at a bound, and the links past it are found by text.
TEST(HostPageModelTest, NamingALinkByItsAddressReadsABoundedStretch) {
    constexpr int kItems = 4000;
    const ui::WebPage page = HostPageModel::read(numbered("<a href=\"N.html\">第N页</a>", kItems), kLongPath);
    std::optional<std::string> found;
    const std::size_t heap = heapAskedBy([&] { found = page.linkNamed("http://nowhere.example/"); });
    EXPECT_EQ(found, std::nullopt);
    // Every link made absolute would ask for more than 4000 times the page's address.
    EXPECT_LE(heap, 10 * ui::WebPage::kMostAddressCharacters);
    EXPECT_EQ(page.linkNamed(kLongPathDir + "9.html"), kLongPathDir + "9.html");
    EXPECT_EQ(page.linkNamed(kLongPathDir + "3999.html"), std::nullopt) << "past the bound";
    EXPECT_EQ(page.linkNamed("第3999页"), kLongPathDir + "3999.html");
}

// The web view keeps the page it is handed, not a copy of it: showing a page asks the heap for
// little more than reading it did.
TEST(HostPageModelTest, TheWebViewHoldsOneCopyOfAPage) {
    const std::string url = "http://127.0.0.1:9/news.html";
    const std::string html = "<html><body><p>" + numbered("第N条消息。", 40000) + "</p></body></html>";
    const std::size_t reading = heapAskedBy([&] { (void)HostPageModel::read(html, url); });
    auto web = std::make_shared<ui::WebView>();
    web->setPageModel(std::make_shared<HostPageModel>());
    const std::size_t showing = heapAskedBy([&] {
        web->loadHTMLString(html, url);
        foundation::RunLoop::main().runUntilIdle();
    });
    ASSERT_TRUE(web->page());
    EXPECT_LT(showing, reading + web->page()->text.size() / 2);
}

} // namespace
