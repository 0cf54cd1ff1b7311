/*
 * Runs the web screen against a local fake host and checks how it loads pages, intercepts app
 * links, reminds and shares. Opening a screen sends a probe to the host; its status decides
 * between the page and the failure panel, and the page's content normally comes from the shared
 * page model. Tapped links may load another page, or be caught and turned into flight tabs, a
 * flight search or a promotion search. The tests therefore prepare both sides first, a server
 * route and a model page, then open the screen and wait for requests or alerts before judging the
 * result.
 */
#include <filesystem>
#include <fstream>
#include <future>

#include <gtest/gtest.h>

#include "classes/common/StringUtil.h"
#include "classes/flights/search/FlightDataCenter.h"
#include "classes/flights/search/FlightDisplayViewController.h"
#include "classes/flights/search/FlightQueryViewController.h"
#include "classes/flights/special/ActivityFlightDisplayViewController.h"
#include "classes/web/CommonWebViewController.h"
#include "classes/web/COShareView.h"
#include "classes/flights/search/FlightLinkActions.h"
#include "classes/common/Url.h"
#include "hostsim/FakeHost.h"
#include "hostsim/protocol/FlightSearchRoutes.h"
#include "hostsim/sample/SampleTimetable.h"
#include "platform/foundation/Sandbox.h"
#include "platform/net/URLConnection.h"
#include "tests/support/HttpTestSupport.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageModel.h"
#include "platform/ui/TabBarController.h"
#include "tests/support/ScreenHost.h"

namespace {

using nlohmann::json;

class WebScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The server has to run before anything else here, since the root host set at the end
        // contains its port.
        server.start();
        server.route("GET", "page/a.html", hostsim::Reply::text(200, "<html>a</html>"));
        server.route("GET", "page/b.html", hostsim::Reply::text(200, "<html>b</html>"));
        model = std::make_shared<ui::PageModel>();
        // The shared model is replaced by a fresh one for each test, so pages added by an earlier
        // test cannot satisfy a later one.
        ui::PageModel::setShared(model);
        home = host.nav->topViewController();
        // Result links search the flight host on this server.
        flights = hostsim::installFlightSearch(server, httptest::testKeys());
        Url::setAllRootsHost("127.0.0.1:" + std::to_string(server.port()));
    }
    void TearDown() override {
        // Answers that a test held back are let go first, also when the test stopped early on a
        // failed assertion. The root host is a static setting and is taken back for the tests that
        // follow.
        flights->releaseAll();
        Url::setAllRootsHost("");
    }

    // The base address ends with a slash, so paths are given without a leading one.
    std::string url(const std::string& path) const { return server.baseUrl() + path; }
    // Declared ahead of the server, so it is destroyed after it: the search host outlives the
    // server it was installed on.
    std::shared_ptr<hostsim::FlightSearchHost> flights;
    // Supplies just what the web view shows. The probe is answered by the server, so a path also
    // needs a route there before its page can load.
    void addPage(const std::string& path, std::vector<ui::WebLink> links = {}) {
        ui::WebPage page;
        page.title = path;
        page.text = "页面 " + path;
        page.links = std::move(links);
        model->addPage(url(path), page);
    }
    // Opens a web screen on the address and waits until its page has loaded (or it gave up).
    std::shared_ptr<CommonWebViewController> open(const std::string& address, const std::string& title = "活动") {
        auto web = std::make_shared<CommonWebViewController>();
        web->setUrlString(address);
        web->setTitle(title);
        host.nav->push(web, false);
        host.driver.settle();
        // Ends on success and on failure alike, so a caller that needs the page still has to check
        // for it.
        EXPECT_TRUE(host.driver.waitUntil([&] {
            return web->myWebView()->page().has_value() || !web->loadFailView()->isHidden();
        }));
        host.driver.settle();
        return web;
    }
    std::shared_ptr<ui::ViewController> top() { return host.nav->topViewController(); }
    std::string answerAlert() {
        host.driver.settle();
        auto alert = ui::Application::shared().visibleAlert();
        // No alert reads as "", which lets a table of cases state "nothing is said" as an empty
        // text.
        if (!alert) return "";
        std::string message = alert->message();
        EXPECT_TRUE(host.driver.tapAlertButton("确定"));
        return message;
    }
    // "yyyyMMddHHmmss" of now plus the given seconds.
    std::string actTime(double seconds) {
        // Based on the manual clock, so advancing that clock brings the start nearer. A negative
        // number gives a start in the past; fractions of a second are cut off.
        auto when = foundation::Clock::current().wallNow() + std::chrono::seconds(static_cast<long long>(seconds));
        return StringUtil::formatterDateToString(when, "yyyyMMddHHmmss");
    }

    foundation::ScopedManualClock clock;
    // Declared between the clock and the screen host. The screens go first on destruction, while
    // the server they talk to still exists.
    hostsim::FakeHost server;
    std::shared_ptr<ui::PageModel> model;
    lanyu::testing::ScreenHost host;
    std::shared_ptr<ui::ViewController> home;
};

