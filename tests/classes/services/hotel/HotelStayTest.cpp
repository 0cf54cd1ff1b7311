// A stay booked on the hotel site as a traveller books it, on the pages the fake host serves,
// read as the program reads them: from the search to the reservation's detail, then paid on the
// site's pages and cancelled from the order list.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>

#include "app/HostPageModel.h"
#include "classes/services/hotel/HotelOrderDetailViewController.h"
#include "classes/services/hotel/HotelOrderEngine.h"
#include "hostsim/sample/SampleTimetable.h"
#include "platform/foundation/StartInstant.h"
#include "platform/ui/Button.h"
#include "tests/classes/services/hotel/HotelScreensFixture.h"

namespace {

class HotelStayTest : public hoteltest::HotelScreensFixture {
protected:
    void SetUp() override {
        HotelScreensFixture::SetUp();
        ui::PageModel::setShared(std::make_shared<HostPageModel>());
        hotel->setNames([](const std::string& loginId) { return loginId == "13800138000" ? "张晓岚" : ""; });
    }
    // The web screen shows the page of that title, loaded.
    void showsPage(const std::shared_ptr<HotelWebViewController>& web, const std::string& title) {
        ASSERT_TRUE(d().waitUntil([&] {
            auto w = web->myWebView();
            return top() == web && w->page() && !w->isLoading() && w->pageTitle() == title;
        })) << title << "\n" << d().dump();
        idle();
    }
    // The home screen's hotel entry: the site's start page, its search, a hotel, its first room's
    // booking page.
    std::shared_ptr<HotelWebViewController> openBookingPage() {
        auto web = std::make_shared<HotelWebViewController>();
        web->setUrlString(hotelUrl("tour3g/index.html"));
        app->nav->push(web, false);
        showsPage(web, "酒店预订");
        tapLink("查找酒店");
        showsPage(web, "酒店列表");
        tapLink("蓝屿大酒店");
        showsPage(web, "蓝屿大酒店");
        tapLink("预订");
        showsPage(web, "填写订单");
        return web;
    }
    void tapLink(const std::string& text) { ASSERT_TRUE(d().tapLink(text)) << d().lastError() << "\n" << d().dump(); }
    std::string pageText(const std::shared_ptr<HotelWebViewController>& web) { return web->myWebView()->visibleText(); }
    // The detail's action buttons, scrolled into view as a person would.
    std::vector<std::string> actions(const std::shared_ptr<HotelOrderDetailViewController>& detail) {
        auto t = detail->myTableView();
        if (t->maxContentOffset().y > t->contentOffset().y) {
            EXPECT_TRUE(d().scroll(t, t->maxContentOffset().y - t->contentOffset().y)) << d().lastError();
        }
        d().settle();
        std::vector<std::pair<double, std::string>> found; // top to bottom
        for (auto& v : d().findAllByClass("Button"))
            if (auto b = std::dynamic_pointer_cast<ui::Button>(v); b && (b->currentTitle() == "支  付" || b->currentTitle() == "取  消"))
                found.emplace_back(b->frame().y(), b->currentTitle());
        std::sort(found.begin(), found.end());
        std::vector<std::string> out;
        for (auto& [y, title] : found) out.push_back(title);
        return out;
    }
    std::shared_ptr<HotelOrderDetailViewController> shownDetail(const std::string& status) {
        auto detail = std::dynamic_pointer_cast<HotelOrderDetailViewController>(top());
        EXPECT_TRUE(detail) << d().dump();
        if (!detail) return nullptr;
        EXPECT_TRUE(d().waitUntil([&] { return detail->hotelOrder().reservationStatus == status; })) << d().dump();
        idle();
        return detail;
    }
};

TEST_F(HotelStayTest, AStayIsBookedShownPaidAndCancelled) {
    // The morning of tonight's stay, well before its free cancel ends.
    clock.setWallNow(*foundation::parseInstant(hostsim::sampleToday() + "T10:00+08:00"));
    const std::string today = hostsim::sampleToday();
    const std::string stay = today + " 至 " + hostsim::sampleAddDays(today, 1) + " 共1晚";
    hotel->setCoupons(hoteltest::kUser, 2);

    auto web = openBookingPage();
    EXPECT_EQ(web->title(), "填写订单");
    for (const std::string& shown : std::vector<std::string>{"酒店 蓝屿大酒店", "入住 " + stay, "房型 标准大床房 1间",
                                                            "房费 ¥398（¥398 × 1晚）", "入住人 张晓岚"}) {
        EXPECT_NE(pageText(web).find(shown), std::string::npos) << shown << "\n" << pageText(web);
    }

    // The coupon button shows the traveller's coupons; back returns to the booking.
    ASSERT_TRUE(d().tap("优惠券")) << d().lastError();
    showsPage(web, "我的优惠券");
    EXPECT_NE(pageText(web).find("您有2张酒店优惠券"), std::string::npos) << pageText(web);
    ASSERT_TRUE(d().back()) << d().lastError();
    showsPage(web, "填写订单");

    // Submitted: the reservation's number is handed over and its detail opens.
    tapLink("提交订单");
    showsPage(web, "预订成功");
    tapLink("查看订单");
    auto detail = shownDetail("未支付");
    ASSERT_TRUE(detail);
    const std::string reservationId = "R" + today.substr(0, 4) + "0001";
    EXPECT_EQ(detail->reservationId(), reservationId);
    for (const std::string& shown : std::vector<std::string>{"蓝屿大酒店", "标准大床房", stay, "1 间", "¥398"}) {
        EXPECT_TRUE(d().find(shown)) << shown << "\n" << d().dump();
    }
    EXPECT_EQ(actions(detail), (std::vector<std::string>{"支  付", "取  消"}));

    // Paid on the site's pages.
    ASSERT_TRUE(d().tap("支  付")) << d().dump();
    auto pay = detail->webview();
    ASSERT_TRUE(pay);
    showsPage(pay, "支付银行选择");
    tapLink("银行卡支付");
    showsPage(pay, "银行卡支付");
    tapLink("确认支付");
    showsPage(pay, "支付成功");

    // The order list shows it paid; opened from there, it is cancelled.
    app->nav->popToRoot(false);
    d().settle();
    auto list = std::make_shared<HotelOrderListViewController>();
    app->nav->push(list, false);
    ASSERT_TRUE(d().waitUntil([&] { return !list->orderArray().empty() && !list->myheaders()->isRefreshing(); })) << d().dump();
    idle();
    const auto& first = list->orderArray().front();
    EXPECT_EQ(first.reservationId, reservationId) << "the newest first";
    EXPECT_EQ(first.orderStatus, "已支付,确认中");
    EXPECT_EQ(first.orderamout, "¥398");
    ASSERT_TRUE(d().selectRow(list->uiTableView(), 0, 0)) << d().lastError();
    d().settle();
    detail = shownDetail("已支付,确认中");
    ASSERT_TRUE(detail);
    EXPECT_EQ(actions(detail), std::vector<std::string>{"取  消"});
    ASSERT_TRUE(d().tap("取  消")) << d().dump();
    d().settle();
    ASSERT_TRUE(d().tapAlertButton("确定")) << d().lastError();
    shownDetail("已取消,¥398已退款");
    EXPECT_EQ(actions(detail), std::vector<std::string>{}) << "a cancelled stay can be neither paid nor cancelled";
    ASSERT_TRUE(d().back());
    ASSERT_TRUE(d().waitUntil([&] {
        return !list->myheaders()->isRefreshing() && !list->orderArray().empty() &&
               list->orderArray().front().orderStatus == "已取消,¥398已退款";
    })) << d().dump();
}

TEST_F(HotelStayTest, ABookingPageSubmittedAgainShowsTheReservationItMade) {
    auto web = openBookingPage();
    tapLink("提交订单");
    showsPage(web, "预订成功");
    const std::string reservationId = "R" + hostsim::sampleToday().substr(0, 4) + "0001";
    EXPECT_NE(pageText(web).find("订单号 " + reservationId), std::string::npos) << pageText(web);

    // Back to the booking page and submitted again: the reservation already made, no other.
    ASSERT_TRUE(d().back()) << d().lastError();
    showsPage(web, "填写订单");
    tapLink("提交订单");
    showsPage(web, "预订成功");
    EXPECT_NE(pageText(web).find("此订单已提交，未重复预订"), std::string::npos) << pageText(web);
    EXPECT_NE(pageText(web).find("订单号 " + reservationId), std::string::npos);
    tapLink("查看订单");
    auto detail = shownDetail("未支付");
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->reservationId(), reservationId);

