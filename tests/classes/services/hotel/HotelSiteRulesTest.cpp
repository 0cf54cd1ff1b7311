// The hotel site's rules as a traveller meets them on the screens: a coupon claim on the coupon
// page, the order detail's offers on the host's clock, the search in the small hours, and a
// booking page's submission sent once more.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hostsim/protocol/HotelRoutes.h"
#include "hostsim/sample/SampleTimetable.h"
#include "platform/foundation/StartInstant.h"
#include "tests/classes/services/hotel/HotelSiteFixture.h"

namespace {

using hostsim::sampleAddDays;

class HotelSiteRulesTest : public hoteltest::HotelSiteFixture {
protected:
    void at(int days, const std::string& time) {
        clock.setWallNow(*foundation::parseInstant(sampleAddDays(today, days) + "T" + time + "+08:00"));
    }
    bool shows(const std::shared_ptr<HotelWebViewController>& web, const std::string& text) {
        return pageText(web).find(text) != std::string::npos;
    }
    // Tonight's stay at the search's first hotel and room, booked on the site's pages; its detail.
    std::shared_ptr<HotelOrderDetailViewController> bookOneNight() {
        auto web = openBookingPage();
        tapLink("提交订单");
        showsPage(web, "预订成功");
        tapLink("查看订单");
        return shownDetail(hostsim::kHotelUnpaidStatus);
    }