TEST_F(WebScreenTest, TheProbeDecidesWhetherThePageLoads) {
    // 400 and 401 stand on either side of the limit. The redirect status comes without a target
    // here and still counts as loadable.
    for (int status : {200, 302, 400, 401, 404, 500}) {
        SCOPED_TRACE(status);
        // Setting the route again replaces the earlier answer, so one path serves all the
        // statuses.
        server.route("GET", "page/probe.html", hostsim::Reply::text(status, "x"));
        addPage("page/probe.html");
        auto web = open(url("page/probe.html"));
        const bool loads = status <= 400;
        EXPECT_EQ(web->myWebView()->page().has_value(), loads);
        EXPECT_EQ(web->loadFailView()->isHidden(), loads);
        EXPECT_EQ(web->myWebView()->isHidden(), !loads);
        if (!loads) {
            EXPECT_TRUE(host.driver.find("抱歉！加载失败，请重试"));
            EXPECT_TRUE(host.driver.find("重试"));
        }
        // Closes the screen so that the next status starts from the home screen with a new web
        // screen.
        host.nav->popToRoot(false);
        host.driver.settle();
    }
}

// Pages read from the host, as the program's web views read them.
struct HostPages : ui::PageModel {
    std::optional<ui::WebPage> pageFor(const net::URLRequest& request) override {
        // The request is made on another thread, but get() waits for it, so the caller is blocked
        // until the answer or the error is there.
        auto result = std::async(std::launch::async, [request] { return net::URLConnection::sendSynchronousRequest(request); }).get();
        // A failed transfer gives no page at all. An answer with an error status still becomes a
        // page that carries that status.
        if (result.error || !result.response) return std::nullopt;
        ui::WebPage page;
        page.text = result.data;
        page.status = result.response->statusCode;
        return page;
    }
};

TEST_F(WebScreenTest, APageIsFetchedOnce) {
    // Takes the place of the fixture's model, so addPage would have no effect in this test; the
    // page has to come from the server.
    ui::PageModel::setShared(std::make_shared<HostPages>());
    server.route("GET", "page/pass.html", hostsim::Reply::text(200, "<html>登机牌 LY101 12A</html>"));
    auto web = open(url("page/pass.html"));
    ASSERT_TRUE(web->myWebView()->page().has_value());
    EXPECT_EQ(web->myWebView()->page()->text, "<html>登机牌 LY101 12A</html>");
    EXPECT_EQ(web->myWebView()->currentURL(), url("page/pass.html"));
    // A probe followed by a separate load would count two requests here.
    EXPECT_EQ(server.requestsTo("page/pass.html").size(), 1u);
}

// A page that moved to another host shows under the address it came from after the redirect:
// its links, its keys and the share text all name that host.
TEST_F(WebScreenTest, ARedirectedPageShowsUnderItsFinalAddress) {
    // A second server gives the redirect a different port, so the old and the new address cannot
    // be mistaken for each other.
    hostsim::FakeHost other;
    other.start();
    // The share key stands in the final address and not in the one opened, so isShare() can be
    // true only if the keys are read after the redirect.
    const std::string moved = other.baseUrl() + "promo/b.html?isShare=true";
    other.route("GET", "promo/b.html", hostsim::Reply::text(200, "<html>b</html>"));
    server.route("GET", "page/moved.html", hostsim::Reply::redirect(302, moved));
    // Added to the model directly, because addPage would put this server's address in front of the
    // path.
    model->addPage(moved, {"活动详情", "新的活动", {{"详情", other.baseUrl() + "promo/detail.html"}}, {}, {}, 200});
    auto web = open(url("page/moved.html"));
    ASSERT_TRUE(web->myWebView()->page().has_value());
    EXPECT_EQ(web->myWebView()->page()->title, "活动详情");
    EXPECT_EQ(web->myWebView()->currentURL(), moved);
    EXPECT_EQ(web->urlString(), moved);
    EXPECT_TRUE(web->isShare()) << "the keys are read from the page's own address";
    EXPECT_EQ(web->navigationItem().rightBarButtonItem(), web->shareBtn());
}