    // Its map page names the hotel and its address.
    ASSERT_TRUE(d().tap("地图")) << d().dump();
    auto map = detail->webview();
    ASSERT_TRUE(map);
    showsPage(map, "地图");
    EXPECT_NE(pageText(map).find("蓝屿大酒店"), std::string::npos) << pageText(map);
    EXPECT_NE(pageText(map).find("北京市朝阳区机场南路8号"), std::string::npos) << pageText(map);

    app->nav->popToRoot(false);
    d().settle();
    auto list = std::make_shared<HotelOrderListViewController>();
    app->nav->push(list, false);
    ASSERT_TRUE(d().waitUntil([&] { return !list->orderArray().empty() && !list->myheaders()->isRefreshing(); })) << d().dump();
    EXPECT_EQ(list->orderArray().front().reservationId, reservationId);
    EXPECT_EQ(list->orderArray()[1].reservationId, "R1006") << "the sample orders follow: one reservation made";
}

TEST_F(HotelStayTest, AClaimOnTheCouponPageShowsTheCountAfterIt) {
    // The coupon page from a booking page's coupon button.
    hotel->setCoupons(hoteltest::kUser, 2);
    auto web = openBookingPage();
    ASSERT_TRUE(d().tap("优惠券")) << d().lastError();
    showsPage(web, "我的优惠券");
    EXPECT_NE(pageText(web).find("您有2张酒店优惠券"), std::string::npos) << pageText(web);
    tapLink("领取优惠券");
    EXPECT_EQ(takeAlert(), "您已成功领取酒店优惠劵。");
    showsPage(web, "我的优惠券");
    EXPECT_NE(pageText(web).find("您有5张酒店优惠券"), std::string::npos) << pageText(web);
}

} // namespace

