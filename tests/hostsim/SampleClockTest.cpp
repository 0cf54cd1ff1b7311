// The demo's samples are dated from the host's own clock, so that they read as the airline's
// would at any instant: what is still usable or to come lies ahead, what is over lies behind,
// and numbers made from a day carry that day.
#include <chrono>

#include <gtest/gtest.h>
#include <httplib.h>

#include "hostsim/FakeHost.h"
#include "hostsim/Request.h"
#include "hostsim/protocol/AccountCentreRoutes.h"
#include "hostsim/protocol/ExpressRoutes.h"
#include "hostsim/protocol/HotelRoutes.h"
#include "hostsim/protocol/PassengerRoutes.h"
#include "hostsim/protocol/TaxiRoutes.h"
#include "hostsim/sample/Accounts.h"
#include "hostsim/sample/Banners.h"
#include "hostsim/sample/SampleExpresses.h"
#include "hostsim/sample/SamplePassengers.h"
#include "hostsim/sample/SampleTimetable.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/StartInstant.h"
#include "tests/hostsim/RouteCalls.h"

namespace hostsim {
namespace {

using nlohmann::json;

// "yyyyMMdd" of a "yyyy-MM-dd..." text.
std::string digitsOf(const std::string& day) { return day.substr(0, 4) + day.substr(5, 2) + day.substr(8, 2); }

// Instants around the year: the demo's usual one, a new year's eve, a leap day years on.
constexpr const char* kInstants[] = {"2026-12-31T23:50+08:00", "2027-06-15T10:00+08:00", "2028-02-29T08:30+08:00",
                                     "2033-01-01T00:10+08:00"};

// Runs each test body once for every instant in kInstants, with the host's clock set to that
// instant before the body starts. The bodies compare dates as text. That works because year,
// month, day and time stand in that order at fixed widths, so a later instant is also the greater
// string.
class SampleClock : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // A failed assertion here ends SetUp, and GoogleTest then skips the test body, so no test
        // runs on a clock that was never set.
        const auto at = foundation::parseInstant(GetParam());
        ASSERT_TRUE(at);
        clock.setWallNow(*at);
        // Read only after the clock is set, since the samples must agree with this very instant.
        // The first parameter gives a now of 2026-12-31 23:50:00 and a today of 2026-12-31.
        now = sampleClockText(sampleAirlineNow());
        today = now.substr(0, 10);
    }

    foundation::ScopedManualClock clock;
    std::string now, today;
};

TEST_P(SampleClock, CouponsAreUsableUntilTheirExpiryAndIssuedBeforeNow) {
    AccountCentreHost centre(bundleCipherKeys(), [] { return std::deque<AccountCentreHost::KeyPair>{}; });
    fillSampleCoupons(centre, "U1");
    int usable = 0, expired = 0;
    // The two status groups are fetched separately but counted together. Coupons with neither
    // status 2 nor 4 are checked only for their issue date and number.
    for (const char* group : {"2,4", "3"}) {
        const json reply = replyOf(centre.coupons(formOf({{"userId", "U1"}, {"statusStr", group}})));
        for (const auto& c : reply["youhuiquanInfoList"]) {
            const std::string id = c["ID"], status = c["STATUS"], valid = c["VALID_DATE"], issued = c["REQ_TIME"];
            SCOPED_TRACE(id);
            EXPECT_LT(issued, now);
            // The four characters after the two-character prefix are the year of issue, not the
            // current year. At 2033-01-01 00:10 a coupon issued a day earlier must carry 2032.
            EXPECT_EQ(id.substr(2, 4), issued.substr(0, 4)) << "numbered in the year it was issued";
            if (status == "2") {
                ++usable;
                EXPECT_GT(valid, now);
            }
            if (status == "4") {
                ++expired;
                EXPECT_LT(valid, now);
            }
        }
    }
    // Exact counts keep the loop from passing on an empty list or on one without an expired
    // coupon.
    EXPECT_EQ(usable, 2);
    EXPECT_EQ(expired, 1);
}