TEST_F(WebScreenTest, RetryProbesAgainAndLoadsThePage) {
    server.route("GET", "page/flaky.html", hostsim::Reply::status(404));
    addPage("page/flaky.html");
    auto web = open(url("page/flaky.html"));
    ASSERT_FALSE(web->loadFailView()->isHidden());
    // The route is changed before the tap, so the retry finds a host that has recovered while the
    // screen is still the one that failed.
    server.route("GET", "page/flaky.html", hostsim::Reply::text(200, "ok"));
    ASSERT_TRUE(host.driver.tap("重试"));
    ASSERT_TRUE(host.driver.waitUntil([&] { return web->myWebView()->page().has_value(); }));
    EXPECT_TRUE(web->loadFailView()->isHidden());
    EXPECT_FALSE(web->myWebView()->isHidden());
    // One request for the first probe and one for the retry. The content comes from the model and
    // adds none.
    EXPECT_EQ(server.requestsTo("page/flaky.html").size(), 2u);
}

TEST_F(WebScreenTest, AProbeThatFailsBeforeTheScreenAppearsShowsThePanelOnAppearing) {
    server.route("GET", "page/gone.html", hostsim::Reply::closeWithoutReply());
    auto web = std::make_shared<CommonWebViewController>();
    web->setUrlString(url("page/gone.html"));
    web->view(); // loads the view, which starts the probe
    // Waits until the host has seen the probe. Without this the check below could pass simply
    // because nothing had been asked yet.
    ASSERT_TRUE(host.driver.waitUntil([&] { return !server.requestsTo("page/gone.html").empty(); }));
    host.driver.runUntilIdle();
    // Gives the failure time to reach the screen, so that the hidden panel means it was held back
    // and not that it was still to come.
    host.driver.advance(1);
    EXPECT_TRUE(web->loadFailView()->isHidden()) << "not shown before the screen appears";
    // Appearing is what lets the failure show; the probe already failed before this point.
    host.nav->push(web, false);
    host.driver.settle();
    ASSERT_TRUE(host.driver.waitUntil([&] { return !web->loadFailView()->isHidden(); }));
    EXPECT_TRUE(web->myWebView()->isHidden());
}

TEST_F(WebScreenTest, AQueryLinkOpensTheFlightTabsInsteadOfAPage) {
    // The three query values must arrive under the names the flight query screen reads, as
    // compared below: fromCityThreeCode=PEK becomes FromCityForJump, and so on.
    const std::string link = url("page/b.html?gotoApp=true&fromCityThreeCode=PEK&toCityThreeCode=CAN&goDate=2027-01-15");
    addPage("page/a.html", {{"第二页", url("page/b.html")}});
    addPage("page/b.html", {{"去北京", link}});
    auto web = open(url("page/a.html"));
    // Moving to a second page first gives the web view a history, which the back steps at the end
    // depend on.
    ASSERT_TRUE(host.driver.tapLink("第二页"));
    ASSERT_TRUE(host.driver.waitUntil([&] { return web->myWebView()->currentURL() == url("page/b.html"); }));
    host.driver.settle();

    ASSERT_TRUE(host.driver.tapLink("去北京"));
    auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(top());
    ASSERT_TRUE(tabs);
    // The query screen is the first tab; at() throws if the tabs were opened without any screens.
    auto query = std::dynamic_pointer_cast<FlightQueryViewController>(tabs->viewControllers().at(0));
    ASSERT_TRUE(query);
    EXPECT_EQ(query->jumpParamDict(),
              (json{{"FromCityForJump", "PEK"}, {"ToCityForJump", "CAN"}, {"GoDateForJump", "2027-01-15"}}));
    EXPECT_EQ(web->myWebView()->currentURL(), url("page/b.html")) << "the page does not navigate";
    EXPECT_TRUE(web->isBack());

    // This host serves no route network: the query screen says so.
    ASSERT_TRUE(host.driver.waitUntil([] { return ui::Application::shared().visibleAlert() != nullptr; }));
    // The alert has to be answered before the back step, since it lies over the flight tabs.
    ASSERT_TRUE(host.driver.tapAlertButton(0));
    ASSERT_TRUE(host.driver.back()) << host.driver.lastError();
    EXPECT_EQ(top(), web);
    // Checked first because closing the screen proves something only while the web view could
    // still have gone back a page.
    ASSERT_TRUE(web->myWebView()->canGoBack());
    ASSERT_TRUE(host.driver.back());
    EXPECT_EQ(top(), home) << "after the flight tabs, back closes the screen despite the history";
}