namespace {

// Scripts this long make a scan that reads a stretch again for each try take minutes.
constexpr std::size_t kLong = std::size_t{4} << 20;

std::string repeated(const std::string& piece, std::size_t atLeast) {
    std::string s;
    s.reserve(atLeast + piece.size());
    while (s.size() < atLeast) s += piece;
    return s;
}

// The hotel site's pages as the program reads them: a cached form's fields answer the script
// that reads them, and a function that only sends the page elsewhere is known by its name, with
// its address as written.
TEST(HotelPagesRead, FormsAnswerAndFunctionsThatGoElsewhereAreKnown) {
    const std::string base = "http://127.0.0.1:9/tour3g/hotel-booking.html?hotelId=HT01";
    // Fifty functions defined over and over: each name goes where its last definition says.
    std::string manyScript;
    std::map<std::string, std::string> manyLinks;
    for (int i = 0; manyScript.size() < kLong; ++i) {
        const std::string name = "f" + std::to_string(i % 50), page = "p" + std::to_string(i) + ".html";
        manyScript += "function " + name + "(){location.href='" + page + "'}\n";
        manyLinks[name] = page;
    }
    struct Case {
        const char* name;
        std::string script;
        std::map<std::string, std::string> links;
    };
    const Case cases[] = {
        {"single quotes", "function openYhq(userId) { location.href = 'hotel-coupon.html'; }",
         {{"openYhq", "hotel-coupon.html"}}},
        {"double quotes, window, no semicolon", "function go(a, b){window.location.href=\"/x.html?a=1\"}", {{"go", "/x.html?a=1"}}},
        {"does more than go", "function openYhq(id) { track(id); location.href = 'hotel-coupon.html'; }", {}},
        {"no name", "var f = function (id) { location.href = 'a.html'; }", {}},
        {"unclosed", "function openYhq(id) { location.href = 'a.html';", {}},
        {"endless openings", [] {
             std::string s;
             for (int i = 0; i < 20000; ++i) s += "function a(function b( { location.href = '";
             return s;
         }(), {}},
        // Scripts of megabytes, each shaped so that a try that read on past its own opening would
        // read most of the script again: each reads in time linear in its size.
        {"keyword without blanks", repeated("function", kLong), {}},
        {"keyword as a name", repeated("function ", kLong), {}},
        {"a name running on", "function " + repeated("xfunction", kLong) + " go(){location.href='a.html'}",
         {{"go", "a.html"}}},
        {"parameters running on", "function a(" + repeated("b, function c ", kLong), {}},
        {"an address running on", "function a(){location.href='" + repeated("function b(){location.href=\"b.html\"}", kLong),
         {{"b", "b.html"}}},
        {"many functions that go", manyScript, manyLinks},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto start = std::chrono::steady_clock::now();
        const auto page = HostPageModel::read("<html><body><form id=\"BookingForm\"><input type=\"hidden\" name=\"reservationId\" "
                                              "value=\"R20260001\"></form><input name=\"outside\" value=\"x\"><script>" +
                                                  c.script + "</script></body></html>",
                                              base);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(took, 3.0) << "for " << c.script.size() << " bytes of script";
        EXPECT_EQ(page.scriptLinks, c.links);
        EXPECT_EQ(HostPageModel().evaluate(page, base, "SA.storage.getFormCache('BookingForm').reservationId"), "R20260001");
        EXPECT_EQ(page.formFields, (std::map<std::string, std::map<std::string, std::string>>{
                                       {"BookingForm", {{"reservationId", "R20260001"}}}}))
            << "only a form's fields";
        EXPECT_EQ(page.text, "") << "the script is no text";
    }
}

} // namespace
