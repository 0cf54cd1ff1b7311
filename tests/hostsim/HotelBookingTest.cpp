// The sample hotel site carries a stay from its search to a reservation, as a traveller's phone
// meets it over HTTP: the pages follow one another by their links, the site's services list,
// show, pay and cancel what was booked, and the dates and numbers follow the host's clock.
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>

#include "hostsim/FakeHost.h"
#include "hostsim/protocol/HotelRoutes.h"
#include "hostsim/sample/SampleTimetable.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/StartInstant.h"

namespace hostsim {
namespace {

using nlohmann::json;

struct Link {
    std::string text, href;
};

std::string unescaped(std::string s) {
    for (auto at = s.find("&amp;"); at != std::string::npos; at = s.find("&amp;", at + 1)) s.replace(at, 5, "&");
    return s;
}

std::vector<Link> linksOf(const std::string& html) {
    static const std::regex a(R"re(<a href="([^"]*)">([^<]*)</a>)re");
    std::vector<Link> out;
    for (std::sregex_iterator it(html.begin(), html.end(), a), end; it != end; ++it)
        out.push_back({unescaped((*it)[2].str()), unescaped((*it)[1].str())});
    return out;
}

// The value of a field of a form the page's script caches; "" when there is none.
std::string formField(const std::string& html, const std::string& form, const std::string& field) {
    const std::regex f("<form id=\"" + form + "\">.*?name=\"" + field + "\" value=\"([^\"]*)\"");
    std::smatch m;
    return std::regex_search(html, m, f) ? m[1].str() : std::string();
}

class HotelBooking : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const auto at = foundation::parseInstant(GetParam());
        ASSERT_TRUE(at);
        clock.setWallNow(*at);
        today = sampleToday();
        year = today.substr(0, 4);
        hotel = installHotel(host);
        hotel->setNames([](const std::string& loginId) { return loginId == "13800138000" ? "张晓岚" : ""; });
    }
    void TearDown() override { host.stop(); }

    // A call of the site's services by the traveller's phone; it carries the traveller.
    json call(const char* path, httplib::Params fields, const std::string& user = "U1", const std::string& login = "13800138000") {
        fields.emplace("userId", user);
        fields.emplace("loginId", login);
        auto res = client.Post(std::string("/") + path, fields);
        EXPECT_TRUE(res);
        return res ? json::parse(res->body) : json();
    }
    std::string page(const std::string& href) {
        auto res = client.Get("/tour3g/" + href);
        EXPECT_TRUE(res && res->status == 200) << href;
        return res ? res->body : std::string();
    }
    // The page a link of the page leads to (the n-th of that text).
    std::string follow(const std::string& html, const std::string& text, std::size_t n = 0) {
        for (const auto& l : linksOf(html))
            if (l.text == text && n-- == 0) return page(l.href);
        ADD_FAILURE() << "no link " << text << " in " << html;
        return {};
    }
    static bool hasLink(const std::string& html, const std::string& text) {
        for (const auto& l : linksOf(html))
            if (l.text == text) return true;
        return false;
    }
    // Booked through the pages: the search, the hotel, the room's 预订, 提交订单; the result page.
    std::string book(std::size_t room = 0) {
        const std::string hotelPage = follow(follow(page("index.html"), "查找酒店"), "蓝屿大酒店");
        return follow(follow(hotelPage, "预订", room), "提交订单");
    }
    // The booking page of one night at HT01, `arrives` days from today, opened today at `time`
    // (Beijing) by the traveller's phone.
    std::string oneNightBookingPage(const std::string& time, int arrives) {
        clock.setWallNow(*foundation::parseInstant(today + "T" + time + "+08:00"));
        call(kHotelCouponCountPath, {});
        const std::string in = sampleAddDays(today, arrives);
        return page("hotel-booking.html?hotelId=HT01&roomId=1&checkIn=" + in + "&checkOut=" + sampleAddDays(in, 1));
    }
    // Every pay page of the reservation says the refusal, with no way on.
    void expectPayPagesRefuse(const std::string& reservationId, const std::string& refusal) {
        for (const char* step : {"hotel-paylist.html", "hotel-dcpay.html", "hotel-payresult.html"}) {
            const std::string html = page(std::string(step) + "?reservationId=" + reservationId);
            EXPECT_NE(html.find(refusal), std::string::npos) << step << "\n" << html;
            EXPECT_TRUE(linksOf(html).empty()) << step;
        }
    }
    json rows(const std::string& user = "U1") {
        return call(kHotelOrderListPath, {{"pageRange", "5"}, {"pageNo", "1"}}, user)["hotelOrderQuery"];
    }
    json item(const std::string& reservationId, const std::string& user = "U1") {
        return call(kHotelOrderDetailPath, {{"reservationId", reservationId}, {"marketingChannel", ""}}, user);
    }

    foundation::ScopedManualClock clock;
    std::string today, year;
    FakeHost host;
    httplib::Client client{"127.0.0.1", (host.start(), host.port())};
    std::shared_ptr<HotelHost> hotel;
};

// Tonight on the host's clock, across a new year and on a leap day.
INSTANTIATE_TEST_SUITE_P(Instants, HotelBooking,
                         ::testing::Values("2026-12-16T11:00+08:00", "2026-12-31T23:50+08:00", "2028-02-29T08:30+08:00"));

TEST_P(HotelBooking, TheSearchsStayBecomesAReservationTheListAndDetailShow) {
    const std::string tomorrow = sampleAddDays(today, 1), stay = today + " 至 " + tomorrow + " 共1晚";
    call(kHotelCouponCountPath, {});
    const std::string list = follow(page("index.html"), "查找酒店");
    EXPECT_NE(list.find("入住 " + stay), std::string::npos) << list;
    const std::string detail = follow(list, "蓝屿大酒店");
    EXPECT_NE(detail.find("标准大床房 ¥398/晚"), std::string::npos) << detail;
    EXPECT_NE(detail.find("高级双床房 ¥458/晚"), std::string::npos);

    const std::string booking = follow(detail, "预订", 1);
    for (const char* shown : {"<title>填写订单</title>", "酒店 蓝屿大酒店", "房型 高级双床房 1间", "房费 ¥458（¥458 × 1晚）", "入住人 张晓岚"}) {
        EXPECT_NE(booking.find(shown), std::string::npos) << shown << "\n" << booking;
    }
    EXPECT_NE(booking.find("入住 " + stay), std::string::npos);
    EXPECT_TRUE(rows()["hotelOrderList"].empty()) << "showing the booking page books nothing";

    const std::string result = follow(booking, "提交订单");
    const std::string reservationId = formField(result, "BookingForm", "reservationId");
    EXPECT_EQ(reservationId, "R" + year + "0001") << result;
    ASSERT_EQ(linksOf(result).size(), 1u);
    EXPECT_EQ(linksOf(result)[0].text, "查看订单");
    EXPECT_EQ(linksOf(result)[0].href, "hotel-result.html?act=gotodetail");

    const json listed = rows();
    EXPECT_EQ(listed["total"], "1");
    const json row = listed["hotelOrderList"][0];
    EXPECT_EQ(row["orderId"], "H" + year + "0001");
    EXPECT_EQ(row["reservationId"], reservationId);
    EXPECT_EQ(row["orderStatus"], "未支付");
    EXPECT_EQ(row["hotelName"], "蓝屿大酒店");
    EXPECT_EQ(row["totalAmountShow"], "¥458");
    EXPECT_EQ(row["resvDate"].get<std::string>().substr(0, 10), today);

    const json shown = item(reservationId);
    const json& o = shown["hotelOrderItem"];
    EXPECT_EQ(o["dateForClient"], stay);
    EXPECT_EQ(o["roomTypeName"], "高级双床房");
    EXPECT_EQ(o["roomCount"], "1");
    EXPECT_EQ(o["feeForClient"], "¥458");
    EXPECT_EQ(o["guestList"], json::array({{{"firstName", "张晓岚"}}}));
    EXPECT_EQ(o["customerFirstName"], "张晓岚");
    EXPECT_EQ(o["customerPhone"], "13800138000");
    EXPECT_EQ(o["canPay"], "true");
    EXPECT_EQ(o["canCancel"], "true");
    EXPECT_EQ(o["payUrl"], "tour3g/hotel-paylist.html?reservationId=" + reservationId);
    EXPECT_EQ(shown["hotelAddressInfomations"]["name"], "蓝屿大酒店");
    EXPECT_EQ(item(reservationId, "U2")["errorDescription"], kHotelUnknownOrderText) << "another traveller's order";

    // The next booking, by the traveller whose phone calls the site again, takes the next
    // number and is listed first.
    call(kHotelCouponCountPath, {});
    const std::string second = formField(book(), "BookingForm", "reservationId");
    EXPECT_EQ(second, "R" + year + "0002");
    EXPECT_EQ(rows()["hotelOrderList"][0]["reservationId"], second);
}

TEST_P(HotelBooking, TheBookingPageOffersOnlyAStayThatCanBeBooked) {
    const std::string in = sampleAddDays(today, 3);
    struct Case {
        std::string query;
        const char* shown;
        bool bookable;
    };
    const Case cases[] = {
        {"hotelId=HT01&roomId=1&checkIn=" + in + "&checkOut=" + sampleAddDays(in, 3), "房费 ¥1,194（¥398 × 3晚）", true},
        {"hotelId=HT02&roomId=1&checkIn=" + in + "&checkOut=" + sampleAddDays(in, 1), "房费 ¥219（¥219 × 1晚）", true},
        {"hotelId=HT01&roomId=1&checkIn=" + in + "&checkOut=" + in, "入住日期有误", false},
        {"hotelId=HT01&roomId=1&checkIn=" + in + "&checkOut=" + sampleAddDays(in, -1), "入住日期有误", false},
        {"hotelId=HT01&roomId=1&checkIn=2027-02-30&checkOut=2027-03-02", "入住日期有误", false},
        {"hotelId=HT09&roomId=1&checkIn=" + in + "&checkOut=" + sampleAddDays(in, 1), "酒店不存在", false},
        {"hotelId=HT02&roomId=2&checkIn=" + in + "&checkOut=" + sampleAddDays(in, 1), "所选房型不存在", false},
    };
    call(kHotelCouponCountPath, {});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        const std::string booking = page("hotel-booking.html?" + c.query);
        EXPECT_NE(booking.find(c.shown), std::string::npos) << booking;
        EXPECT_EQ(hasLink(booking, "提交订单"), c.bookable);
        // Submitted anyway, a stay that cannot be booked keeps nothing.
        const std::string result = c.bookable ? follow(booking, "提交订单") : page("hotel-submit.html?" + c.query);
        EXPECT_EQ(result.find("<title>预订成功</title>") != std::string::npos, c.bookable) << result;
    }
    EXPECT_EQ(rows()["total"], "2");
}

TEST_P(HotelBooking, BeforeThePhoneHasCalledTheSiteNothingCanBeBooked) {
    const std::string booking = follow(follow(follow(page("index.html"), "查找酒店"), "蓝屿大酒店"), "预订");
    EXPECT_NE(booking.find("请先登录"), std::string::npos) << booking;
    EXPECT_FALSE(hasLink(booking, "提交订单"));
    EXPECT_NE(page("hotel-submit.html?hotelId=HT01&roomId=1").find("<title>预订失败</title>"), std::string::npos);
    EXPECT_NE(page("hotel-coupon.html").find("请先登录"), std::string::npos);
    EXPECT_EQ(rows()["total"], "0");
}

TEST_P(HotelBooking, AReservationIsPaidOnceAndACancelledOneCannotBePaid) {
    call(kHotelCouponCountPath, {});
    const std::string paid = formField(book(), "BookingForm", "reservationId");
    const std::string cancelled = formField(book(), "BookingForm", "reservationId");
    ASSERT_FALSE(paid.empty());

    const std::string done = follow(follow(page("hotel-paylist.html?reservationId=" + paid), "银行卡支付"), "确认支付");
    EXPECT_NE(done.find("<title>支付成功</title>"), std::string::npos) << done;
    EXPECT_NE(done.find("已支付 ¥398"), std::string::npos);
    EXPECT_EQ(rows()["hotelOrderList"][1]["orderStatus"], "已支付,确认中");
    EXPECT_EQ(item(paid)["hotelOrderItem"]["canPay"], "false");
    // Tonight's paid stay can still be cancelled, until 18:00.
    EXPECT_EQ(item(paid)["hotelOrderItem"]["canCancel"], sampleHasLeft(today, "18:00") ? "false" : "true");

    EXPECT_EQ(call(kHotelCancelPath, {{"orderId", cancelled}})["statusCode"], "Y") << "unpaid, at any hour";
    EXPECT_EQ(item(cancelled)["hotelOrderItem"]["orderStatus"], "已取消");

    struct Case {
        std::string reservationId, user;
        const char* refusal;
    };
    const Case cases[] = {
        {paid, "U1", "订单已支付,确认中，无需支付"},
        {cancelled, "U1", "订单已取消，不能支付"},
        {paid, "U2", kHotelUnknownOrderText}, // the pages act for the phone's traveller
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reservationId + " " + c.user + " " + c.refusal);
        call(kHotelCouponCountPath, {}, c.user);
        expectPayPagesRefuse(c.reservationId, c.refusal);
    }
    EXPECT_EQ(item(cancelled)["hotelOrderItem"]["orderStatus"], "已取消");
    EXPECT_EQ(item(paid)["hotelOrderItem"]["orderStatus"], "已支付,确认中");
}