TEST_F(WebScreenTest, OtherAppLinksAreSwallowedOrRunTheirSearch) {
    // Carries both switches. The outcome below shows the tabs being opened and the result search
    // running as well, with its list placed on top.
    const std::string both = url(
        "page/a.html?gotoApp=true&gotoAppFlightRes=true&fromCityThreeCode=SHA&toCityThreeCode=PEK&goDate=2027-01-15");
    // The last two links are recognised as app links but lead nowhere: one has the value 1 where
    // the promotion links use 0, the other names no cities or date.
    addPage("page/a.html", {{"两者", both},
                            {"其他", url("page/a.html?gotoActivityFlights=1")},
                            {"空", url("page/a.html?gotoApp=true")}});
    auto web = open(url("page/a.html"));

    for (const char* swallowed : {"其他", "空"}) {
        SCOPED_TRACE(swallowed);
        ASSERT_TRUE(host.driver.tapLink(swallowed));
        EXPECT_EQ(top(), web) << "nothing opens";
        EXPECT_EQ(web->myWebView()->currentURL(), url("page/a.html")) << "and the address is not loaded";
        // A swallowed link must not leave a history entry either, or the back button would step
        // through a page that was never shown.
        EXPECT_FALSE(web->myWebView()->canGoBack());
    }

    ASSERT_TRUE(host.driver.tapLink("两者"));
    // The results depend on the host's answer, so they arrive some time after the tap.
    ASSERT_TRUE(host.driver.waitUntil([&] { return std::dynamic_pointer_cast<FlightDisplayViewController>(top()) != nullptr; }));
    auto results = std::dynamic_pointer_cast<FlightDisplayViewController>(top());
    const auto& stack = host.nav->viewControllers();
    // Guards the index below: size() - 2 is the screen directly under the results.
    ASSERT_GE(stack.size(), 3u);
    EXPECT_TRUE(std::dynamic_pointer_cast<ui::TabBarController>(stack[stack.size() - 2])) << "results over the tabs";
    EXPECT_TRUE(results->hidesBottomBarWhenPushed());
    ASSERT_TRUE(results->jumpResult());
    EXPECT_EQ(results->jumpResult()->FlightArgJumpKey.resvType, 0) << "one way";
    host.driver.settle();
    EXPECT_FALSE(results->curFlightsArray().empty()) << "the link's flights are listed";
    // The date and the city are checked on a listed flight, which shows that the link's values
    // reached the search itself.
    EXPECT_EQ(results->curFlightsArray().front().date, "2027-01-15");
    EXPECT_EQ(results->curFlightsArray().front().fromCityThreeCode, "SHA");
}

TEST_F(WebScreenTest, AResultSearchThatFindsNothingIsSaid) {
    // A round trip's outbound leg without flights: the link search itself says so.
    const std::string link =
        url("page/a.html?gotoAppFlightRes=true&fromCityThreeCode=SHA&toCityThreeCode=PEK&goDate=1&backDate=2");
    addPage("page/a.html", {{"查", link}});
    auto web = open(url("page/a.html"));
    ASSERT_TRUE(host.driver.tapLink("查"));
    // The result of the wait is not checked here. If no alert came, answerAlert() gives "" and the
    // comparison fails.
    host.driver.waitUntil([] { return ui::Application::shared().visibleAlert() != nullptr; });
    EXPECT_EQ(answerAlert(), "未查询到相应航班信息，请更改日期重新查询！");
    EXPECT_EQ(top(), web);
}

