// A stay booked on the hotel site as a traveller books it, on the pages the fake host serves,
// read as the program reads them: from the search to the reservation's detail, then paid on the
// site's pages and cancelled from the order list.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "app/HostPageModel.h"
#include "classes/services/hotel/HotelOrderDetailViewController.h"
#include "classes/services/hotel/HotelOrderEngine.h"
#include "hostsim/sample/SampleTimetable.h"
#include "platform/foundation/StartInstant.h"
#include "platform/ui/Button.h"
#include "tests/classes/services/hotel/HotelSiteFixture.h"
#include "tests/support/Growth.h"

namespace {

class HotelStayTest : public hoteltest::HotelSiteFixture {};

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
    payOnSite(detail);

    // The order list shows it paid; opened from there, it is cancelled.
    auto list = openOrderList();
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

    auto list = openOrderList();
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

// Scripts long enough for a scan that reads a stretch again for each try to show in its growth.
constexpr std::size_t kLong = std::size_t{256} << 10;

std::string repeated(const std::string& piece, std::size_t atLeast) {
    std::string s;
    s.reserve(atLeast + piece.size());
    while (s.size() < atLeast) s += piece;
    return s;
}

constexpr const char* kPageBase = "http://127.0.0.1:9/tour3g/hotel-booking.html?hotelId=HT01";

ui::WebPage pageWithScript(const std::string& script) {
    return HostPageModel::read("<html><body><form id=\"BookingForm\"><input type=\"hidden\" name=\"reservationId\" "
                               "value=\"R20260001\"></form><input name=\"outside\" value=\"x\"><script>" +
                                   script + "</script></body></html>",
                               kPageBase);
}

// Fifty functions defined over and over up to `size` bytes, and where each name goes: where its
// last definition says.
std::pair<std::string, std::map<std::string, std::string>> manyFunctions(std::size_t size) {
    std::pair<std::string, std::map<std::string, std::string>> out;
    for (int i = 0; out.first.size() < size; ++i) {
        const std::string name = "f" + std::to_string(i % 50), page = "p" + std::to_string(i) + ".html";
        out.first += "function " + name + "(){location.href='" + page + "'}\n";
        out.second[name] = page;
    }
    return out;
}

// The page read from a script says where each function that only sends the page elsewhere goes,
// answers only the form's field, and shows no text.
void readsAs(const std::string& script, const std::map<std::string, std::string>& links) {
    const auto page = pageWithScript(script);
    EXPECT_EQ(page.scriptLinks, links);
    EXPECT_EQ(HostPageModel().evaluate(page, kPageBase, "SA.storage.getFormCache('BookingForm').reservationId"), "R20260001");
    EXPECT_EQ(page.formFields,
              (std::map<std::string, std::map<std::string, std::string>>{{"BookingForm", {{"reservationId", "R20260001"}}}}))
        << "only a form's fields";
    EXPECT_EQ(page.text, "") << "the script is no text";
}

// The hotel site's pages as the program reads them: a cached form's fields answer the script
// that reads them, and a function that only sends the page elsewhere is known by its name, with
// its address as written.
TEST(HotelPagesRead, FormsAnswerAndFunctionsThatGoElsewhereAreKnown) {
    struct Case {
        const char* name;
        std::string script;
        std::map<std::string, std::string> links;
    };
    const Case cases[] = {
        {"single quotes", "function openYhq(userId) { location.href = 'hotel-coupon.html'; }",
         {{"openYhq", "hotel-coupon.html"}}},
        {"double quotes, window, no semicolon", "function go(a, b){window.location.href=\"/x.html?a=1\"}",
         {{"go", "/x.html?a=1"}}},
        {"does more than go", "function openYhq(id) { track(id); location.href = 'hotel-coupon.html'; }", {}},
        {"no name", "var f = function (id) { location.href = 'a.html'; }", {}},
        {"unclosed", "function openYhq(id) { location.href = 'a.html';", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        readsAs(c.script, c.links);
    }
}

// Scripts of any size, each shaped so that a try that read on past its own opening would read
// most of the script again: each is read right, in work that grows with its size alone.
TEST(HotelPagesRead, ScriptsOfAnyShapeReadInWorkLinearInTheirSize) {
    struct Case {
        const char* name;
        std::function<std::string(std::size_t)> script; // of about that many bytes
        std::map<std::string, std::string> links;
    };
    const Case cases[] = {
        {"endless openings", [](std::size_t size) { return repeated("function a(function b( { location.href = '", size); }, {}},
        {"keyword without blanks", [](std::size_t size) { return repeated("function", size); }, {}},
        {"keyword as a name", [](std::size_t size) { return repeated("function ", size); }, {}},
        {"a name running on",
         [](std::size_t size) { return "function " + repeated("xfunction", size) + " go(){location.href='a.html'}"; },
         {{"go", "a.html"}}},
        {"parameters running on", [](std::size_t size) { return "function a(" + repeated("b, function c ", size); }, {}},
        {"an address running on",
         [](std::size_t size) {
             return "function a(){location.href='" + repeated("function b(){location.href=\"b.html\"}", size);
         },
         {{"b", "b.html"}}},
        {"many functions that go", [](std::size_t size) { return manyFunctions(size).first; },
         manyFunctions(kLong).second},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        readsAs(c.script(kLong), c.links);
        EXPECT_LT(lanyu::testing::growthFromNTo4N(kLong / 4,
                                                  [&](std::size_t size) {
                                                      return [script = c.script(size)] { pageWithScript(script); };
                                                  }),
                  lanyu::testing::kLinearGrowth)
            << "from " << kLong / 4 << " bytes of script to " << kLong;
    }
}

} // namespace