TEST_P(SampleClock, HotelStaysThatCanBePaidLieAheadAndTheOneStayedAtBehind) {
    HotelHost hotel;
    fillSampleHotelOrders(hotel, "U1");
    const json rows = replyOf(hotel.list(formOf({{"userId", "U1"}, {"pageRange", "10"}})))["hotelOrderQuery"]["hotelOrderList"];
    ASSERT_EQ(rows.size(), 6u);
    for (const auto& row : rows) {
        SCOPED_TRACE(row["orderId"].get<std::string>());
        // The list row gives the reservation id and the booking date, while the stay itself is
        // read from the detail reply for that id.
        const json item =
            replyOf(hotel.detail(formOf({{"userId", "U1"}, {"reservationId", row["reservationId"]}})))["hotelOrderItem"];
        // The stay text opens with the arrival day, so its first ten characters can be compared
        // with today.
        const std::string stay = item["dateForClient"], arrives = stay.substr(0, 10), booked = row["resvDate"];
        EXPECT_LT(booked, now);
        EXPECT_LT(booked.substr(0, 10), arrives);
        // Strictly after today: an arrival on the current day would fail for an order that is
        // payable or confirmed.
        if (item["canPay"] == "true" || row["orderStatus"] == "已确认") {
            EXPECT_GT(arrives, today);
        }
        if (row["orderStatus"] == "已入住") {
            EXPECT_LT(arrives, today);
        }
    }
}

TEST_P(SampleClock, TaxiBookingsAreNumberedByTheirDayAndPickUpWhenTheirStatusSays) {
    TaxiHost taxi;
    taxi.fillSample("U1");
    const auto bookings = taxi.bookings("U1");
    ASSERT_EQ(bookings.size(), 9u);
    for (const auto& b : bookings) {
        const std::string no = b["orderNo"], flag = b["flag"], pickUp = b["reserveDate"];
        SCOPED_TRACE(no);
        ASSERT_EQ(no.substr(0, 2), "TX");
        // Eight digits follow the TX prefix, so a number starting TX20261231 was booked on
        // 2026-12-31. The two checks below allow equality, because a car may be booked today for
        // today.
        const std::string bookedOn = no.substr(2, 8);
        EXPECT_LE(bookedOn, digitsOf(today));
        EXPECT_LE(bookedOn, digitsOf(pickUp));
        // Waiting, dispatched or confirmed: still to come; taken, failed or otherwise: over.
        if (flag == "0" || flag == "1" || flag == "2") {
            EXPECT_GT(pickUp, now);
        }
        if (flag == "5" || flag == "3" || flag == "6") {
            EXPECT_LT(pickUp, now);
        }
    }
    // A booking made now carries today, whatever pick-up it asks for.
    const json booked = replyOf(taxi.book(formOf({{"userId", "U1"}, {"phoneNo", "13800138000"}, {"name", "张晓岚"},
                                                  {"addressFrom", "北京南站"}, {"addressTo", "大兴国际机场"},
                                                  {"reserveDate", sampleAddDays(today, 2) + " 09:00:00"}})));
    // The pick-up is two days off so that the two days cannot be confused. At 2026-12-31 the
    // pick-up falls on 2027-01-02, yet the number must start with TX20261231.
    EXPECT_EQ(booked["orderNo"].get<std::string>().substr(0, 10), "TX" + digitsOf(today));
}

// A car is not sent into the past: a pick-up this minute or earlier on the host's clock is
// refused with its reason and books nothing; the next minute books.
TEST_P(SampleClock, ATaxiPickUpThatHasComeIsRefused) {
    // Left without the sample bookings, so the count below starts at zero and grows only by what
    // this test books.
    TaxiHost taxi;
    const auto minutesOn = [](int m) { return sampleClockText(sampleAirlineNow() + std::chrono::minutes(m)); };
    // The current minute is tried with its seconds and cut to 16 characters, as in 2026-12-31
    // 23:50. Both spellings must be refused, which puts the boundary between this minute and the
    // next.
    const struct {
        std::string at;
        bool books;
    } cases[] = {{minutesOn(-24 * 60), false}, {minutesOn(-1), false}, {now, false}, {now.substr(0, 16), false},
                 {minutesOn(1), true}};
    std::size_t booked = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        const json reply = replyOf(taxi.book(formOf({{"userId", "U1"}, {"phoneNo", "13800138000"}, {"name", "张晓岚"},
                                                     {"addressFrom", "北京南站"}, {"addressTo", "大兴国际机场"},
                                                     {"reserveDate", c.at}})));
        EXPECT_EQ(reply["ifSuccess"], c.books ? "Y" : "N");
        // A missing field reads as empty text, so a successful reply may leave out the error code
        // and message.
        EXPECT_EQ(reply.value("errCode", ""), c.books ? "" : TaxiHost::kPickUpPassedCode);
        EXPECT_EQ(reply.value("errMsg", ""), c.books ? "" : "用车时间已过，请重新选择用车时间");
        // Adds one only for an accepted case. The stored bookings are compared after every
        // request, so a refusal that still stored something would show at once.
        booked += c.books;
        EXPECT_EQ(taxi.bookings("U1").size(), booked);
    }
}