// A result link's answer is neither pushed nor alerted over a screen the traveller has moved to.
TEST_F(WebScreenTest, ALateResultSearchIsDropped) {
    // This search finds flights and would push a list; the one below finds none and would raise an
    // alert. Both kinds of late answer have to be dropped.
    const std::string link =
        url("page/a.html?gotoAppFlightRes=true&fromCityThreeCode=SHA&toCityThreeCode=PEK&goDate=2027-01-15");
    addPage("page/a.html", {{"查", link}});
    const std::string empty =
        url("page/a.html?gotoAppFlightRes=true&fromCityThreeCode=SHA&toCityThreeCode=PEK&goDate=1&backDate=2");
    addPage("page/b.html", {{"查", empty}});
    for (const char* page : {"page/a.html", "page/b.html"}) {
        SCOPED_TRACE(page);
        // The flights answer waits until the traveller has moved on.
        flights->hold(hostsim::FlightSearchHost::kFlightsPath);
        open(url(page));
        ASSERT_TRUE(host.driver.tapLink("查"));
        ASSERT_TRUE(host.driver.waitUntil([&] { return !server.requestsTo(hostsim::FlightSearchHost::kFlightsPath).empty(); }));
        // Another screen is pushed over the web screen, which stays in the stack: it is alive when
        // the answer comes but no longer the one in view.
        auto other = std::make_shared<MyNavigationViewController>();
        host.nav->push(other, false);
        flights->release(hostsim::FlightSearchHost::kFlightsPath);
        ASSERT_TRUE(lanyu::testing::waitUntilIdle(host.driver)); // the answer takes the indicator down
        // Checked after the answer has been dealt with; before that an empty result would say
        // nothing.
        EXPECT_EQ(top(), other);
        EXPECT_EQ(ui::Application::shared().visibleAlert(), nullptr);
        host.nav->popToRoot(false);
        host.driver.settle();
    }
}

TEST_F(WebScreenTest, PromotionLinksFollowTheSearchAnswer) {
    // Three days ahead in the sample timetable. The same day is used for both ends of the range,
    // so the flights found must carry exactly that date.
    const std::string day = hostsim::sampleAddDays(hostsim::sampleToday(), 3);
    // The host makes the enciphered value itself, so the link is one it can open again. The text
    // is also compared later to tell real links from the broken one.
    const std::string found = flights->promotionValue(
        {{"oriCityCode", "SHA"}, {"destCityCode", "CTU"}, {"flightDateBegin", day}, {"flightDateEnd", day}});
    addPage("page/b.html");
    // What is on top after the search: the flight list, a further web page, or still the page the
    // link was on.
    enum class Opens { List, Page, Nothing };
    struct Case {
        const char* name;
        std::string value;                   // the link's enciphered query
        std::optional<hostsim::Reply> reply; // the host's answer instead of the timetable's
        std::string alert;
        Opens opens;
    };
    // The answer is read in this order of weight: a page address in a failed answer opens that
    // page and its description is not shown; otherwise the description is the alert; without one
    // the general connection text appears. A successful answer with an empty list has a text of
    // its own.
    const Case cases[] = {
        {"flights", found, std::nullopt, "", Opens::List},
        {"a page instead", found,
         hostsim::Reply::json({{"ifSuccess", "N"}, {"description", "x"}, {"expendField", url("page/b.html")}}), "",
         Opens::Page},
        {"failure with text", found, hostsim::Reply::json({{"ifSuccess", "N"}, {"description", "活动已结束"}}),
         "活动已结束", Opens::Nothing},
        {"failure without text", found, hostsim::Reply::json({{"ifSuccess", "N"}}), "网络连接异常,请稍后再试!",
         Opens::Nothing},
        {"no flights", found, hostsim::Reply::json({{"ifSuccess", "Y"}, {"resultList", json::array()}}),
         "您所查询的日期没有航班,请选择其他日期查询!", Opens::Nothing},
        {"a link that does not open", "ABC123", std::nullopt, "非法参数！", Opens::Nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The count of requests below is meant per case, so those of the previous case are
        // dropped.
        server.clearRequests();
        // Set before the page is opened, so the answer is in place when the tap starts the search.
        // Cases without a reply get the timetable's flights.
        if (c.reply) flights->failNext(hostsim::FlightSearchHost::kActivityFlightsPath, *c.reply);
        // The name is percent-encoded in the link and must arrive decoded, both in the request's
        // field and as the title of a page opened instead.
        const std::string link = "page/a.html?gotoActivityFlights=0&value=" + c.value + "&activeName=%E6%98%A5%E8%BF%90";
        addPage("page/a.html", {{"特惠", url(link)}});
        auto web = open(url("page/a.html"));
        ASSERT_TRUE(host.driver.tapLink("特惠"));
        ASSERT_TRUE(lanyu::testing::waitUntilIdle(host.driver));
        const auto asked = server.requestsTo(hostsim::FlightSearchHost::kActivityFlightsPath);
        if (c.value == found) {
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].field("activeName"), "春运");
        } else {
            EXPECT_TRUE(asked.empty()) << "a link that does not open asks nothing";
        }
        // The alert is answered before the top screen is looked at, so nothing is left open for
        // the next case.
        EXPECT_EQ(answerAlert(), c.alert);
        if (c.opens == Opens::List) {
            auto list = std::dynamic_pointer_cast<ActivityFlightDisplayViewController>(top());
            ASSERT_TRUE(list);
            ASSERT_FALSE(list->curFlightsArray().empty());
            EXPECT_EQ(ActivityFlight::text(list->curFlightsArray().front().oriCityCode), "SHA");
            EXPECT_EQ(ActivityFlight::text(list->curFlightsArray().front().flightDateBJ), day);
            ASSERT_TRUE(list->curFlightFilterArg());
            // The filter is expected to hold the cities of the enciphered query, which the link
            // shows nowhere in plain text.
            EXPECT_EQ(list->curFlightFilterArg()->oriCityCode(), "SHA");
            EXPECT_EQ(list->curFlightFilterArg()->destCityCode(), "CTU");
        } else if (c.opens == Opens::Page) {
            auto page = std::dynamic_pointer_cast<CommonWebViewController>(top());
            // It has to be a new screen. The first one navigating to the address would also put a
            // web screen on top.
            ASSERT_TRUE(page && page != web);
            EXPECT_EQ(page->urlString(), url("page/b.html"));
            EXPECT_EQ(page->title(), "春运");
        } else {
            EXPECT_EQ(top(), web);
        }
        host.nav->popToRoot(false);
        host.driver.settle();
    }
}