    const std::string today = hostsim::sampleToday();
};

// The claim is no step of the traveller's way: the coupon page reloads in place, and one Back
// leaves it. A second claim says the coupons were claimed already, and the count stays.
TEST_F(HotelSiteRulesTest, AClaimOnTheCouponPageIsNoStepAndASecondOneIsRefused) {
    hotel->setCoupons(hoteltest::kUser, 2);
    auto web = openBookingPage();
    ASSERT_TRUE(d().tap("优惠券")) << d().lastError();
    showsPage(web, "我的优惠券");
    struct Claim {
        const char* said;
    };
    for (const Claim& c : {Claim{"您已成功领取酒店优惠劵。"}, Claim{hostsim::kHotelClaimedText}}) {
        SCOPED_TRACE(c.said);
        tapLink("领取优惠券");
        EXPECT_EQ(takeAlert(), c.said);
        showsPage(web, "我的优惠券");
        EXPECT_TRUE(shows(web, "您有5张酒店优惠券")) << pageText(web);
        EXPECT_EQ(web->uilable()->text(), "5");
    }
    EXPECT_EQ(hotel->coupons(hoteltest::kUser), 5);
    ASSERT_TRUE(d().back()) << d().lastError();
    showsPage(web, "填写订单");
    EXPECT_TRUE(web->myWebView()->canGoBack()) << "the hotel's page lies behind the booking page";
}

// The detail offers paying and cancelling while their rules allow; a detail shown before a rule
// closes still offers the step, and the host's refusal says the rule.
TEST_F(HotelSiteRulesTest, TheDetailOffersWhatItsRulesStillAllowAndARefusalSaysTheRule) {
    struct Case {
        const char* name;
        bool paid;
        int day;              // days from today, of both instants below
        const char *shownAt, *tappedAt;
        std::vector<std::string> shown, after; // the detail's actions at each instant
        const char* tapped;
        const char* refusal;
    };
    const Case cases[] = {
        {"paid, tonight's stay", true, 0, "17:59", "18:00", {"取  消"}, {}, "取  消", hostsim::kHotelPastFreeCancelText},
        {"unpaid, tonight's stay", false, 1, "11:59", "12:00", {"支  付", "取  消"}, {"取  消"}, "支  付", hostsim::kHotelPastPayText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        at(0, "10:00");
        auto detail = bookOneNight();
        ASSERT_TRUE(detail);
        EXPECT_EQ(actions(detail), (std::vector<std::string>{"支  付", "取  消"}));
        if (c.paid) payOnSite(detail);
        const std::string status = c.paid ? hostsim::kHotelPaidStatus : hostsim::kHotelUnpaidStatus;
        at(c.day, c.shownAt);
        detail = openNewestOrder(status);
        ASSERT_TRUE(detail);
        EXPECT_EQ(actions(detail), c.shown);

        at(c.day, c.tappedAt);
        ASSERT_TRUE(d().tap(c.tapped)) << d().dump();
        d().settle();
        if (c.paid) {
            ASSERT_TRUE(d().tapAlertButton("确定")) << d().lastError();
            idle();
            EXPECT_EQ(takeAlert(), c.refusal);
        } else {
            auto pay = detail->webview();
            ASSERT_TRUE(pay);
            showsPage(pay, "支付银行选择");
            EXPECT_TRUE(shows(pay, c.refusal)) << pageText(pay);
            EXPECT_FALSE(d().tapLink("银行卡支付")) << "no way on";
        }
        detail = openNewestOrder(status);
        ASSERT_TRUE(detail);
        EXPECT_EQ(actions(detail), c.after);
    }
}

// At 03:00 the search offers the night in progress as well, and it is booked; its pages promise
// no free cancel nor a payment before the arrival, both past: they say so and the hour left.
TEST_F(HotelSiteRulesTest, ASearchInTheSmallHoursBooksTheNightInProgress) {
    at(0, "03:00");
    const std::string lateNight = sampleAddDays(today, -1) + " 至 " + today + " 共1晚";
    auto web = openSearch();
    EXPECT_TRUE(shows(web, "入住 " + today + " 至 " + sampleAddDays(today, 1))) << pageText(web);
    tapLink(hostsim::kHotelLateNightLink);
    showsPage(web, "酒店列表");
    EXPECT_TRUE(shows(web, "入住 " + lateNight)) << pageText(web);
    tapLink("蓝屿大酒店");
    showsPage(web, "蓝屿大酒店");
    tapLink("预订");
    showsPage(web, "填写订单");
    EXPECT_TRUE(shows(web, "入住 " + lateNight)) << pageText(web);
    tapLink("提交订单");
    showsPage(web, "预订成功");
    EXPECT_TRUE(shows(web, "请在" + today + " 12:00前支付")) << pageText(web);
    EXPECT_FALSE(shows(web, "请在入住前支付")) << pageText(web);
    tapLink("查看订单");
    auto detail = shownDetail(hostsim::kHotelUnpaidStatus);
    ASSERT_TRUE(detail);
    EXPECT_TRUE(d().find(lateNight)) << d().dump();
    EXPECT_EQ(detail->hotelOrder().cancelPolicy, hostsim::kHotelPastFreeCancelUnpaidText);
    EXPECT_EQ(actions(detail), (std::vector<std::string>{"支  付", "取  消"}));
    payOnSite(detail);
    detail = openNewestOrder(hostsim::kHotelPaidStatus);
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->hotelOrder().cancelPolicy, hostsim::kHotelPastFreeCancelText);
    EXPECT_EQ(actions(detail), std::vector<std::string>{}) << "neither paid again nor cancelled";
}

// The booking page's submission sent again with its token written with leading zeros shows the
// reservation already made and books nothing more.
TEST_F(HotelSiteRulesTest, ASubmissionWithItsTokenPaddedBooksNothingMore) {
    auto web = openBookingPage();
    std::string submit;
    for (const auto& l : web->myWebView()->page()->links)
        if (l.text == "提交订单") submit = web->myWebView()->page()->addressOf(l.url);
    const auto token = submit.find("&token=T");
    ASSERT_NE(token, std::string::npos) << submit;
    tapLink("提交订单");
    showsPage(web, "预订成功");
    const std::string reservationId = "R" + today.substr(0, 4) + "0001";
    submit.insert(token + 8, "0");
    web->myWebView()->navigate(submit, ui::WebNavigationType::LinkClicked);
    showsPage(web, "预订成功");
    EXPECT_TRUE(shows(web, "此订单已提交，未重复预订")) << pageText(web);
    EXPECT_TRUE(shows(web, "订单号 " + reservationId));
    auto list = openOrderList();
    ASSERT_GE(list->orderArray().size(), 2u);
    EXPECT_EQ(list->orderArray()[0].reservationId, reservationId);
    EXPECT_EQ(list->orderArray()[1].reservationId, "R1006") << "the sample orders follow: one reservation made";
}

} // namespace