TEST_P(SampleClock, WaybillsAreNumberedByTheDayTheyWereAppliedFor) {
    ExpressHost express(bundleCipherKeys(), [] { return std::deque<ExpressHost::KeyPair>{}; });
    fillSampleExpresses(express, "U1", "U2");
    const auto all = express.applications("U1");
    ASSERT_EQ(all.size(), 12u);
    EXPECT_EQ(all.front()["expressNo"], sampleExpressNo(11)) << "newest first";
    // Starts at now and then takes each application's own time, so the list must run strictly
    // backwards. Two applications in the same second would fail.
    std::string later = now;
    for (const auto& a : all) {
        const std::string no = a["expressNo"], applied = a["orderExpressDate"];
        SCOPED_TRACE(no);
        EXPECT_LT(applied, later);
        // One leading character comes before the eight digits of the day.
        EXPECT_EQ(no.substr(1, 8), digitsOf(applied));
        later = applied;
    }
}

TEST_P(SampleClock, TheChildStaysAChildAndThePassportValid) {
    PassengerHost passengers(bundleCipherKeys(), [](const Request&) { return std::nullopt; });
    fillSamplePassengers(passengers);
    for (const auto& p : passengers.passengers("U1001")) {
        SCOPED_TRACE(p["userCustId"].get<std::string>());
        const int age = std::stoi(p["age"].get<std::string>());
        if (p["passengerType"] == "2") {
            // An exact age at every instant means the birth date has to move with the clock. A
            // fixed one would make the child several years older by 2033.
            EXPECT_EQ(age, 11);
        }
        if (p["isOld"] == "1") {
            EXPECT_GE(age, 70);
        }
        const std::string birth = p["birthdate"];
        // Subtracting dates written as yyyyMMdd leaves the full years in the ten-thousands. On
        // 20280229 a birth date of 20170228 gives 110001, so 11, while 20170301 gives 109928, so
        // still 10.
        EXPECT_GE(std::stoi(digitsOf(today)) - std::stoi(birth), age * 10000) << "the age its birth date gives";
        EXPECT_LT(std::stoi(digitsOf(today)) - std::stoi(birth), (age + 1) * 10000);
        if (p.contains("passportExpireDate2")) {
            EXPECT_GT(p["passportExpireDate2"].get<std::string>(), today);
        }
    }
}

TEST_P(SampleClock, BannersOpenSalesAndFlightsAhead) {
    // Unlike the other tests, this one goes through a running host over HTTP, so the banner route
    // is installed and the host started before the client asks for its port.
    FakeHost host;
    installBanners(host);
    host.start();
    httplib::Client client("127.0.0.1", host.port());
    const auto res = client.Post(std::string("/") + kHomeBannersPath, "lang=zh_CN", "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    const json list = json::parse(res->body);
    // Returns the given number of characters after "key=", or empty text when the address lacks
    // the key, which lets the loop pass over banners of another kind.
    const auto after = [&](const std::string& url, const std::string& key, std::size_t size) {
        const auto at = url.find(key + "=");
        return at == std::string::npos ? std::string() : url.substr(at + key.size() + 1, size);
    };
    bool sale = false, flight = false;
    for (const auto& banner : list["advertisementDtos"]) {
        const std::string url = banner.value("adUrl", "");
        if (const std::string at = after(url, "actTime", 14); !at.empty()) {
            sale = true;
            EXPECT_EQ(at.substr(4), "1201100000") << "the sale its page announces";
            // Builds now in the same 14-digit form as the address, for example 20261231235000.
            EXPECT_GT(at, digitsOf(now) + now.substr(11, 2) + now.substr(14, 2) + now.substr(17, 2));
            // Limits the sale to this year or the next. On 2026-12-31 this year's 1 December has
            // passed, so only 2027 satisfies both this check and the one above.
            EXPECT_LT(std::stoi(at.substr(0, 4)), std::stoi(today.substr(0, 4)) + 2);
        }
        if (const std::string day = after(url, "goDate", 10); !day.empty()) {
            flight = true;
            EXPECT_GT(day, today);
        }
    }
    // Both kinds of banner must have been seen, otherwise the checks inside the loop might never
    // have run.
    EXPECT_TRUE(sale && flight) << res->body;
}

INSTANTIATE_TEST_SUITE_P(Instants, SampleClock, ::testing::ValuesIn(kInstants));

} // namespace
} // namespace hostsim