TEST_F(WebScreenTest, APromotionStillAheadCanBeRemindedOf) {
    // One day ahead of the manual clock, so the start cannot pass while the test runs.
    const std::string address = url("page/a.html?isAct=true&actTime=" + actTime(86400) + "&isShare=true");
    addPage("page/a.html");
    auto web = open(address, "春季特惠");
    EXPECT_EQ(web->navigationItem().rightBarButtonItem(), web->shareBtn());
    auto bar = web->remindBtn();
    ASSERT_FALSE(bar->isHidden());
    EXPECT_EQ(bar->frameInWindow(), ui::Rect(0, 518, 320, 50)) << "at the bottom of the screen";
    // The bar takes 50 and the area above the page 64, which leaves 568 - 50 - 64 = 454 for the
    // page.
    EXPECT_EQ(web->myWebView()->frame(), ui::Rect(0, 0, 320, 568 - 50 - 64));
    EXPECT_EQ(bar->currentTitle(), "提醒");

    ASSERT_TRUE(host.driver.tap(bar)) << host.driver.lastError();
    EXPECT_EQ(bar->currentTitle(), "取消提醒");
    // The tap is checked where it counts, in the application's list, as the title alone could
    // change without a reminder being scheduled.
    auto scheduled = ui::Application::shared().scheduledLocalNotifications();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].alertBody, "春季特惠,已经开始!");
    // The whole address with its query is kept, so a reminder can be matched to the page it was
    // set on.
    EXPECT_EQ(scheduled[0].userInfo["adUrl"], address);
    EXPECT_EQ(scheduled[0].fireDate, *web->adDate());

    // The same button works as a switch: a second tap takes the reminder out of the list and
    // restores the title.
    ASSERT_TRUE(host.driver.tap(bar));
    EXPECT_EQ(bar->currentTitle(), "提醒");
    EXPECT_TRUE(ui::Application::shared().scheduledLocalNotifications().empty());

    // When the reminder fires the bar goes and the page takes the whole view.
    web->hidRemindBtn();
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(web->myWebView()->frame(), ui::Rect(0, 0, 320, web->view()->frame().height()));
}