TEST_P(HotelBooking, APaidStayCancelsFreeUntilSixOnItsArrivalDayAndIsRefusedAfter) {
    const char* refunded = "已取消,¥398已退款";
    struct Case {
        const char* name;
        int arrives;       // days from today
        bool paid;
        const char* booked; // the booking's time today, Beijing
        const char* at;    // the cancel's time today, Beijing
        const char* status; // after the cancel; nullptr: refused, the stay as it was
    };
    const Case cases[] = {
        {"paid, tonight, before six", 0, true, "08:00", "17:59", refunded},
        {"paid, tonight, at six", 0, true, "08:00", "18:00", nullptr},
        {"paid, tonight, late at night", 0, true, "08:00", "23:50", nullptr},
        {"paid, arrived yesterday", -1, true, "05:00", "09:00", nullptr},
        {"paid, tomorrow night, late at night", 1, true, "08:00", "23:59", refunded},
        {"unpaid, tonight, late at night", 0, false, "08:00", "23:50", "已取消"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string booking = oneNightBookingPage(c.booked, c.arrives);
        const std::string id = formField(follow(booking, "提交订单"), "BookingForm", "reservationId");
        ASSERT_FALSE(id.empty());
        if (c.paid) follow(follow(page("hotel-paylist.html?reservationId=" + id), "银行卡支付"), "确认支付");
        const std::string before = item(id)["hotelOrderItem"]["orderStatus"];
        // The night in progress, booked before six, is past its free cancel from the start.
        EXPECT_EQ(item(id)["hotelOrderItem"]["cancelPolicy"],
                  c.arrives < 0 ? (c.paid ? kHotelPastFreeCancelText : kHotelPastFreeCancelUnpaidText) : kHotelCancelPolicy);

        clock.setWallNow(*foundation::parseInstant(today + "T" + c.at + "+08:00"));
        const json reply = call(kHotelCancelPath, {{"orderId", id}});
        const json shown = item(id)["hotelOrderItem"];
        std::string listed;
        const json listing = rows();
        for (const auto& row : listing["hotelOrderList"])
            if (row["reservationId"] == id) listed = row["orderStatus"];
        if (c.status) {
            EXPECT_EQ(reply["statusCode"], "Y") << reply.dump();
            EXPECT_EQ(shown["orderStatus"], c.status);
            EXPECT_EQ(listed, c.status);
            EXPECT_EQ(shown["canCancel"], "false");
        } else {
            EXPECT_EQ(reply["statusCode"], "N");
            EXPECT_EQ(reply["errorDescription"], kHotelPastFreeCancelText);
            EXPECT_EQ(shown["orderStatus"], before);
            EXPECT_EQ(listed, before);
        }
    }
    // A stay cancelled with its refund cannot be paid either.
    call(kHotelCouponCountPath, {});
    EXPECT_NE(page("hotel-paylist.html?reservationId=R" + year + "0001").find("订单已取消，不能支付"), std::string::npos);
}

// A night that is over is neither booked nor paid: the night in progress books until 06:00 the
// next morning, and a stay is paid until its first night's check-out, 12:00 the day after.
TEST_P(HotelBooking, ANightThatIsOverIsNeitherBookedNorPaid) {
    struct Case {
        const char* name;
        int arrives;        // days from today
        const char* booked; // today, Beijing
        bool bookable;
        int paidOn;         // days from today
        const char* paid;   // that day, Beijing
        bool payable;
    };
    const Case cases[] = {
        {"last night, before six", -1, "05:59", true, 0, "11:59", true},
        {"last night, at six", -1, "06:00", false, 0, "", false},
        {"two nights ago", -2, "00:10", false, 0, "", false},
        {"tonight, paid the next morning", 0, "23:00", true, 1, "11:59", true},
        {"tonight, paid at the next noon", 0, "23:00", true, 1, "12:00", false},
        {"tomorrow, paid the day after", 1, "10:00", true, 2, "11:00", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string booking = oneNightBookingPage(c.booked, c.arrives);
        EXPECT_EQ(hasLink(booking, "提交订单"), c.bookable) << booking;
        if (!c.bookable) {
            EXPECT_NE(booking.find(kHotelPastStayText), std::string::npos) << booking;
            continue;
        }
        // The booked page asks for the payment as its rule then stands: before the arrival day,
        // before checking in; from then on, by the hour the payment closes. The detail says
        // whether a free cancel is still to be had.
        const std::string booked = follow(booking, "提交订单");
        const std::string id = formField(booked, "BookingForm", "reservationId");
        ASSERT_FALSE(id.empty());
        const std::string ask = c.arrives > 0 ? "请在入住前支付" : "请在" + sampleAddDays(today, c.arrives + 1) + " 12:00前支付";
        EXPECT_NE(booked.find("房费 ¥398，" + ask), std::string::npos) << booked;
        const bool pastFreeCancel = c.arrives < 0 || (c.arrives == 0 && std::string(c.booked) >= "18:00");
        EXPECT_EQ(item(id)["hotelOrderItem"]["cancelPolicy"], pastFreeCancel ? kHotelPastFreeCancelUnpaidText : kHotelCancelPolicy);
        clock.setWallNow(*foundation::parseInstant(sampleAddDays(today, c.paidOn) + "T" + c.paid + "+08:00"));
        if (c.payable) {
            const std::string done = follow(follow(page("hotel-paylist.html?reservationId=" + id), "银行卡支付"), "确认支付");
            EXPECT_NE(done.find("<title>支付成功</title>"), std::string::npos) << done;
            continue;
        }
        expectPayPagesRefuse(id, kHotelPastPayText);
        EXPECT_EQ(item(id)["hotelOrderItem"]["orderStatus"], kHotelUnpaidStatus);
    }
}

// An order's detail offers paying and cancelling only while their rules allow them, on the host's
// clock; the step its detail no longer offers is refused with the rule.
TEST_P(HotelBooking, TheDetailOffersOnlyWhatItsRulesStillAllow) {
    struct Case {
        const char* name;
        int arrives; // days from today; booked (and paid) today at 08:00
        bool paid;
        int on;          // days from today
        const char* at;  // that day, Beijing
        bool canPay, canCancel;
        const char* policy; // the cancel rule as the detail then states it
    };
    const Case cases[] = {
        {"paid, tonight, before six", 0, true, 0, "17:59", false, true, kHotelCancelPolicy},
        {"paid, tonight, at six", 0, true, 0, "18:00", false, false, kHotelPastFreeCancelText},
        {"paid, tomorrow night, late tonight", 1, true, 0, "23:59", false, true, kHotelCancelPolicy},
        {"unpaid, tonight, the next morning", 0, false, 1, "11:59", true, true, kHotelPastFreeCancelUnpaidText},
        {"unpaid, tonight, the next noon", 0, false, 1, "12:00", false, true, kHotelPastFreeCancelUnpaidText},
        {"unpaid, tonight, a week on", 0, false, 7, "10:00", false, true, kHotelPastFreeCancelUnpaidText},
        {"unpaid, tomorrow night, late tonight", 1, false, 0, "23:59", true, true, kHotelCancelPolicy},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string id = formField(follow(oneNightBookingPage("08:00", c.arrives), "提交订单"), "BookingForm", "reservationId");
        ASSERT_FALSE(id.empty());
        if (c.paid) follow(follow(page("hotel-paylist.html?reservationId=" + id), "银行卡支付"), "确认支付");
        clock.setWallNow(*foundation::parseInstant(sampleAddDays(today, c.on) + "T" + c.at + "+08:00"));
        const json shown = item(id)["hotelOrderItem"];
        EXPECT_EQ(shown["canPay"], c.canPay ? "true" : "false");
        EXPECT_EQ(shown["canCancel"], c.canCancel ? "true" : "false");
        EXPECT_EQ(shown["cancelPolicy"], c.policy);
        if (!c.paid && !c.canPay) expectPayPagesRefuse(id, kHotelPastPayText);
        if (!c.canCancel) {
            const json reply = call(kHotelCancelPath, {{"orderId", id}});
            EXPECT_EQ(reply["statusCode"], "N");
            EXPECT_EQ(reply["errorDescription"], kHotelPastFreeCancelText);
        }
        EXPECT_EQ(item(id)["hotelOrderItem"]["orderStatus"], c.paid ? kHotelPaidStatus : kHotelUnpaidStatus);
    }
}

// Before 06:00 the search for the coming night offers the night in progress, which the site
// still books; from 06:00 it offers the coming night alone.
TEST_P(HotelBooking, ASearchBeforeSixOffersTheNightInProgress) {
    const std::string yesterday = sampleAddDays(today, -1), lateNight = yesterday + " 至 " + today + " 共1晚";
    struct Case {
        const char* at; // today, Beijing
        bool offered;
    };
    for (const Case& c : {Case{"00:00", true}, Case{"05:59", true}, Case{"06:00", false}, Case{"23:30", false}}) {
        SCOPED_TRACE(c.at);
        clock.setWallNow(*foundation::parseInstant(today + "T" + c.at + "+08:00"));
        call(kHotelCouponCountPath, {});
        // From the start page, and without dates as the voice assistant opens the search.
        for (const std::string& search : {follow(page("index.html"), "查找酒店"), page("hotel-list.html")}) {
            EXPECT_NE(search.find("入住 " + today + " 至 " + sampleAddDays(today, 1)), std::string::npos) << search;
            EXPECT_EQ(hasLink(search, kHotelLateNightLink), c.offered) << search;
        }
        if (!c.offered) continue;
        const std::string list = follow(page("hotel-list.html"), kHotelLateNightLink);
        EXPECT_NE(list.find("入住 " + lateNight), std::string::npos) << list;
        EXPECT_FALSE(hasLink(list, kHotelLateNightLink));
        const std::string id = formField(follow(follow(follow(list, "蓝屿大酒店"), "预订"), "提交订单"), "BookingForm", "reservationId");
        ASSERT_FALSE(id.empty());
        EXPECT_EQ(item(id)["hotelOrderItem"]["dateForClient"], lateNight);
    }
    // A search for another night offers none.
    clock.setWallNow(*foundation::parseInstant(today + "T03:00+08:00"));
    const std::string later = sampleAddDays(today, 2);
    EXPECT_FALSE(hasLink(page("hotel-list.html?checkIn=" + later + "&checkOut=" + sampleAddDays(later, 1)), kHotelLateNightLink));
}

TEST_P(HotelBooking, ABookingPageSubmitsOnce) {
    call(kHotelCouponCountPath, {});
    const std::string hotelPage = follow(follow(page("index.html"), "查找酒店"), "蓝屿大酒店");
    const std::string booking = follow(hotelPage, "预订");
    const std::string first = follow(booking, "提交订单");
    const std::string reservationId = formField(first, "BookingForm", "reservationId");
    ASSERT_EQ(reservationId, "R" + year + "0001") << first;

    // Back to the booking page (read again from its address) and submitted again: the same
    // reservation, shown as made, and nothing more booked.
    std::string again;
    for (const auto& l : linksOf(hotelPage))
        if (l.text == "预订") {
            again = follow(page(l.href), "提交订单");
            break;
        }
    EXPECT_EQ(formField(again, "BookingForm", "reservationId"), reservationId) << again;
    EXPECT_NE(again.find("此订单已提交，未重复预订"), std::string::npos) << again;
    EXPECT_NE(again.find("订单状态 未支付"), std::string::npos);
    EXPECT_EQ(follow(booking, "提交订单"), again);
    EXPECT_EQ(rows()["total"], "1");

    // The token read one way for taking it and for knowing it taken: written with leading zeros,
    // it is the same token.
    std::string submit;
    for (const auto& l : linksOf(booking))
        if (l.text == "提交订单") submit = l.href;
    const auto at = submit.find("&token=T");
    ASSERT_NE(at, std::string::npos) << submit;
    for (const char* zeros : {"0", "00", "0000000000"}) {
        SCOPED_TRACE(zeros);
        std::string padded = submit;
        padded.insert(at + 8, zeros);
        const std::string shown = page(padded);
        EXPECT_EQ(formField(shown, "BookingForm", "reservationId"), reservationId) << shown;
        EXPECT_NE(shown.find("此订单已提交，未重复预订"), std::string::npos);
    }
    EXPECT_EQ(rows()["total"], "1");

    // Another traveller's phone submitting the same page books for that traveller.
    call(kHotelCouponCountPath, {}, "U2", "13900139000");
    EXPECT_EQ(formField(follow(booking, "提交订单"), "BookingForm", "reservationId"), "R" + year + "0002");
    EXPECT_EQ(rows("U2")["total"], "1");

    // A room booked anew from the hotel's page is a new reservation.
    call(kHotelCouponCountPath, {});
    EXPECT_EQ(formField(book(), "BookingForm", "reservationId"), "R" + year + "0003");
    EXPECT_EQ(rows()["total"], "2");

    // A submission no booking page gave is refused.
    const std::string stay = "hotelId=HT01&roomId=1&checkIn=" + today + "&checkOut=" + sampleAddDays(today, 1);
    for (const std::string token : {"", "&token=", "&token=T999999", "&token=Tx", "&token=T0", "&token=T99999999999999999999"}) {
        SCOPED_TRACE(token);
        const std::string refused = page("hotel-submit.html?" + stay + token);
        EXPECT_NE(refused.find("<title>预订失败</title>"), std::string::npos) << refused;
        EXPECT_NE(refused.find("请从填写订单页面提交订单"), std::string::npos);
    }
    EXPECT_EQ(rows()["total"], "2");
}

TEST_P(HotelBooking, AReservationsMapPageNamesItsHotelAndAddress) {
    call(kHotelCouponCountPath, {});
    const std::string id = formField(book(), "BookingForm", "reservationId");
    const std::string map = page("hotel-map.html?reservationId=" + id);
    EXPECT_NE(map.find("<title>地图</title>"), std::string::npos) << map;
    EXPECT_NE(map.find("蓝屿大酒店"), std::string::npos) << map;
    EXPECT_NE(map.find("北京市朝阳区机场南路8号"), std::string::npos) << map;
    call(kHotelCouponCountPath, {}, "U2");
    EXPECT_NE(page("hotel-map.html?reservationId=" + id).find(kHotelUnknownOrderText), std::string::npos) << "another traveller's";
}

TEST_P(HotelBooking, TheBookingPagesCouponButtonLeadsToTheTravellersCoupons) {
    hotel->setCoupons("U1", 2);
    call(kHotelCouponCountPath, {});
    const std::string booking = page("hotel-booking.html?hotelId=HT01&roomId=1");
    EXPECT_NE(booking.find("function openYhq(userId) { location.href = 'hotel-coupon.html'; }"), std::string::npos) << booking;
    EXPECT_NE(page("hotel-coupon.html").find("您有2张酒店优惠券，每张¥50"), std::string::npos);
    const json claimed = call(kHotelCouponClaimPath, {{"actType", "1"}, {"orderNo", ""}});
    EXPECT_EQ(claimed["statusCode"], "Y");
    EXPECT_EQ(claimed["num"], "3");
    // A traveller claims once: a second claim says so and gives nothing.
    const json again = call(kHotelCouponClaimPath, {{"actType", "1"}, {"orderNo", ""}});
    EXPECT_EQ(again["statusCode"], "N");
    EXPECT_EQ(again["errorDescription"], kHotelClaimedText);
    EXPECT_EQ(hotel->coupons("U1"), 5);
    EXPECT_EQ(call(kHotelCouponClaimPath, {{"actType", "1"}, {"orderNo", ""}}, "U2")["statusCode"], "Y") << "each traveller once";
    call(kHotelCouponCountPath, {});
    const std::string coupons = page("hotel-coupon.html");
    EXPECT_NE(coupons.find("您有5张酒店优惠券"), std::string::npos) << coupons;
    EXPECT_TRUE(hasLink(coupons, "领取优惠券"));
    // The box the client opens once a claim is answered reads the page again.
    EXPECT_NE(coupons.find("function OpenJ_ArchBox() { location.href = 'hotel-coupon.html'; }"), std::string::npos);
}

} // namespace
} // namespace hostsim
