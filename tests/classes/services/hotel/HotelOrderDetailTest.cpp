/*
 * Opens the hotel order detail screen on a fake host and checks its cards, its buttons and the
 * pages and alerts they lead to. A test calls openDetail(), brings a card into view with
 * showSection(), taps, and then compares the screen, the order it holds and the requests the host
 * received. Replies that the sample orders do not cover are queued with failNext() before the step
 * that asks for them. The clock is moved by hand where a cancel depends on the hour.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "classes/common/InternationalUtil.h"
#include "classes/services/hotel/HotelOrderDetailViewController.h"
#include "classes/services/hotel/HotelOrderEngine.h"
#include "hostsim/Request.h"
#include "hostsim/protocol/HotelRoutes.h"
#include "hostsim/sample/SampleTimetable.h"
#include "hostsim/sample/Images.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/foundation/StartInstant.h"
#include "platform/ui/Label.h"
#include "tests/classes/services/hotel/HotelScreensFixture.h"

namespace {
using hostsim::Reply;

class HotelOrderDetailTest : public hoteltest::HotelScreensFixture {
protected:
    // Pushes a new controller on top of whatever is there and points `detail` at it, so the
    // helpers work on the latest screen even when an earlier one was not popped.
    std::shared_ptr<HotelOrderDetailViewController> openDetail(const std::string& reservationId) {
        detail = std::make_shared<HotelOrderDetailViewController>();
        detail->setReservationId(reservationId);
        detail->setMarketingChannel("APP");
        app->nav->push(detail, false);
        d().settle();
        idle();
        return detail;
    }
    // Scrolls the card of the section into view, as a person would.
    void showSection(int section) {
        auto t = detail->myTableView();
        // The distance that puts the card's top 20 points below the top of the view. With the card
        // at 500 and the offset at 100 it is 500 - 20 - 100 = 380.
        const double want = t->rectForRow({section, 0}).y() - 20 - t->contentOffset().y;
        // Keeps the move within the table's scroll range: if the largest offset is 300 in that
        // example, the move becomes 300 - 100 = 200.
        const double dy = std::clamp(want, t->minContentOffset().y - t->contentOffset().y, t->maxContentOffset().y - t->contentOffset().y);
        if (dy != 0) {
            // A failed ASSERT leaves only this helper, not the test that called it.
            ASSERT_TRUE(d().scroll(t, dy)) << d().lastError();
        }
        d().settle();
    }
    // The star pictures shown, left to right.
    std::vector<std::string> stars() {
        // Paired with x so that sorting gives the order on screen, whatever order the views are
        // found in.
        std::vector<std::pair<double, std::string>> found;
        for (auto& v : d().findAllByClass("ImageView"))
            if (v->accessibilityIdentifier().rfind("Star_", 0) == 0) found.emplace_back(v->frame().x(), v->accessibilityIdentifier());
        std::sort(found.begin(), found.end());
        std::vector<std::string> out;
        for (auto& [x, id] : found) out.push_back(id);
        return out;
    }
    std::vector<std::string> buttonTitles() {
        // Scrolls to the button card as a side effect, so a caller may tap one of the buttons
        // straight after this call.
        showSection(4);
        std::vector<std::pair<double, std::string>> found;
        for (auto& v : d().findAllByClass("Button")) {
            auto b = std::dynamic_pointer_cast<ui::Button>(v);
            const std::string t = b ? b->currentTitle() : "";
            // Only the three order actions count, with the two spaces inside 支  付 and 取  消 as part
            // of the title; other buttons on the screen are passed over.
            if (t == "支  付" || t == "评论酒店" || t == "取  消") found.emplace_back(b->frame().y(), t);
        }
        std::sort(found.begin(), found.end());
        std::vector<std::string> out;
        for (auto& [y, t] : found) out.push_back(t);
        return out;
    }
    // Counts since the host was set up, not since the last openDetail(), and includes cancels that
    // the host refused.
    std::size_t cancels() const { return host.requestsTo(HotelOrderEngine::kCancelPath).size(); }

    std::shared_ptr<HotelOrderDetailViewController> detail;
};

// An order has either a row of five stars or a class name. R1005 shows three full stars, a half
// and an empty one, R1002 shows only its name.
TEST_F(HotelOrderDetailTest, TheClassificationIsANameOrStars) {
    struct Case {
        const char* reservationId;
        std::vector<std::string> stars;
        const char* name;
    };
    const Case cases[] = {
        {"R1006", {"Star_solid.png", "Star_solid.png", "Star_solid.png", "Star_empty.png", "Star_empty.png"}, nullptr},
        {"R1002", {}, "高档型"},
        {"R1005", {"Star_solid.png", "Star_solid.png", "Star_solid.png", "Star_half.png", "Star_empty.png"}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reservationId);
        openDetail(c.reservationId);
        EXPECT_EQ(detail->title(), "订单详情");
        EXPECT_EQ(stars(), c.stars);
        // A null name marks the orders shown with stars, where there is no text to look for.
        if (c.name) {
            EXPECT_TRUE(d().find(c.name)) << d().dump();
        }
        app->nav->popToRoot(false);
        d().settle();
    }
}

TEST_F(HotelOrderDetailTest, TheGuestCardHasARowPerRoomAndNoNameBeyondTheList) {
    openDetail("R1005");
    auto table = detail->myTableView();
    // The card is 40 points plus 60 for each room: 2 * 60 + 40 = 160.
    EXPECT_DOUBLE_EQ(table->rectForRow({2, 0}).height(), 160) << "two rooms";
    EXPECT_TRUE(d().find("2 间"));
    showSection(2);
    EXPECT_TRUE(d().find("房间1"));
    EXPECT_TRUE(d().find("房间2"));
    EXPECT_TRUE(d().find("客人姓名      :  李云飞"));
    app->nav->popToRoot(false);

    struct Case {
        const char* name;
        const char* rooms;
        double height;
    };
    // The count arrives as text and is bounded before it sizes the card. Three rooms give 3 * 60 +
    // 40 = 220, -4 counts as no room and leaves 40, and 99999999 stops at 50 rooms, or 3040.
    for (const Case c : {Case{"more rooms than guests", "3", 220}, Case{"a negative count", "-4", 40}, Case{"a huge count", "99999999", 50 * 60 + 40}}) {
        SCOPED_TRACE(c.name);
        // Despite its name, failNext() here queues a successful answer for the next detail
        // request, so it has to come before openDetail(). The sample order R1001 is then not what
        // the screen shows.
        hotel->failNext(HotelOrderEngine::kDetailPath,
                        Reply::json({{"statusCode", "Y"},
                                     {"hotelOrderItem", {{"roomCount", c.rooms}, {"guestList", {{{"firstName", "王芳"}}}}}},
                                     {"hotelAddressInfomations", nlohmann::json::object()}}));
        openDetail("R1001");
        EXPECT_DOUBLE_EQ(detail->myTableView()->rectForRow({2, 0}).height(), c.height);
        if (std::string(c.rooms) == "3") {
            showSection(2);
            EXPECT_TRUE(d().find("客人姓名      :  王芳"));
            // Room 1 has the name after the same label and is not among the two, so the search
            // matches the whole text and not its beginning.
            EXPECT_EQ(d().findAll("客人姓名      :  ").size(), 2u) << "rooms 2 and 3 show no name" << d().dump();
        }
        app->nav->popToRoot(false);
        d().settle();
    }
}

// The guest card keeps its Chinese title in every language; the other cards follow the language.
TEST_F(HotelOrderDetailTest, TheGuestCardsTitleIsTheSameInEnglish) {
    // Set before the screen is opened, so that its cards are built in English.
    InternationalUtil::setUserlanguage("en");
    openDetail("R1005");
    EXPECT_TRUE(d().find("   Order")) << d().dump();
    showSection(2);
    EXPECT_TRUE(d().find("   入住人信息")) << d().dump();
    EXPECT_FALSE(d().find("   Guests"));
    app->nav->popToRoot(false);
    d().settle();
    InternationalUtil::setUserlanguage("zh-Hans");
}

// The buttons are compared from top to bottom, so for R1005 payment has to stand above cancelling.
// An order may also offer none, as R1003 does.
TEST_F(HotelOrderDetailTest, ButtonsFollowTheOrdersFlags) {
    struct Case {
        const char* reservationId;
        std::vector<std::string> buttons;
    };
    const Case cases[] = {
        {"R1005", {"支  付", "取  消"}},
        {"R1001", {"评论酒店"}},
        {"R1002", {"取  消"}},
        {"R1003", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reservationId);
        openDetail(c.reservationId);
        EXPECT_EQ(buttonTitles(), c.buttons);
        app->nav->popToRoot(false);
        d().settle();
    }
}

TEST_F(HotelOrderDetailTest, CancellingAsksFirstThenReloadsTheOrder) {
    openDetail("R1006");
    showSection(4);
    ASSERT_TRUE(d().tap("取  消")) << d().dump();
    d().settle();
    auto sheet = ui::Application::shared().visibleAlert();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), "确定取消吗？");
    // Tapped by index, since this is the sheet's own cancel button and not the order's 取  消.
    ASSERT_TRUE(d().tapAlertButton(sheet->cancelButtonIndex())) << d().lastError();
    d().settle();
    EXPECT_EQ(cancels(), 0u) << "the cancel button of the sheet leaves the order";

    showSection(4);
    ASSERT_TRUE(d().tap("取  消"));
    d().settle();
    ASSERT_TRUE(d().tapAlertButton("确定")) << d().lastError();
    // Waits on the order the screen holds, not on the request, because the status changes only
    // once the reload has been answered.
    ASSERT_TRUE(d().waitUntil([&] { return detail->hotelOrder().reservationStatus == "已取消"; })) << d().dump();
    idle();
    // One request for two taps on 取  消: the dismissed sheet sent nothing.
    EXPECT_EQ(cancels(), 1u);
    EXPECT_EQ(host.requestsTo(HotelOrderEngine::kCancelPath).back().field("orderId"), "R1006");
    EXPECT_EQ(buttonTitles(), std::vector<std::string>{}) << "the reloaded order can no longer be paid or cancelled";

    // A refused cancel is told and the order stays.
    openDetail("R1005");
    // Queued after the order has loaded, and for the cancel path only, so the detail is still
    // answered from the sample.
    hotel->failNext(HotelOrderEngine::kCancelPath, Reply::json({{"statusCode", "N"}, {"errorDescription", "已过取消时限"}}));
    showSection(4);
    ASSERT_TRUE(d().tap("取  消"));
    d().settle();
    ASSERT_TRUE(d().tapAlertButton("确定"));
    EXPECT_EQ(takeAlert(), "已过取消时限");
    EXPECT_EQ(detail->hotelOrder().reservationStatus, "未支付");
}

TEST_F(HotelOrderDetailTest, APaidStayCancelsFreeUntilItsRuleSaysAndIsRefusedWithTheReasonAfter) {
    // Twelve days before its arrival, the paid stay at 云端花园酒店 is cancelled and refunded.
    const std::string today = hostsim::sampleToday();
    openDetail("R1002");
    EXPECT_EQ(detail->hotelOrder().cancelPolicy, "入住当日18点前可免费取消。");
    // Also brings the button into view for the tap on the next line.
    EXPECT_EQ(buttonTitles(), std::vector<std::string>{"取  消"});
    ASSERT_TRUE(d().tap("取  消"));
    d().settle();
    ASSERT_TRUE(d().tapAlertButton("确定")) << d().lastError();
    // The refund is part of the status text the reload brings, so this one wait covers both the
    // cancel and the money.
    ASSERT_TRUE(d().waitUntil([&] { return detail->hotelOrder().reservationStatus == "已取消,¥1,260已退款"; })) << d().dump();
    idle();
    EXPECT_FALSE(ui::Application::shared().visibleAlert()) << "the reloaded status says it";
    EXPECT_EQ(buttonTitles(), std::vector<std::string>{});

    // The confirmed stay at 城南快捷酒店, shown just before 18:00 on its arrival day, is cancelled
    // in the evening: past its free cancel, refused with the rule. Shown then, it offers no cancel.
    clock.setWallNow(*foundation::parseInstant(hostsim::sampleAddDays(today, 6) + "T17:59+08:00"));
    openDetail("R1004");
    showSection(4);
    // The clock moves only after the screen has loaded, which leaves a button on it that was right
    // at 17:59. The tap then reaches the host 90 minutes past the 18:00 limit. The +08:00 in the
    // text keeps the instant the same in whatever time zone the test runs.
    clock.setWallNow(*foundation::parseInstant(hostsim::sampleAddDays(today, 6) + "T19:30+08:00"));
    ASSERT_TRUE(d().tap("取  消"));
    d().settle();
    ASSERT_TRUE(d().tapAlertButton("确定"));
    EXPECT_EQ(takeAlert(), hostsim::kHotelPastFreeCancelText);
    EXPECT_EQ(detail->hotelOrder().reservationStatus, "已确认");
    // A refusal does not reload the order, so the old button is still there; opening R1004 again
    // at the same hour shows none.
    EXPECT_EQ(buttonTitles(), std::vector<std::string>{"取  消"});
    openDetail("R1004");
    EXPECT_EQ(detail->hotelOrder().reservationStatus, "已确认");
    EXPECT_EQ(buttonTitles(), std::vector<std::string>{});

    // An unpaid stay cancels at that hour too.
    openDetail("R1005");
    clock.setWallNow(*foundation::parseInstant(hostsim::sampleAddDays(today, 14) + "T23:50+08:00"));
    showSection(4);
    ASSERT_TRUE(d().tap("取  消"));
    d().settle();
    ASSERT_TRUE(d().tapAlertButton("确定"));
    ASSERT_TRUE(d().waitUntil([&] { return detail->hotelOrder().reservationStatus == "已取消"; })) << d().dump();
}

// Both sheets are confirmed with 确定, so an answer could go to the wrong one. After the cancel
// sheet is dismissed, confirming the telephone sheet has to open the tel: address and send no
// cancel.
TEST_F(HotelOrderDetailTest, ATelephoneIsCalledAfterADismissedCancelSheet) {
    openDetail("R1005");
    showSection(4);
    ASSERT_TRUE(d().tap("取  消"));
    d().settle();
    ASSERT_TRUE(d().tapAlertButton(ui::Application::shared().visibleAlert()->cancelButtonIndex()));
    d().settle();
    showSection(1);
    ASSERT_TRUE(d().tap("021-50505678")) << d().dump();
    d().settle();
    auto sheet = ui::Application::shared().visibleAlert();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), "联系电话:021-50505678");
    ASSERT_TRUE(d().tapAlertButton("确定"));
    d().settle();
    const auto& opened = ui::Application::shared().openedURLs();
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back(), "tel://021-50505678");
    EXPECT_EQ(cancels(), 0u);
}

// The hotel card shows the numbers that start within it, whatever the host lists: a number past
// the card would lie under the next one.
TEST_F(HotelOrderDetailTest, TheHotelCardMakesAButtonOnlyForTheNumbersItShows) {
    for (std::size_t n : {3u, 40u, 4000u}) {
        SCOPED_TRACE(n);
        nlohmann::json numbers = nlohmann::json::array();
        // Numbering from 1000 keeps four digits up to the largest case, 1000 + 3999 = 4999, so all
        // the numbers have the same length and prefix.
        for (std::size_t i = 0; i < n; ++i) numbers.push_back("021-5050" + std::to_string(1000 + i));
        hotel->failNext(HotelOrderEngine::kDetailPath,
                        Reply::json({{"statusCode", "Y"},
                                     {"hotelOrderItem", {{"roomCount", "1"}, {"hotelName", "海景酒店"}}},
                                     {"hotelAddressInfomations", {{"telephoneList", numbers}}}}));
        openDetail("R1001");
        showSection(1);
        std::size_t buttons = 0;
        for (auto& v : d().findAllByClass("Button")) {
            auto b = std::dynamic_pointer_cast<ui::Button>(v);
            // Adds one for a button whose title starts with the prefix; other buttons on the
            // screen add nothing.
            buttons += b && b->currentTitle().rfind("021-5050", 0) == 0;
        }
        // The lines start at 120, 135 and so on to 255, which makes (270 - 120) / 15 = 10; an
        // eleventh would start at 270, on the card's edge.
        EXPECT_EQ(buttons, std::min<std::size_t>(n, 10)) << "lines 15 points apart from 120 in a card of 270";
        // The third number, present even in the smallest case.
        ASSERT_TRUE(d().tap("021-50501002")) << d().lastError();
        d().settle();
        auto sheet = ui::Application::shared().visibleAlert();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->title(), "联系电话:021-50501002");
        ASSERT_TRUE(d().tapAlertButton(sheet->cancelButtonIndex()));
        app->nav->popToRoot(false);
        d().settle();
    }
}

// Each button opens a web page and hands it the order through one script call. The expected
// statement is compared whole, so the order and quoting of its arguments count: the user id comes
// from signIn() and "APP" from the channel set in openDetail().
TEST_F(HotelOrderDetailTest, PayCommentAndMapOpenTheOrdersPagesWithTheOrder) {
    struct Case {
        const char* reservationId;
        const char* tap;
        const char* page;
        const char* title;
        const char* statement;
    };
    const Case cases[] = {
        {"R1005", "支  付", "tour3g/hotel-paylist.html", "支付银行选择", R"(setFromVlue("R1005","U2001","APP");)"},
        {"R1001", "评论酒店", "tour3g/hotel-comment.html", "评论",
         R"(getHotels("HT01","","蓝屿商务酒店","北京市朝阳区机场路1号","U2001","张晓岚","R1001");)"},
        {"R1001", "地图", "tour3g/hotel-map.html", "地图", R"(getSignMap("116.5871","40.0799","蓝屿商务酒店");)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tap);
        openDetail(c.reservationId);
        // Forgets what earlier cases ran, since R1001 is opened twice and only this case's
        // statement may be counted.
        pages->ran.clear();
        // The map button is on the hotel card, section 1; paying and commenting are on the button
        // card, section 4.
        showSection(std::string(c.tap) == "地图" ? 1 : 4);
        ASSERT_TRUE(d().tap(c.tap)) << d().dump();
        d().settle();
        auto web = std::dynamic_pointer_cast<HotelWebViewController>(top());
        ASSERT_TRUE(web);
        EXPECT_EQ(web, detail->webview());
        // The push comes before the load, so the address and the statements are checked only once
        // the page is there.
        ASSERT_TRUE(d().waitUntil([&] { return web->myWebView()->page().has_value(); }));
        idle();
        // Compares only the beginning, so the address may carry more after the page's name.
        EXPECT_EQ(web->urlString().rfind(hotelUrl(c.page), 0), 0u) << web->urlString();
        EXPECT_EQ(web->title(), c.title);
        ASSERT_TRUE(web->hotelOrder());
        EXPECT_EQ(web->hotelOrder()->reservationId, c.reservationId);
        EXPECT_FALSE(web->locationManager()) << "no position in order mode";
        // The text before the first bracket, such as getSignMap, picks out the calls of that
        // function; the list below must then hold exactly one.
        const std::string fn = std::string(c.statement).substr(0, std::string(c.statement).find('('));
        EXPECT_EQ(pages->statements(fn), std::vector<std::string>{c.statement});
        app->nav->popToRoot(false);
        d().settle();
    }
}

} // namespace

namespace {

// Adds nothing to the fixture; it gives the picture test a suite name of its own while keeping
// openDetail() and the rest.
class HotelPictureTest : public HotelOrderDetailTest {};

TEST_F(HotelPictureTest, TheHotelsPictureShowsWhenItCanBeRead) {
    hostsim::installImages(host);
    struct Case {
        const char* path;
        bool shown;
    };
    // One path that serves a picture, one that serves something else and one that serves nothing.
    // The paths differ, so the request count below starts at zero in each case.
    for (const Case c : {Case{hostsim::kImagesBanner1Path, true}, Case{hostsim::kImagesHtmlPath, false},
                         Case{hostsim::kImagesMissingPath, false}}) {
        SCOPED_TRACE(c.path);
        hotel->failNext(HotelOrderEngine::kDetailPath,
                        Reply::json({{"statusCode", "Y"},
                                     {"hotelOrderItem", {{"roomCount", "1"}}},
                                     {"hotelAddressInfomations", {{"name", "蓝屿国际酒店"}, {"logo", host.baseUrl() + c.path}}}}));
        openDetail("R1005");
        // Waiting for the request shows that the picture was asked for, so an empty image
        // afterwards means the answer could not be used, not that the load never began.
        ASSERT_TRUE(d().waitUntil([&] { return host.requestsTo(c.path).size() == 1; })) << d().dump();
        idle();
        auto picture = detail->logoImage()->image();
        EXPECT_EQ(picture.has_value(), c.shown);
        if (c.shown) {
            EXPECT_EQ(picture->width(), 64);
        }
        app->nav->popToRoot(false);
        d().settle();
    }
}

} // namespace