// A reminders' store that refuses a change: the traveller is told and the bar keeps showing what
// the store has, so that a start after a restart finds the reminder the bar promised, and only
// that one.
TEST_F(WebScreenTest, ARemindChangeTheStoreRefusesIsToldAndTheBarShowsWhatIsKept) {
    namespace fs = std::filesystem;
    const fs::path file = foundation::Sandbox::preferences() / "LocalNotifications.json";
    // A folder with content in the file's place: its writes fail, also for root.
    const auto refuse = [&] {
        // The file has to go first, since a folder cannot be created under its name while it
        // exists. When there is no file yet, remove() does nothing.
        fs::remove(file);
        fs::create_directories(file / "held");
    };
    const std::string address = url("page/a.html?isAct=true&actTime=" + actTime(86400) + "&isShare=true");
    addPage("page/a.html");
    auto web = open(address, "春季特惠");
    auto bar = web->remindBtn();
    // Asks for the shared application on each call, so it also gives the right count after the
    // application has been torn down and started again.
    const auto scheduled = [] { return ui::Application::shared().scheduledLocalNotifications().size(); };

    refuse();
    ASSERT_TRUE(host.driver.tap(bar)) << host.driver.lastError();
    EXPECT_EQ(answerAlert(), "未能保存，请检查存储空间后重试");
    EXPECT_EQ(bar->currentTitle(), "提醒");
    // The refused reminder must not stay in memory, where it would fire in this run but be lost on
    // the next start.
    EXPECT_EQ(scheduled(), 0u) << "nothing fires that the next start would not have";

    // The folder has content, so remove_all() is needed to clear the place for the file.
    fs::remove_all(file);
    ASSERT_TRUE(host.driver.tap(bar));
    EXPECT_EQ(bar->currentTitle(), "取消提醒");
    host.driver.advance(1); // the badge numbers are written
    // The text is copied into memory because the next refusal deletes the file. It stands for what
    // the disk still held when the cancelling failed.
    std::string stored;
    {
        std::ifstream in(file);
        stored.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_NE(stored.find("春季特惠,已经开始!"), std::string::npos);

    // The second half is the reverse case: now a removal is refused, and the reminder has to
    // survive it.
    refuse();
    ASSERT_TRUE(host.driver.tap(bar));
    EXPECT_EQ(answerAlert(), "未能保存，请检查存储空间后重试");
    EXPECT_EQ(bar->currentTitle(), "取消提醒");
    EXPECT_EQ(scheduled(), 1u) << "the reminder the store keeps stays";

    // The next start, with the file as the disk kept it.
    host.nav->popToRoot(false);
    host.driver.settle();
    // Puts the saved text back in the folder's place. The temporary stream closes at the end of
    // its statement, so the file is complete before the application starts again.
    fs::remove_all(file);
    std::ofstream(file) << stored;
    ui::Application::tearDown();
    foundation::Sandbox::simulateRestart();
    // Still one: the refused cancelling did not carry over, and the restart neither lost nor
    // doubled the reminder.
    ASSERT_EQ(scheduled(), 1u);
    EXPECT_EQ(ui::Application::shared().scheduledLocalNotifications()[0].userInfo["adUrl"], address);
    // A new screen host for the new application, since the fixture's own was set up under the one
    // just torn down.
    lanyu::testing::ScreenHost again;
    auto reopened = std::make_shared<CommonWebViewController>();
    reopened->setUrlString(address);
    reopened->setTitle("春季特惠");
    again.nav->push(reopened, false);
    again.driver.settle();
    // The bar of a newly made screen can know this from the stored reminder alone, matched by its
    // address.
    EXPECT_EQ(reopened->remindBtn()->currentTitle(), "取消提醒");
}

// A start in the past hides the bar; no readable start counts as not past and shows it, but
// its tap has no date to schedule at. Nor is a start that passed while the page was open.
TEST_F(WebScreenTest, ARemindBarWithoutAStartAheadSchedulesNothing) {
    addPage("page/a.html");
    struct Case {
        std::string query;
        double secondsOpen;
        bool barShown;
    };
    // The value "2027" is shorter than the yyyyMMddHHmmss form and gives no date. In the last case
    // the start is 60 seconds ahead on opening, and after 120 seconds open it lies 60 seconds back
    // when the bar is tapped.
    const Case cases[] = {
        {"isAct=true&actTime=" + actTime(-60) + "&isShare=true", 0, false},
        {"isAct=true&isShare=true", 0, true},
        {"isAct=true&actTime=2027&isShare=true", 0, true},
        {"isAct=true&actTime=" + actTime(60) + "&isShare=true", 120, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        auto web = open(url("page/a.html?" + c.query));
        auto bar = web->remindBtn();
        EXPECT_EQ(!bar->isHidden(), c.barShown);
        if (c.barShown) {
            // Advanced after opening and before the tap, so the bar was shown by right and the tap
            // itself has to notice that the start has passed.
            clock.advance(c.secondsOpen);
            ASSERT_TRUE(host.driver.tap(bar)) << host.driver.lastError();
            // The title staying as it was shows that the tap did not claim a reminder that was
            // never scheduled.
            EXPECT_EQ(bar->currentTitle(), "提醒");
        }
        EXPECT_TRUE(ui::Application::shared().scheduledLocalNotifications().empty());
        host.nav->popToRoot(false);
        host.driver.settle();
    }
}

TEST_F(WebScreenTest, SharingSendsTheDecodedTextAndTheAddress) {
    addPage("page/a.html");
    struct Case {
        const char* name;
        std::string address;
        std::string from, meg;
        std::string shared;
    };
    // Decodes to two words with a space between them. The shared text is this decoded form, a
    // space, and then the full address still in its encoded form.
    const std::string withText = url("page/a.html?isShare=true&shareContent=%E6%98%A5%E5%AD%A3%20%E7%89%B9%E6%83%A0");
    const std::string plain = url("page/a.html?isShare=true");
    const Case cases[] = {
        {"share text", withText, "", "", "春季 特惠 " + withText},
        {"address alone", plain, "", "", plain},
        {"boarding pass", url("page/a.html"), "checkIn", "您的登机牌：LY1001 12A", "您的登机牌：LY1001 12A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built by hand and not with open(), because the origin and the message have to be set
        // before the screen is pushed.
        auto web = std::make_shared<CommonWebViewController>();
        web->setUrlString(c.address);
        web->setFrom(c.from);
        web->setMeg(c.meg);
        host.nav->push(web, false);
        ASSERT_TRUE(host.driver.waitUntil([&] { return web->myWebView()->page().has_value(); }));
        host.driver.settle();
        // The boarding pass address has no share key, so in that case the button must come from
        // the origin "checkIn". Its text is the message alone, without the address.
        auto item = web->navigationItem().rightBarButtonItem();
        ASSERT_TRUE(item);
        ASSERT_TRUE(host.driver.tap(item->customView()));
        auto panels = host.driver.findAllByClass("COShareView");
        // Exactly one panel: the tap opened it once, and the previous case left none behind.
        ASSERT_EQ(panels.size(), 1u);
        auto panel = std::dynamic_pointer_cast<COShareView>(panels[0]);
        EXPECT_EQ(panel->shareContent(), c.shared);
        // The panel is taken down before the screen is popped, so the count in the next case
        // starts from zero.
        panel->removeFromSuperview();
        host.nav->popToRoot(false);
        host.driver.settle();
    }
}

TEST_F(WebScreenTest, AScreenClosedBeforeItsProbeAnswersHearsNothing) {
    // The delay keeps the probe unanswered while the screen is pushed and popped again.
    server.route("GET", "page/slow.html", hostsim::Reply::text(200, "x").withDelay(0.2));
    {
        // Held in an inner block, so this reference is gone before the answer arrives and the test
        // does not keep the closed screen alive.
        auto web = std::make_shared<CommonWebViewController>();
        web->setUrlString(url("page/slow.html"));
        host.nav->push(web, false);
        host.driver.settle();
        host.nav->popToRoot(false);
        host.driver.settle();
    }
    host.driver.waitUntil([&] { return !server.requestsTo("page/slow.html").empty(); });
    // Lets queued work run, which is where a late answer would be delivered to the closed screen.
    host.driver.runUntilIdle();
    EXPECT_EQ(top(), home);
}

} // namespace
