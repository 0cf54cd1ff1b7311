// The sample host keeps the airline's rules by its own clock: a flight is no longer sold in the
// hour before it leaves, check-in closes 45 minutes before departure, an unpaid order lapses
// half an hour after its booking, a ticket whose flight has left is neither refunded nor changed
// nor sold products and its unpaid change is not paid, nor is one being refunded, whose unpaid
// change and products are withdrawn, the refund terms state what the refund quote charges, a
// paid flight change leaves its passenger in the seat the change settled, the seat bought still
// paid on the order, and every paid page links the air order it belongs to. One document is
// booked once on a flight.
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <set>

#include <thread>
#include <tuple>

#include <gtest/gtest.h>

#include "hostsim/Request.h"
#include "hostsim/protocol/BookingRoutes.h"
#include "hostsim/protocol/CheckInRoutes.h"
#include "hostsim/protocol/FlightChangeRoutes.h"
#include "hostsim/protocol/FlightSearchRoutes.h"
#include "hostsim/protocol/HostCipher.h"
#include "hostsim/protocol/OrderRoutes.h"
#include "hostsim/protocol/PaymentRoutes.h"
#include "hostsim/protocol/SubOrderRoutes.h"
#include "hostsim/sample/Accounts.h"
#include "hostsim/sample/BookingSample.h"
#include "hostsim/sample/SampleOrders.h"
#include "hostsim/sample/SampleTimetable.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/StartInstant.h"
#include "tests/hostsim/RouteCalls.h"

namespace hostsim {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

class AirlineRulesTest : public ::testing::Test {
protected:
    // The host's clock at a Beijing time ("2031-06-16T09:43").
    void at(const std::string& beijing) { clock.setWallNow(*foundation::parseInstant(beijing + "+08:00")); }
    void pass(std::chrono::seconds s) { clock.setWallNow(clock.wallNow() + s); }
    // The host's clock `before` ahead of a flight's departure (a Beijing day and "HH:mm").
    void ahead(const std::string& day, const std::string& takeoff, std::chrono::minutes before) {
        at(day + "T" + takeoff);
        pass(-before);
    }

    // The products host and the payment host over one store, the payment paying sub-orders
    // through the products host as the sample world wires them.
    struct Sales {
        explicit Sales(OrderStore& store)
            : products(std::make_shared<SubOrderHost>(store, bundleCipherKeys(), [] { return std::string("http://127.0.0.1/"); })),
              payment(store, [] { return std::string("https://127.0.0.1/"); }) {
            payThrough(payment, products);
        }
        std::shared_ptr<SubOrderHost> products;
        PaymentHost payment;
    };

    // A paid order of one adult on LY1301 on 1 July 2031 in the store; its number and the
    // ticket's order-head id.
    static std::pair<std::string, std::string> paidTicket(OrderStore& store) {
        BookedLeg leg{"LY1301", "2031-07-01", "北京", "上海", "PEK", "SHA", "PEK", "SHA", "08:00", "10:15", "Y", 1000, "1"};
        const std::string no = store.addBooked("u1", {leg}, {{"张晓岚", "110101198805201234", 1, 1}}, "张晓岚", "13800138000");
        EXPECT_TRUE(store.markPaid("u1", no));
        return {no, (*store.find("u1", no))["tickets"][0]["orderHeadId"]};
    }

    // A paid round trip of one adult, out on 1 July 2031 at 08:00 (LY1301), back on 5 July at
    // 18:30 (LY1306); its number (empty when it could not be paid) and the two order-head ids.
    static std::tuple<std::string, std::string, std::string> paidRoundTrip(OrderStore& store) {
        const BookedLeg out{"LY1301", "2031-07-01", "北京", "上海", "PEK", "SHA", "PEK", "SHA", "08:00", "10:15", "Y", 1000, "1"};
        const BookedLeg back{"LY1306", "2031-07-05", "上海", "北京", "SHA", "PEK", "SHA", "PEK", "18:30", "20:45", "Y", 1000, "1"};
        const std::string no = store.addBooked("u1", {out, back}, {{"张晓岚", "110101198805201234", 1, 1}}, "张晓岚", "13800138000");
        if (!store.markPaid("u1", no)) return {};
        const json booked = *store.find("u1", no);
        return {no, booked["tickets"][0]["orderHeadId"], booked["tickets"][1]["orderHeadId"]};
    }

    // A payment's gateways and its sample gateway page (of that "orderSigFlag"), both refused
    // with `refusal`, or both taking it ("").
    static void expectPayment(const PaymentHost& payment, const std::string& sig, const char* flag, const char* refusal) {
        const json gateways =
            replyOf(payment.gateways(formOf({{"userId", "u1"}, {"orderSig", sig}, {"orderSigFlag", flag}, {"lang", "zh_CN"}})));
        EXPECT_EQ(gateways["statusCode"], *refusal ? "N" : "Y");
        EXPECT_EQ(gateways.value("statusDescription", ""), refusal);
        const std::string page = payment.samplePaid(formOf({{"userId", "u1"}, {"orderSig", sig}})).body;
        EXPECT_NE(page.find(*refusal ? refusal : "支付成功"), std::string::npos) << page;
    }

    // One product of the ticket booked: the host's reply.
    static json bookOne(SubOrderHost& products, const std::string& headId, const char* product, const char* info) {
        return replyOf(products.book(formOf(
            {{"userId", "u1"},
             {"bookList", json::array({{{"orderHeadId", headId}, {"xprodList", json::array({{{"xprodId", product}, {"addInfo", info}}})}}}).dump()}})));
    }

    foundation::ScopedManualClock clock;
    const HostCipher cipher{bundleCipherKeys()};
};

// An order document as the booking screen submits it: one adult on one flight.
json orderDocument(const std::string& segment, const std::string& lang) {
    json doc = {{"custId", "C1"}, {"lang", lang}, {"userId", "u1"}, {"usersIdFk", "u1"}, {"moneyClassId", "0"}};
    for (const char* key : {"loginId", "deviceSN", "vendorId", "terminalType", "subTerminalType", "versionNo", "deviceSNPlus",
                            "channelId", "remoteIP"})
        doc[key] = "x";
    doc["orderBean"] = {{"firstSegId", segment},
                        {"firstSegAdultCabin", "Y"},
                        {"lcType", "N"},
                        {"firstAdultInfo", json::array({{{"familyName", "张"}, {"personalName", "晓岚"},
                                                         {"cardNo", "110101198805201234"}, {"cardTypeId", "1"}}})},
                        {"linkMan", {{"linkmanName", "张晓岚"}, {"linkmanWorkTel", "13800138000"}}}};
    return doc;
}

TEST_F(AirlineRulesTest, AFlightIsNoLongerSoldInTheHourBeforeItLeaves) {
    const std::string day = "2031-06-16";
    const auto& [from, to] = sampleRoutes().front();
    const auto flights = sampleFlights(from, to, day);
    ASSERT_GE(flights.size(), 3u);
    // 17 minutes before the day's second flight: the first has left, the third leaves hours later.
    const SampleFlight& soon = flights[1];
    const SampleFlight& later = flights[2];
    at(day + "T" + soon.takeoff);
    pass(-17min);

    FlightSearchHost fs(bundleCipherKeys(), sampleKeyPair());
    const std::string key = HostCipher::shorten(sampleKeyPair().first);
    const json list = replyOf(fs.flights(formOf({{"fctc", cipher.encryptField(from, key)},
                                                 {"tctc", cipher.encryptField(to, key)},
                                                 {"fd", cipher.encryptField(day, key)}})));
    std::set<std::string> offered;
    for (const auto& f : list["flightQueryList"]) offered.insert(f["NO"].get<std::string>());
    EXPECT_FALSE(offered.count(flights[0].no)) << "left";
    EXPECT_FALSE(offered.count(soon.no)) << "leaves in 17 minutes";
    EXPECT_TRUE(offered.count(later.no));

    // The fare and the booking of that flight are refused in the request's language; the
    // later flight books.
    OrderStore store;
    BookingHost booking(bundleCipherKeys(), sampleKeyPair(), store);
    const struct {
        const SampleFlight* flight;
        const char* lang;
        const char* fareStatus;
        const char* bookingCode; // "" books
        const char* text;
    } cases[] = {
        {&soon, "zh_CN", "3G_ERR100_003", BookingHost::kSaleClosedCode, "该航班已停止售票，请选择其他航班"},
        {&soon, "en_US", "3G_ERR100_003", BookingHost::kSaleClosedCode,
         "Sales for this flight have closed; please choose another flight"},
        {&later, "zh_CN", "Y", "", ""},
    };
    for (const auto& c : cases) {
        const std::string segment = c.flight->no + "-" + day;
        SCOPED_TRACE(segment + " " + c.lang);
        const json fare = replyOf(booking.price(formOf({{"gs", segment}, {"gcf", "Y"}, {"d", "0"}, {"a", "1"}, {"lang", c.lang}})));
        EXPECT_EQ(fare["statusCode"], c.fareStatus);
        EXPECT_EQ(fare["statusDescription"], c.text);
        const Reply sealed = booking.reserve(formOf(
            {{"data", cipher.encryptMessage(orderDocument(segment, c.lang).dump(), HostCipher::shorten(sampleKeyPair().first))}}));
        const json booked = json::parse(*cipher.decryptMessage(sealed.body, HostCipher::shorten(sampleKeyPair().second)));
        EXPECT_EQ(booked["ifSuccess"], *c.bookingCode ? "N" : "Y") << booked.dump();
        EXPECT_EQ(booked.value("errorCode", ""), c.bookingCode);
        EXPECT_EQ(booked["description"], c.text);
    }
    EXPECT_EQ(store.list("u1", 0).size(), 1u);

    // A flight change of a ticket on that route is offered, and takes, only the flights the
    // search still sells: not the one leaving in 17 minutes.
    BookedLeg leg{flights[2].no, "2031-06-20", "甲", "乙", from, to, from, to, "08:00", "10:15", "Y", 1000, "1"};
    const std::string paid = store.addBooked("u1", {leg}, {{"张晓岚", "110101198805201234", 1, 1}}, "张晓岚", "13800138000");
    ASSERT_TRUE(store.markPaid("u1", paid));
    const std::string headId = (*store.find("u1", paid))["tickets"][0]["orderHeadId"];
    FlightChangeHost change(store);
    const json choices = replyOf(change.flightList(formOf({{"userId", "u1"}, {"orderHeadId", headId}, {"dateOfFlightChangeTo", day}})));
    std::set<std::string> changeable;
    for (const auto& f : choices["fulfillChangeRulesFlightDTOs"]) changeable.insert(f["flightNo"].get<std::string>());
    EXPECT_TRUE(changeable.count(later.no)) << choices.dump();
    EXPECT_FALSE(changeable.count(soon.no));
    for (const auto& no : changeable) EXPECT_TRUE(offered.count(no)) << no;
    const json closed = replyOf(
        change.calc(formOf({{"userId", "u1"}, {"flightBgPairList", headId + "," + soon.no + "-" + day + ",1"}, {"orderType", "1"}})));
    EXPECT_EQ(closed["statusCode"], "N");
    EXPECT_EQ(closed["statusDescription"], "该航班已停止售票，请选择其他航班");
}

// One document is one traveller, who takes one seat on a flight: an order naming it twice on one
// flight is refused with its reason and files nothing, whatever the names, passenger types,
// spacing or case of letters; the same number as another type of document books, and so does
// one traveller out and back.
TEST_F(AirlineRulesTest, AnOrderNamingOneDocumentTwiceOnOneFlightIsRefused) {
    at("2031-06-10T09:00");
    const auto& [from, to] = sampleRoutes().front();
    const auto outFlights = sampleFlights(from, to, "2031-06-16"), backFlights = sampleFlights(to, from, "2031-06-20");
    ASSERT_FALSE(outFlights.empty());
    ASSERT_FALSE(backFlights.empty());
    auto person = [](const char* given, const char* cardNo, const char* type = "1") {
        return json{{"familyName", "张"}, {"personalName", given}, {"cardNo", cardNo}, {"cardTypeId", type}};
    };
    const json xiaolan = person("晓岚", "11010119880520002X");
    const struct {
        const char* what;
        json adults, children, backAdults; // back: a round trip
        const char* lang;
        const char* text; // "" books
    } cases[] = {
        {"two names", json::array({xiaolan, person("小岚", "11010119880520002X")}), {}, {}, "zh_CN",
         "同一证件号码不能在同一航班重复预订，请检查乘机人信息"},
        {"spaces and case", json::array({xiaolan, person("小岚", " 11010119880520002x ", " 1")}), {}, {}, "en_US",
         "One document cannot be booked twice on the same flight; please check the passengers"},
        {"adult and child", json::array({xiaolan}), json::array({person("小岚", "11010119880520002X")}), {}, "zh_CN",
         "同一证件号码不能在同一航班重复预订，请检查乘机人信息"},
        {"twice on the way back", json::array({xiaolan, person("国华", "110101195203150031")}), {},
         json::array({xiaolan, xiaolan}), "zh_CN", "同一证件号码不能在同一航班重复预订，请检查乘机人信息"},
        {"another type of document", json::array({xiaolan, person("小岚", "11010119880520002X", "2")}), {}, {}, "zh_CN", ""},
        {"out and back", json::array({xiaolan}), {}, json::array({xiaolan}), "zh_CN", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each order its own store, so that no order booked before stands in the way.
        OrderStore store;
        BookingHost booking(bundleCipherKeys(), sampleKeyPair(), store);
        json doc = orderDocument(outFlights.front().no + "-2031-06-16", c.lang);
        doc["userId"] = doc["usersIdFk"] = c.what;
        json& bean = doc["orderBean"];
        bean["firstAdultInfo"] = c.adults;
        if (!c.children.empty()) bean["firstChildInfo"] = c.children;
        if (!c.backAdults.empty()) {
            bean["lcType"] = "Y";
            bean["secondSegId"] = backFlights.front().no + "-2031-06-20";
            bean["secondSegAdultCabin"] = "Y";
            bean["secondAdultInfo"] = c.backAdults;
        }
        const Reply sealed = booking.reserve(
            formOf({{"data", cipher.encryptMessage(doc.dump(), HostCipher::shorten(sampleKeyPair().first))}}));
        const json booked = json::parse(*cipher.decryptMessage(sealed.body, HostCipher::shorten(sampleKeyPair().second)));
        EXPECT_EQ(booked["ifSuccess"], *c.text ? "N" : "Y") << booked.dump();
        EXPECT_EQ(booked.value("errorCode", ""), *c.text ? BookingHost::kRepeatedDocumentCode : "");
        EXPECT_EQ(booked["description"], c.text);
        EXPECT_EQ(store.list(c.what, 0).size(), *c.text ? 0u : 1u);
    }
}

TEST_F(AirlineRulesTest, CheckInClosesFortyFiveMinutesBeforeDeparture) {
    const std::string day = "2031-06-16";
    at(day + "T00:00");
    CheckInHost ch(bundleCipherKeys(), [] { return std::deque<CheckInHost::KeyPair>{sampleKeyPair()}; });
    fillSampleTickets(ch, "u1");
    const std::string key = sampleKeyPair().first;
    auto checkIn = [&](const std::string& date, const std::string& lang = "zh_CN") {
        return replyOf(ch.noLoginCheckIn(formOf({{"flightNo", cipher.encryptMessage("LY1234", key)},
                                                  {"flightDate", cipher.encryptMessage(date, key)},
                                                  {"familyName", cipher.encryptMessage("林海", key)},
                                                  {"cardNo", cipher.encryptMessage("G12345678", key)},
                                                  {"lang", lang}})));
    };
    // Today's evening flight leaves at 21:30.
    const struct {
        const char* now;
        const char* lang;
        const char* refusal; // "" checks in
    } cases[] = {
        {"T20:44", "zh_CN", ""},
        {"T20:46", "zh_CN", "该航班值机已截止（起飞前45分钟停止办理）"},
        {"T20:46", "en_US", "Check-in for this flight has closed (it closes 45 minutes before departure)"},
        {"T21:30", "zh_CN", "该航班已起飞，无法办理值机"},
        {"T23:30", "zh_HK", "該航班已起飛，無法辦理值機"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.now) + " " + c.lang);
        at(day + c.now);
        const json reply = checkIn(day, c.lang);
        EXPECT_EQ(reply["ifSuccess"], *c.refusal ? "N" : "Y");
        EXPECT_EQ(reply["description"], c.refusal);
        EXPECT_EQ(reply.contains("checkInInfoList"), !*c.refusal);
    }
    // Yesterday's has left whatever the hour.
    at(day + "T06:30");
    EXPECT_EQ(checkIn("2031-06-15")["description"], "该航班已起飞，无法办理值机");

    // At any hour of the day, with the phone in any zone, the phone's tomorrow holds an open
    // flight: the form's dates always reach one (the demo checks in there).
    for (int half = 0; half < 48; ++half) {
        at(day + "T00:00");
        pass(half * 30min);
        for (int offset : {-12, -8, 8, 14}) {
            const auto phoneDay = std::chrono::floor<std::chrono::days>(std::chrono::floor<std::chrono::seconds>(clock.wallNow()) +
                                                                       std::chrono::hours(offset));
            const std::string tomorrow = sampleAddDays(sampleClockText(phoneDay).substr(0, 10), 1);
            SCOPED_TRACE(sampleClockText(sampleAirlineNow()) + " UTC" + std::to_string(offset));
            EXPECT_EQ(checkIn(tomorrow)["ifSuccess"], "Y");
        }
    }

    // The traveller's list holds only tickets still open: at 08:00 the next day, its first
    // ticket (08:30) is closed.
    auto listed = [&] {
        std::set<std::string> flights;
        const json reply = replyOf(ch.list(formOf({{"userId", "u1"}, {"pageRange", "9"}})));
        for (const auto& t : reply["list"])
            flights.insert(t["flightNo"].get<std::string>());
        return flights;
    };
    at(day + "T09:00");
    EXPECT_EQ(listed().size(), 6u);
    at("2031-06-17T08:00");
    EXPECT_EQ(listed().size(), 5u);
    EXPECT_FALSE(listed().count("LY1001"));
}

TEST_F(AirlineRulesTest, AnUnpaidOrderLapsesHalfAnHourAfterItsBookingAndIsNoLongerPaid) {
    at("2031-06-16T10:00");
    OrderStore store;
    addSampleOrders(store, "u1");
    OrderHost orders(store, bundleCipherKeys(), sampleKeyPair());
    PaymentHost payment(store, [] { return std::string("https://127.0.0.1/"); });
    auto detail = [&](const std::string& no) {
        return replyOf(orders.detail(formOf({{"userId", "u1"}, {"queryInfo", no}})))["order"];
    };
    auto listed = [&](const char* tab) {
        std::vector<std::string> numbers;
        const json reply = replyOf(orders.list(formOf({{"userId", "u1"}, {"payFlag", tab}, {"pageNo", "1"}, {"pageRange", "20"}})));
        for (const auto& o : reply["orders"])
            numbers.push_back(*cipher.decryptField(o["orderNo"].get<std::string>(), HostCipher::shorten(sampleKeyPair().second)));
        return numbers;
    };
    auto gateways = [&](const std::string& no, const char* lang = "zh_CN") {
        return replyOf(payment.gateways(formOf({{"userId", "u1"}, {"orderSig", no}, {"orderSigFlag", "0"}, {"lang", lang}})));
    };
    auto payPage = [&](const std::string& no) {
        return payment.samplePaid(formOf({{"userId", "u1"}, {"orderSig", no}})).body;
    };

    // The samples were booked minutes before the host started: their half hour runs from then.
    EXPECT_EQ(detail("A60000009")["remainTimeSec"], "1680");
    EXPECT_EQ(detail("A60000008")["remainTimeSec"], "1440");
    const std::string fresh = store.addBooked("u1", {{"LY1301", "2031-06-20", "北京", "上海", "PEK", "SHA", "PEK", "SHA",
                                                      "08:00", "10:15", "Y", 1000, "1"}},
                                              {{"王五", "110101199001010038", 1, 1}}, "王五", "13900001111");
    EXPECT_EQ(detail(fresh)["orderDate"], "2031-06-16 10:00:00");
    EXPECT_EQ(detail(fresh)["remainTimeSec"], "1800");
    EXPECT_EQ(gateways(fresh)["statusCode"], "Y");

    // Past A60000008's deadline it shows cancelled among the finished orders; A60000009 still
    // counts down and is paid.
    pass(24min + 1s);
    const json lapsed = detail("A60000008");
    EXPECT_EQ(lapsed["orderStatusDescript"], "已取消");
    EXPECT_EQ(lapsed["needPay"], "false");
    EXPECT_EQ(lapsed["canCanCel"], "false");
    EXPECT_EQ(lapsed["remainTimeSec"], "0");
    EXPECT_EQ(lapsed["tickets"][0]["ticketStatusDescript"], "已取消");
    EXPECT_EQ(listed("0"), (std::vector<std::string>{fresh, "A60000009"}));
    EXPECT_EQ(listed("1").front(), "A60000008");
    EXPECT_EQ(detail("A60000009")["remainTimeSec"], "239");
    EXPECT_NE(payPage("A60000009").find("支付成功"), std::string::npos);

    // Each order that cannot be paid says why at its gateways; its paid page says why too, but
    // for the order paid already, whose page asked again shows it paid.
    pass(6min);
    EXPECT_EQ(detail(fresh)["remainTimeSec"], "0");
    EXPECT_EQ(detail(fresh)["orderStatusDescript"], "已取消");
    const struct {
        std::string order;
        const char* text;
        bool pageReadsPaid;
    } cases[] = {
        {fresh, "订单已超过支付时限，已自动取消", false},
        {"A60000008", "订单已超过支付时限，已自动取消", false},
        {"A60000004", "订单已取消，不能支付", false},
        {"A60000009", "订单已支付，请勿重复支付", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        const json refused = gateways(c.order);
        EXPECT_EQ(refused["statusCode"], "N");
        EXPECT_EQ(refused["statusDescription"], c.text);
        const json before = *store.find("u1", c.order);
        const std::string page = payPage(c.order);
        EXPECT_EQ(page.find(c.text) == std::string::npos, c.pageReadsPaid) << page;
        EXPECT_EQ(page.find("支付成功") != std::string::npos, c.pageReadsPaid) << page;
        EXPECT_EQ(*store.find("u1", c.order), before) << "nothing is paid or charged again";
        EXPECT_FALSE(store.markPaid("u1", c.order));
    }
    EXPECT_EQ(gateways(fresh, "en_US")["statusDescription"], "The time to pay for this order ran out; it has been cancelled");
    EXPECT_EQ(detail(fresh)["orderStatusDescript"], "已取消") << "never issued";
}

TEST_F(AirlineRulesTest, ATicketIsSoldOneSeatAndChargedOnlyForTheSeatItHolds) {
    at("2031-06-16T10:00");
    // Bookings of the outbound ticket ("out") or the return ("back"), each item a ticket's seat
    // ids; the last booking is the one refused, or taken ("").
    struct Booking {
        std::vector<std::pair<const char*, std::vector<const char*>>> items;
        bool pay;
    };
    const struct {
        const char* name;
        std::vector<Booking> before;
        Booking last;
        const char* refusal;
    } cases[] = {
        {"the seat held, again", {{{{"out", {"3021"}}}, true}}, {{{"out", {"3021"}}}, false}, SubOrderHost::kSeatHeldText},
        {"another seat over the one paid", {{{{"out", {"3021"}}}, true}}, {{{"out", {"3022"}}}, false}, SubOrderHost::kSeatPaidText},
        {"the same seat as one unpaid", {{{{"out", {"3021"}}}, false}}, {{{"out", {"3021"}}}, false}, SubOrderHost::kSeatUnpaidText},
        {"another seat while one waits", {{{{"out", {"3021"}}}, false}}, {{{"out", {"3022"}}}, false}, SubOrderHost::kSeatUnpaidText},
        {"a seat named twice", {}, {{{"out", {"3021", "3021"}}}, false}, SubOrderHost::kSeatTwiceText},
        {"two seats in two items", {}, {{{"out", {"3021"}}, {"out", {"3022"}}}, false}, SubOrderHost::kSeatTwiceText},
        {"a seat for each ticket", {}, {{{"out", {"3021"}}, {"back", {"3022"}}}, false}, ""},
        {"the return's seat beside the outbound's", {{{{"out", {"3021"}}}, false}}, {{{"back", {"3021"}}}, false}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OrderStore store;
        std::string no, out, back;
        std::tie(no, out, back) = paidRoundTrip(store);
        SubOrderHost products(store, bundleCipherKeys(), [] { return std::string("http://127.0.0.1/"); });
        auto book = [&](const Booking& b) {
            json items = json::array();
            for (const auto& [leg, seats] : b.items) {
                json xprods = json::array();
                for (const char* seat : seats) xprods.push_back({{"xprodId", "301"}, {"addInfo", seat}});
                items.push_back({{"orderHeadId", std::string(leg) == "out" ? out : back}, {"xprodList", xprods}});
            }
            const json reply = replyOf(products.book(formOf({{"userId", "u1"}, {"bookList", items.dump()}})));
            if (b.pay) {
                EXPECT_TRUE(products.pay("u1", reply["bookSubProdBatchDto"]["subOrderId"]));
            }
            return reply;
        };
        for (const auto& b : c.before) ASSERT_EQ(book(b)["statusCode"], "Y");
        const long long unpaidBefore = products.unpaid("u1", no).size();
        const json last = book(c.last);
        EXPECT_EQ(last["statusCode"], *c.refusal ? "N" : "Y");
        EXPECT_EQ(last.value("statusDescription", ""), c.refusal);
        EXPECT_EQ(static_cast<long long>(products.unpaid("u1", no).size()), unpaidBefore + (*c.refusal ? 0 : 1));
        // Whatever is then paid, each ticket holds one seat and is charged for it once.
        for (const auto& s : products.unpaid("u1", no)) products.pay("u1", s["otherOrderNo"]);
        const json paid = *store.find("u1", no);
        for (const auto& t : paid["tickets"]) {
            long long seats = 0;
            for (const auto& line : t.value("xprodBeanOfGetSubProdBooked3s", json::array())) seats += line["subProdTypeId"] == "3";
            EXPECT_LE(seats, 1) << t.dump();
            EXPECT_EQ(t["xprodFee"], seats ? "30" : "0");
        }
    }
}

TEST_F(AirlineRulesTest, ASeatIsNotPaidForATicketThatHoldsAPaidSeat) {
    at("2031-06-16T10:00");
    OrderStore store;
    const auto [no, headId] = paidTicket(store);
    Sales sales(store);
    auto& [products, payment] = sales;
    const std::string seat = bookOne(*products, headId, "301", "3022")["bookSubProdBatchDto"]["subOrderId"];
    const std::string meal = bookOne(*products, headId, "88", "")["bookSubProdBatchDto"]["subOrderId"];
    // The order meanwhile lists a seat paid for the ticket, as the airline's counter sells one.
    store.update("u1", no, [](json& o) {
        json& t = o["tickets"][0];
        t["xprodBeanOfGetSubProdBooked3s"].push_back({{"subProdTypeId", "3"}, {"seatName", "12A"}, {"subProdName", "座位 12A"},
                                                       {"bookPrice", "30"}, {"flightsNo", t["flightNo"]}});
        t["seatNo"] = "12A";
        chargeTicket(o, t, "xprodFee", 3000);
    });
    expectPayment(payment, seat, "1", SubOrderHost::kSeatPaidText);
    expectPayment(payment, meal, "1", "");
    EXPECT_EQ((*store.find("u1", no))["tickets"][0]["xprodFee"], "55") << "the counter's seat and the meal";
    EXPECT_EQ((*store.find("u1", no))["tickets"][0]["seatNo"], "12A");
}

TEST_F(AirlineRulesTest, APaidChangeLeavesThePassengerInTheSeatItSettledAndTheSeatPaidOnTheOrder) {
    at("2031-06-16T10:00");
    const struct {
        const char* name;
        const char* seat; // settled on the change seat page; "" left to chance
        const char* seatLine;
        const char* seatNo;
    } cases[] = {
        {"a seat chosen on the change seat page", "15C", "座位 15C ￥30", "15C"},
        {"the seat left to chance", "", "座位 随机调配 ￥30", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OrderStore store;
        const auto [no, headId] = paidTicket(store);

        // Seat 12A and a meal bought for the flight: the ticket holds the seat.
        SubOrderHost products(store, bundleCipherKeys(), [] { return std::string("http://127.0.0.1/"); });
        const json bought = replyOf(products.book(formOf(
            {{"userId", "u1"},
             {"bookList", json::array({{{"orderHeadId", headId},
                                        {"xprodList", json::array({{{"xprodId", "301"}, {"addInfo", "3021"}},
                                                                   {{"xprodId", "88"}, {"addInfo", ""}}})}}})
                              .dump()}})));
        ASSERT_TRUE(products.pay("u1", bought["bookSubProdBatchDto"]["subOrderId"]));
        OrderHost orders(store, bundleCipherKeys(), sampleKeyPair());
        auto served = [&] { return replyOf(orders.detail(formOf({{"userId", "u1"}, {"queryInfo", no}})))["order"]; };
        EXPECT_EQ(served()["tickets"][0]["seatNo"], "12A");
        EXPECT_EQ(served()["tickets"][0]["ticketMoneyDisplay"], "￥1105") << "1000 + 50 tax + 30 seat + 25 meal";

        // The change to the next day's first flight raises the seat conflict; it is settled,
        // submitted and paid.
        SampleFlight to;
        for (const auto& f : sampleFlights("PEK", "SHA", "2031-07-02"))
            if (to.no.empty() && f.cheapest()) to = f;
        FlightChangeHost change(store);
        const std::string pairs = headId + "," + to.no + "-2031-07-02,1";
        const std::string appId =
            replyOf(change.calc(formOf({{"userId", "u1"}, {"flightBgPairList", pairs}, {"orderType", "1"}})))["flightChangeScheme"]["flightBgAppId"];
        const auto submit = [&] {
            return replyOf(change.submit(formOf({{"userId", "u1"}, {"flightBgAppId", appId}, {"flightBgPairList", pairs}, {"orderType", "1"}})));
        };
        const json conflict = submit();
        const std::string conflictId = conflict["flightChangeSchemeDTO"]["flightChangeSchemeItems"][0]["firstFlightBgAppHeadId"];
        if (*c.seat)
            change.seatPage(formOf({{"userId", "u1"}, {"flightBgAppHeadId", conflictId}, {"seat", c.seat}}));
        else
            change.reselectSeat(formOf({{"userId", "u1"}, {"schemeId", conflictId}, {"seatId", ""}}));
        ASSERT_EQ(submit()["payFlag"], "1");
        EXPECT_EQ(served()["tickets"][0]["seatNo"], "12A") << "nothing moves before the payment";
        PaymentHost payment(store, [] { return std::string("https://127.0.0.1/"); });
        ASSERT_NE(payment.samplePaid(formOf({{"userId", "u1"}, {"orderSig", appId}})).body.find("支付成功"), std::string::npos);

        // The detail lists what the change left: the seat bought, now the settled one or one
        // allotted at random, and the meal, both on the new flight and paid; the fee. Nothing
        // paid is gone from the ticket, the order or the refund.
        const json order = served();
        const json& t = order["tickets"][0];
        EXPECT_EQ(t["flightNo"], to.no);
        EXPECT_EQ(t["seatNo"], c.seatNo);
        std::vector<std::string> lines;
        for (const auto& line : t["xprodBeanOfGetSubProdBooked3s"]) {
            lines.push_back(line["subProdName"].get<std::string>() + " " + line["bookPriceDisplay"].get<std::string>());
            EXPECT_EQ(line["flightsNo"], to.no) << line.dump();
        }
        EXPECT_EQ(lines, (std::vector<std::string>{c.seatLine, "牛肉饭 ￥25", "航班变更手续费 ￥27"}));
        EXPECT_EQ(t["xprodFeeDisplay"], "￥55");
        EXPECT_EQ(t["ticketMoneyDisplay"], "￥1132");
        EXPECT_EQ(order["orderMoneyDisplay"], "￥1132");
        const json quote = replyOf(orders.refundFee(
            formOf({{"userId", "u1"}, {"orderNo", cipher.encryptField(no)}, {"orderheadId", cipher.encryptField("/" + headId + "/")}})));
        const json& dto = quote["calcRetTktFeeDto"];
        EXPECT_EQ(dto["retXFee"], "55") << "the seat and the meal come back";
        EXPECT_EQ(dto["allRetMoney"], "1132");
        EXPECT_EQ(dto["retRealMoney"], "1049") << "less 50 charge, the 27 fee kept and 6 gateway";
    }
}

TEST_F(AirlineRulesTest, ATicketWhoseFlightHasLeftIsNeitherRefundedNorChangedNorSoldProductsNorOfferedThem) {
    at("2031-06-16T10:00");
    OrderStore store;
    std::string no, outHead, backHead;
    std::tie(no, outHead, backHead) = paidRoundTrip(store);
    ASSERT_FALSE(no.empty());
    OrderHost orders(store, bundleCipherKeys(), sampleKeyPair());
    FlightChangeHost change(store);
    SubOrderHost products(store, bundleCipherKeys(), [] { return std::string("http://127.0.0.1/"); });
    auto buyMeal = [&](const std::string& head) {
        return replyOf(products.book(formOf(
            {{"userId", "u1"},
             {"bookList", json::array({{{"orderHeadId", head}, {"xprodList", json::array({{{"xprodId", "88"}, {"addInfo", ""}}})}}}).dump()}})));
    };
    auto quote = [&](const std::string& head, const char* lang) {
        return replyOf(orders.refundFee(formOf({{"userId", "u1"},
                                                {"orderNo", cipher.encryptField(no)},
                                                {"orderheadId", cipher.encryptField("/" + head + "/")},
                                                {"lang", lang}})));
    };
    auto changeList = [&](const std::string& head, const char* lang) {
        return replyOf(
            change.flightList(formOf({{"userId", "u1"}, {"orderHeadId", head}, {"dateOfFlightChangeTo", "2031-07-10"}, {"lang", lang}})));
    };
    const struct {
        const char* now;
        const char* lang;
        const char* outRefund; // "" is quoted
        const char* outChange; // "" lists flights
        const char* backRefund;
        const char* offers;      // the order's canRefund, canChangeFlight, orderCanBuyXprod
        const char* outProducts; // "" sells a meal for the outbound flight
        const char* backProducts;
    } cases[] = {
        {"2031-07-01T07:59", "zh_CN", "", "", "", "true true true", "", ""},
        {"2031-07-01T08:00", "zh_CN", "航班已起飞，机票不可退票", "航班已起飞，机票不可变更", "", "true true true",
         "航班已起飞，不能购买增值服务", ""},
        {"2031-07-01T08:00", "en_US", "The flight has left; the ticket can no longer be refunded",
         "The flight has left; the ticket can no longer be changed", "", "true true true", "航班已起飞，不能购买增值服务", ""},
        {"2031-07-05T18:29", "zh_CN", "航班已起飞，机票不可退票", "航班已起飞，机票不可变更", "", "true true true",
         "航班已起飞，不能购买增值服务", ""},
        {"2031-07-05T18:30", "ja_JP", "便が出発したため、払い戻しできません", "便が出発したため、変更できません",
         "便が出発したため、払い戻しできません", "false false false", "航班已起飞，不能购买增值服务", "航班已起飞，不能购买增值服务"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.now) + " " + c.lang);
        at(c.now);
        const json served = replyOf(orders.detail(formOf({{"userId", "u1"}, {"queryInfo", no}})))["order"];
        EXPECT_EQ(served["canRefund"].get<std::string>() + " " + served["canChangeFlight"].get<std::string>() + " " +
                      served["orderCanBuyXprod"].get<std::string>(),
                  c.offers);
        EXPECT_EQ(served["tickets"][0]["ticketCanRefund"], *c.outRefund ? "false" : "true");
        EXPECT_EQ(served["tickets"][0]["canChangeFlight"], *c.outChange ? "false" : "true");
        EXPECT_EQ(served["tickets"][1]["ticketCanRefund"], *c.backRefund ? "false" : "true");
        for (const auto& [head, refusal] : {std::pair{outHead, c.outRefund}, std::pair{backHead, c.backRefund}}) {
            const json quoted = quote(head, c.lang);
            EXPECT_EQ(quoted["statusCode"], *refusal ? "N" : "Y");
            EXPECT_EQ(quoted.value("statusDescription", ""), refusal);
        }
        const json listed = changeList(outHead, c.lang);
        EXPECT_EQ(listed["statusCode"], *c.outChange ? "N" : "Y");
        EXPECT_EQ(listed["statusDescription"], c.outChange);
        // Products: sold for a ticket until its flight leaves, and offered only for those.
        for (const auto& [head, refusal] : {std::pair{outHead, c.outProducts}, std::pair{backHead, c.backProducts}}) {
            const json bought = buyMeal(head);
            EXPECT_EQ(bought["statusCode"], *refusal ? "N" : "Y");
            EXPECT_EQ(bought.value("statusDescription", ""), refusal);
        }
        const json offered = replyOf(products.offers(formOf({{"userId", "u1"}, {"orderNo", no}})));
        std::size_t tickets = 0;
        for (const auto& person : offered.value("persons", json::array())) tickets += person["personTickets"].size();
        EXPECT_EQ(tickets, std::size_t(*c.outProducts ? 0 : 1) + (*c.backProducts ? 0 : 1)) << offered.dump();
    }

    // The application itself is refused alike and leaves the ticket as it was.
    const json applied = replyOf(orders.refund(formOf({{"userId", "u1"}, {"orderNo", no}, {"orderheadId", "/" + outHead + "/"}})));
    EXPECT_EQ(applied["statusCode"], "N");
    EXPECT_EQ(applied["statusDescription"], "航班已起飞，机票不可退票");
    EXPECT_EQ((*store.find("u1", no))["tickets"][0]["ticketStatusDescript"], "已出票");
}

TEST_F(AirlineRulesTest, AnUnpaidChangeIsNotPaidOnceItsFlightHasLeftOrItsNewFlightIsNoLongerSold) {
    // The ticket's flight leaves on 1 July at 08:00; a change to 3 July, or back to 30 June.
    auto firstOpen = [](const std::string& day) {
        for (const auto& f : sampleFlights("PEK", "SHA", day))
            if (f.cheapest()) return f;
        return SampleFlight{};
    };
    const SampleFlight later = firstOpen("2031-07-03"), earlier = firstOpen("2031-06-30");
    ASSERT_FALSE(later.no.empty() || earlier.no.empty());
    const struct {
        const char* name;
        const SampleFlight* to;
        std::string day, takeoff;
        std::chrono::minutes before;
        const char* refusal; // "" pays
    } cases[] = {
        {"before the flight leaves", &later, "2031-07-01", "08:00", 1min, ""},
        {"once it has left", &later, "2031-07-01", "08:00", 0min, "原航班已起飞，航班变更不能支付"},
        {"while the new flight is sold", &earlier, earlier.date, earlier.takeoff, 61min, ""},
        {"once the new flight is no longer sold", &earlier, earlier.date, earlier.takeoff, 59min, "该航班已停止售票，请选择其他航班"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        at("2031-06-16T10:00");
        OrderStore store;
        const auto [no, headId] = paidTicket(store);
        FlightChangeHost change(store);
        const std::string pairs = headId + "," + c.to->no + "-" + c.to->date + ",1";
        const json calculated = replyOf(change.calc(formOf({{"userId", "u1"}, {"flightBgPairList", pairs}, {"orderType", "1"}})));
        const std::string appId = calculated["flightChangeScheme"]["flightBgAppId"];
        ASSERT_EQ(replyOf(change.submit(formOf({{"userId", "u1"}, {"flightBgAppId", appId}, {"flightBgPairList", pairs}, {"orderType", "1"}})))["payFlag"],
                  "1");

        ahead(c.day, c.takeoff, c.before);
        OrderHost orders(store, bundleCipherKeys(), sampleKeyPair());
        PaymentHost payment(store, [] { return std::string("https://127.0.0.1/"); });
        const json served = replyOf(orders.detail(formOf({{"userId", "u1"}, {"queryInfo", no}})))["order"];
        EXPECT_EQ(served["existNotPayFlightChange"], *c.refusal ? "false" : "true") << "offered only while it can be paid";
        expectPayment(payment, appId, "2", c.refusal);
        EXPECT_EQ((*store.find("u1", no))["tickets"][0]["flightNo"], *c.refusal ? "LY1301" : c.to->no) << "moved only when paid";
    }
}

TEST_F(AirlineRulesTest, ProductsLeftUnpaidUntilTheirFlightLeftAreNoLongerPaid) {
    const struct {
        const char* now;
        const char* refusal; // "" pays
    } cases[] = {
        {"2031-07-01T07:59", ""},
        {"2031-07-01T08:00", "航班已起飞，不能购买增值服务"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now);
        at("2031-06-16T10:00");
        OrderStore store;
        const auto [no, headId] = paidTicket(store);
        Sales sales(store);
        const std::string subOrder = bookOne(*sales.products, headId, "88", "")["bookSubProdBatchDto"]["subOrderId"];
        const PaymentHost& payment = sales.payment;

        at(c.now);
        EXPECT_EQ((*store.find("u1", no))["existNotPayXprod"], *c.refusal ? "false" : "true") << "offered while it can be paid";
        expectPayment(payment, subOrder, "1", c.refusal);
        EXPECT_EQ((*store.find("u1", no))["tickets"][0]["xprodFee"], *c.refusal ? "0" : "25") << "the meal is the ticket's once paid";
    }
}

TEST_F(AirlineRulesTest, ATicketBeingRefundedTakesNoProductNorChangeAndWhatItLeftUnpaidIsWithdrawn) {
    at("2031-06-16T10:00");
    OrderStore store;
    std::string no, outHead, backHead;
    std::tie(no, outHead, backHead) = paidRoundTrip(store);
    ASSERT_FALSE(no.empty());
    OrderHost orders(store, bundleCipherKeys(), sampleKeyPair());
    FlightChangeHost change(store);
    Sales sales(store);
    auto& [products, payment] = sales;
    auto buyMeals = [&](const std::vector<std::string>& heads) {
        json items = json::array();
        for (const auto& head : heads) items.push_back({{"orderHeadId", head}, {"xprodList", json::array({{{"xprodId", "88"}, {"addInfo", ""}}})}});
        return replyOf(products->book(formOf({{"userId", "u1"}, {"bookList", items.dump()}})));
    };
    auto served = [&] { return replyOf(orders.detail(formOf({{"userId", "u1"}, {"queryInfo", no}})))["order"]; };

    // Left unpaid: a meal for the return, a meal for each leg, and the return's change to 6 July.
    const std::string backMeal = buyMeals({backHead})["bookSubProdBatchDto"]["subOrderId"];
    const std::string bothMeals = buyMeals({outHead, backHead})["bookSubProdBatchDto"]["subOrderId"];
    std::string to;
    for (const auto& f : sampleFlights("SHA", "PEK", "2031-07-06"))
        if (to.empty() && f.cheapest()) to = f.no;
    const std::string pairs = backHead + "," + to + "-2031-07-06,2";
    const std::string appId =
        replyOf(change.calc(formOf({{"userId", "u1"}, {"flightBgPairList", pairs}, {"orderType", "2"}})))["flightChangeScheme"]["flightBgAppId"];
    ASSERT_EQ(replyOf(change.submit(formOf({{"userId", "u1"}, {"flightBgAppId", appId}, {"flightBgPairList", pairs}, {"orderType", "2"}})))["payFlag"],
              "1");
    EXPECT_EQ(served()["existNotPayFlightChange"], "true");
    EXPECT_EQ(served()["xprodNoPayMoneyDisplay"], "￥75");

    // The refund of the return is asked: the order offers what the outbound can still take.
    ASSERT_EQ(replyOf(orders.refund(formOf({{"userId", "u1"}, {"orderNo", no}, {"orderheadId", "/" + backHead + "/"}})))["statusCode"], "Y");
    const json order = served();
    EXPECT_EQ(order["orderCanBuyXprod"], "true");
    EXPECT_EQ(order["existNotPayFlightChange"], "false");
    EXPECT_EQ(order["existNotPayXprod"], "true");
    EXPECT_EQ(order["xprodNoPayMoneyDisplay"], "￥25") << "the outbound's meal alone";
    const json offered = replyOf(products->offers(formOf({{"userId", "u1"}, {"orderNo", no}})));
    ASSERT_EQ(offered["persons"].size(), 1u);
    ASSERT_EQ(offered["persons"][0]["personTickets"].size(), 1u);
    EXPECT_EQ(offered["persons"][0]["personTickets"][0]["orderHeadId"], outHead);

    // What the return is still asked is refused with the reason; its change paid from a page
    // shown before says why, and its page links the air order.
    const json meal = buyMeals({backHead});
    EXPECT_EQ(meal["statusCode"], "N");
    EXPECT_EQ(meal["statusDescription"], "该机票已申请退票，不能购买增值服务");
    const json changing =
        replyOf(change.flightList(formOf({{"userId", "u1"}, {"orderHeadId", backHead}, {"dateOfFlightChangeTo", "2031-07-07"}})));
    EXPECT_EQ(changing["statusDescription"], "该机票已申请退票，不可变更");
    expectPayment(payment, appId, "2", "该机票已申请退票，航班变更不能支付");
    const std::string refusedPage = payment.samplePaid(formOf({{"userId", "u1"}, {"orderSig", appId}})).body;
    EXPECT_NE(refusedPage.find("goXprod?orderNo=" + no + "&"), std::string::npos) << refusedPage;
    expectPayment(payment, backMeal, "1", "该机票已申请退票，不能购买增值服务");
    // The meals bought together: the outbound's is paid, the return's withdrawn.
    expectPayment(payment, bothMeals, "1", "");
    const json paid = served();
    EXPECT_EQ(paid["tickets"][0]["xprodFee"], "25");
    EXPECT_EQ(paid["tickets"][1]["xprodFee"], "0");
    EXPECT_EQ(paid["tickets"][1]["flightNo"], "LY1306") << "the change never moved it";
    EXPECT_EQ(paid["existNotPayXprod"], "false");
    EXPECT_TRUE(products->unpaid("u1", no).empty());

    // Once the outbound has left too, nothing is offered, and the offers say why.
    at("2031-07-01T08:00");
    EXPECT_EQ(served()["orderCanBuyXprod"], "false");
    EXPECT_EQ(replyOf(products->offers(formOf({{"userId", "u1"}, {"orderNo", no}})))["statusDescription"], "航班已起飞，不能购买增值服务");
}

TEST_F(AirlineRulesTest, EveryPaidPageLinksTheAirOrderItBelongsToAndReadsPaidWhenAskedAgain) {
    at("2031-06-16T10:00");
    OrderStore store;
    BookedLeg leg{"LY1301", "2031-07-01", "北京", "上海", "PEK", "SHA", "PEK", "SHA", "08:00", "10:15", "Y", 1000, "1"};
    const std::string no = store.addBooked("u1", {leg}, {{"张晓岚", "110101198805201234", 1, 1}}, "张晓岚", "13800138000");
    Sales sales(store);
    auto& [products, payment] = sales;
    FlightChangeHost change(store);
    auto page = [&](const std::string& sig) { return payment.samplePaid(formOf({{"userId", "u1"}, {"orderSig", sig}})).body; };

    // Each payment in turn: the air order, then a meal and a change of its ticket.
    const std::function<std::string()> payments[] = {
        [&] { return no; },
        [&] {
            const std::string head = (*store.find("u1", no))["tickets"][0]["orderHeadId"];
            return replyOf(products->book(formOf(
                {{"userId", "u1"},
                 {"bookList", json::array({{{"orderHeadId", head}, {"xprodList", json::array({{{"xprodId", "88"}, {"addInfo", ""}}})}}}).dump()}})))
                ["bookSubProdBatchDto"]["subOrderId"];
        },
        [&] {
            const std::string head = (*store.find("u1", no))["tickets"][0]["orderHeadId"];
            std::string to;
            for (const auto& f : sampleFlights("PEK", "SHA", "2031-07-03"))
                if (to.empty() && f.cheapest()) to = f.no;
            const std::string pairs = head + "," + to + "-2031-07-03,1";
            const std::string appId = replyOf(change.calc(formOf({{"userId", "u1"}, {"flightBgPairList", pairs}, {"orderType", "1"}})))
                ["flightChangeScheme"]["flightBgAppId"];
            change.submit(formOf({{"userId", "u1"}, {"flightBgAppId", appId}, {"flightBgPairList", pairs}, {"orderType", "1"}}));
            return appId;
        },
    };
    for (const auto& pay : payments) {
        const std::string sig = pay();
        SCOPED_TRACE(sig);
        const std::string paid = page(sig);
        EXPECT_NE(paid.find("支付成功"), std::string::npos) << paid;
        EXPECT_NE(paid.find("goXprod?orderNo=" + no + "&"), std::string::npos) << paid;
        const std::string money = (*store.find("u1", no))["orderMoney"];
        // Asked again (Back onto it), the page reads paid and charges nothing; a new attempt is
        // refused at the gateways.
        const std::string again = page(sig);
        EXPECT_NE(again.find("支付成功"), std::string::npos) << again;
        EXPECT_NE(again.find("goXprod?orderNo=" + no + "&"), std::string::npos) << again;
        EXPECT_EQ((*store.find("u1", no))["orderMoney"], money);
        EXPECT_EQ(replyOf(payment.gateways(formOf({{"userId", "u1"}, {"orderSig", sig}, {"orderSigFlag", "0"}})))["statusDescription"],
                  "订单已支付，请勿重复支付");
    }
    EXPECT_EQ((*store.find("u1", no))["orderMoney"], "1102") << "1000 + 50 tax + 25 meal + 27 change";

    // A page of an order that sells no products offers none.
    at("2031-07-04T08:00");
    const std::string flown = page(no);
    EXPECT_EQ(flown.find("goXprod"), std::string::npos) << flown;
    EXPECT_NE(flown.find("jumpToOrderList"), std::string::npos) << flown;
}

TEST_F(AirlineRulesTest, TheRefundTermsStateWhatTheRefundQuoteCharges) {
    at("2031-06-16T10:00");
    OrderStore store;
    const auto [no, headId] = paidTicket(store);
    OrderHost orders(store, bundleCipherKeys(), sampleKeyPair());
    const json dto = replyOf(orders.refundFee(formOf(
        {{"userId", "u1"}, {"orderNo", cipher.encryptField(no)}, {"orderheadId", cipher.encryptField("/" + headId + "/")}})))["calcRetTktFeeDto"];
    // A fare of 1000 with 50 of taxes: 5% and 0.6% of the fare kept, the taxes back.
    EXPECT_EQ(dto["retTktMoney"], "1000");
    EXPECT_EQ(dto["retTktFy"], "50");
    EXPECT_EQ(dto["payGateFy"], "6");
    EXPECT_EQ(dto["payGateFyRate"], "0.006");
    EXPECT_EQ(dto["retRealMoney"], "994");

    // The refund terms, and the service terms a booking accepts, state the same.
    for (const Reply& page : {OrderHost::refundTerms(Request{}), OrderHost::serviceTerms(Request{})}) {
        EXPECT_EQ(page.statusCode, 200);
        for (const char* rule : {"航班起飞后，该机票不予退票", "退票手续费为票面价的5%", "支付手续费为票面价的0.6%",
                                 "机场建设费、燃油附加费、保险及增值服务费用全额退还", "已支付的航班变更手续费不予退还",
                                 "票面价1000元的机票，退票手续费50元，支付手续费6元，退还票款944元"}) {
            SCOPED_TRACE(rule);
            EXPECT_NE(page.body.find(rule), std::string::npos) << page.body;
        }
    }
}

TEST_F(AirlineRulesTest, APaidChangeWithdrawsTheProductsLeftUnpaidForTheFlightItLeaves) {
    at("2031-06-16T10:00");
    OrderStore store;
    const auto [no, headId] = paidTicket(store);
    Sales sales(store);
    auto& [products, payment] = sales;
    // Seat 12A for LY1301 left unpaid; the change to the next day's flight paid.
    const std::string seat = bookOne(*products, headId, "301", "3021")["bookSubProdBatchDto"]["subOrderId"];
    SampleFlight to;
    for (const auto& f : sampleFlights("PEK", "SHA", "2031-07-02"))
        if (to.no.empty() && f.cheapest()) to = f;
    FlightChangeHost change(store);
    const std::string pairs = headId + "," + to.no + "-2031-07-02,1";
    const std::string appId =
        replyOf(change.calc(formOf({{"userId", "u1"}, {"flightBgPairList", pairs}, {"orderType", "1"}})))["flightChangeScheme"]["flightBgAppId"];
    ASSERT_EQ(replyOf(change.submit(formOf({{"userId", "u1"}, {"flightBgAppId", appId}, {"flightBgPairList", pairs}, {"orderType", "1"}})))["payFlag"], "1");
    EXPECT_EQ((*store.find("u1", no))["existNotPayXprod"], "true");
    expectPayment(payment, appId, "2", "");

    // The seat was for the flight left: no longer offered, nor paid.
    EXPECT_EQ((*store.find("u1", no))["existNotPayXprod"], "false");
    EXPECT_TRUE(products->unpaid("u1", no).empty());
    expectPayment(payment, seat, "1", SubOrderHost::kFlightChangedText);
    const json t = (*store.find("u1", no))["tickets"][0];
    EXPECT_EQ(t["flightNo"], to.no);
    EXPECT_EQ(t["seatNo"], "");
    EXPECT_EQ(t["xprodFee"], "0");
    // A seat for the new flight is sold, and stands on it.
    const std::string again = bookOne(*products, headId, "301", "3021")["bookSubProdBatchDto"]["subOrderId"];
    expectPayment(payment, again, "1", "");
    const json seated = (*store.find("u1", no))["tickets"][0];
    EXPECT_EQ(seated["seatNo"], "12A");
    EXPECT_EQ(seated["xprodBeanOfGetSubProdBooked3s"].back()["flightsNo"], to.no);
}

TEST_F(AirlineRulesTest, ARefundIsQuotedAndTakenOnceForEachTicket) {
    at("2031-06-16T10:00");
    OrderStore store;
    const auto [no, headId] = paidTicket(store);
    OrderHost orders(store, bundleCipherKeys(), sampleKeyPair());
    for (const std::string& ids : {"/" + headId + "/", "/" + headId + "/" + headId + "/", "//" + headId + "//" + headId}) {
        SCOPED_TRACE(ids);
        const json dto = replyOf(orders.refundFee(formOf(
            {{"userId", "u1"}, {"orderNo", cipher.encryptField(no)}, {"orderheadId", cipher.encryptField(ids)}})))["calcRetTktFeeDto"];
        EXPECT_EQ(dto["allRetMoney"], "1050");
        EXPECT_EQ(dto["retRealMoney"], "994");
    }

    // Ten refunds of the ticket at once: one is taken, the others say why.
    std::vector<json> replies(10);
    {
        std::vector<std::thread> senders;
        for (auto& reply : replies)
            senders.emplace_back([&] {
                reply = replyOf(orders.refund(formOf({{"userId", "u1"}, {"orderNo", no}, {"orderheadId", "/" + headId + "/"}})));
            });
        for (auto& s : senders) s.join();
    }
    int taken = 0;
    for (const auto& r : replies) {
        taken += r["statusCode"] == "Y";
        if (r["statusCode"] != "Y") {
            EXPECT_EQ(r["statusDescription"], OrderHost::kNotRefundableText);
        }
    }
    EXPECT_EQ(taken, 1);
    EXPECT_EQ((*store.find("u1", no))["tickets"][0]["ticketStatusDescript"], "退票中");
}

TEST_F(AirlineRulesTest, APaymentNoLongerOpenIsOfferedNoWayToPay) {
    at("2031-06-16T10:00");
    const struct {
        const char* name;
        const char* flag;
        const char* refusal;
    } cases[] = {
        {"a cancelled change", "2", "该航班变更申请已取消，不能支付"},
        {"a change another replaced", "2", "该航班变更申请已取消，不能支付"},
        {"cancelled products", "1", SubOrderHost::kCancelledText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OrderStore store;
        std::string no, out, back;
        std::tie(no, out, back) = paidRoundTrip(store);
        OrderHost orders(store, bundleCipherKeys(), sampleKeyPair());
        Sales sales(store);
        auto& [products, payment] = sales;
        FlightChangeHost change(store);
        auto askChange = [&](const std::string& head, const char* from, const char* to, const char* day, const char* leg) {
            std::string flight;
            for (const auto& f : sampleFlights(from, to, day))
                if (flight.empty() && f.cheapest()) flight = f.no;
            const std::string pairs = head + "," + flight + "-" + day + "," + leg;
            const std::string appId =
                replyOf(change.calc(formOf({{"userId", "u1"}, {"flightBgPairList", pairs}, {"orderType", leg}})))["flightChangeScheme"]["flightBgAppId"];
            EXPECT_EQ(replyOf(change.submit(formOf({{"userId", "u1"}, {"flightBgAppId", appId}, {"flightBgPairList", pairs}, {"orderType", leg}})))["payFlag"],
                      "1");
            return appId;
        };
        std::string sig;
        const std::string name = c.name;
        if (name == "cancelled products") {
            const json booked = replyOf(products->book(formOf(
                {{"userId", "u1"},
                 {"bookList", json::array({{{"orderHeadId", out}, {"xprodList", json::array({{{"xprodId", "88"}, {"addInfo", ""}}})}}}).dump()}})));
            sig = booked["bookSubProdBatchDto"]["subOrderId"];
            const std::string head = products->unpaid("u1", no).at(0)["lines"][0]["otherOrderHeadId"];
            ASSERT_EQ(replyOf(products->cancel(formOf({{"userId", "u1"}, {"otherOrderHeadIds", head + ","}})))["statusCode"], "Y");
        } else {
            sig = askChange(out, "PEK", "SHA", "2031-07-02", "1");
            if (name == "a cancelled change") {
                ASSERT_EQ(replyOf(orders.cancelChange(formOf({{"userId", "u1"}, {"flightBgAppId", sig}})))["statusCode"], "Y");
            } else {
                askChange(back, "SHA", "PEK", "2031-07-06", "2");
            }
        }
        const json before = *store.find("u1", no);
        expectPayment(payment, sig, c.flag, c.refusal);
        EXPECT_EQ((*store.find("u1", no))["orderMoney"], before["orderMoney"]);
        EXPECT_EQ((*store.find("u1", no))["tickets"][0]["flightNo"], "LY1301");
    }
}

TEST_F(AirlineRulesTest, ProductsRefusedOnASampleOrderSayWhatIsTrueOfIt) {
    at("2031-06-16T10:00");
    OrderStore store;
    addSampleOrders(store, "u1");
    SubOrderHost products(store, bundleCipherKeys(), [] { return std::string("http://127.0.0.1/"); });
    const struct {
        const char* order;
        const char* refusal; // "" offers them
    } cases[] = {
        {"A60000001", SubOrderHost::kDepartedText},      {"A60000003", SubOrderHost::kRefundedText},
        {"A60000004", SubOrderHost::kCancelledOrderText}, {"A60000005", SubOrderHost::kNotOnSaleText},
        {"A60000006", SubOrderHost::kNotOnSaleText},     {"A60000007", ""},
        {"A60000009", SubOrderHost::kNotPaidText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        const json offers = replyOf(products.offers(formOf({{"userId", "u1"}, {"orderNo", c.order}})));
        EXPECT_EQ(offers.value("statusDescription", ""), c.refusal);
        EXPECT_EQ(offers.contains("persons"), !*c.refusal);
    }
}

} // namespace
} // namespace hostsim

namespace hostsim {
namespace {

// Runs the requests on threads of their own, let go together once every thread has started, so
// that they meet inside the host rather than one after another.
void atOnce(const std::vector<std::function<void()>>& requests) {
    std::atomic<std::size_t> ready{0};
    std::vector<std::thread> threads;
    for (const auto& request : requests)
        threads.emplace_back([&, request] {
            ++ready;
            while (ready.load() < requests.size()) std::this_thread::yield();
            request();
        });
    for (auto& t : threads) t.join();
}

// A seat map's seat links, by label: the seat and what the page says to its choice (its
// "warnMsg", unescaped: "canChoose" for a seat that may be chosen).
std::map<std::string, std::string> seatLinks(const std::string& page) {
    std::map<std::string, std::string> out;
    for (std::size_t at = page.find("chooseSeat?"); at != std::string::npos; at = page.find("chooseSeat?", at + 1)) {
        const std::size_t warn = page.find("warnMsg=", at) + 8, quote = page.find('"', warn);
        const std::size_t label = page.find('>', quote) + 1;
        std::string said;
        for (std::size_t i = warn; i < quote; ++i)
            if (page[i] == '%' && i + 2 < quote) {
                said += static_cast<char>(std::stoi(page.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                said += page[i];
            }
        out[page.substr(label, page.find('<', label) - label)] = said;
    }
    return out;
}

// The number of a flight from Beijing to Shanghai sold on 2 July 2031, which the same number
// flies the day before: a ticket on it changes to another day of the same flight number.
std::string dailyFlight() {
    for (const auto& f : sampleFlights("PEK", "SHA", "2031-07-02"))
        if (f.cheapest()) return f.no;
    return {};
}

// Paid orders on dailyFlight(): u1's of 张晓岚 and 李明 on 1 July 2031, u2's of 王芳 on 1 July
// and on 2 July; the order numbers and the tickets' ids.
struct TwoAccounts {
    explicit TwoAccounts(OrderStore& store) {
        auto paid = [&](const std::string& user, const std::string& date, const std::vector<BookedPassenger>& who) {
            BookedLeg leg{flight, date, "北京", "上海", "PEK", "SHA", "PEK", "SHA", "08:00", "10:15", "Y", 1000, "1"};
            const std::string no = store.addBooked(user, {leg}, who, "张晓岚", "13800138000");
            EXPECT_TRUE(store.markPaid(user, no));
            return no;
        };
        mine = paid("u1", "2031-07-01", {{"张晓岚", "110101198805201234", 1, 1}, {"李明", "E12345678", 2, 1}});
        theirs = paid("u2", "2031-07-01", {{"王芳", "310101199001010022", 1, 1}});
        nextDay = paid("u2", "2031-07-02", {{"王芳", "310101199001010022", 1, 1}});
        const json order = *store.find("u1", mine);
        me = order["tickets"][0]["orderHeadId"];
        fellow = order["tickets"][1]["orderHeadId"];
        stranger = (*store.find("u2", theirs))["tickets"][0]["orderHeadId"];
        strangerNextDay = (*store.find("u2", nextDay))["tickets"][0]["orderHeadId"];
    }
    std::string flight = dailyFlight(), mine, theirs, nextDay, me, fellow, stranger, strangerNextDay;
};

// A batch of seats booked by `user`, each item a ticket and a seat id: the host's reply.
json bookSeats(SubOrderHost& products, const std::string& user, const std::vector<std::pair<std::string, std::string>>& items) {
    json list = json::array();
    for (const auto& [head, seat] : items)
        list.push_back({{"orderHeadId", head}, {"xprodList", json::array({{{"xprodId", "301"}, {"addInfo", seat}}})}});
    return replyOf(products.book(formOf({{"userId", user}, {"bookList", list.dump()}})));
}

// Each seat of each flight the store holds is held by one ticket at most.
void expectOneTicketASeat(OrderStore& store) {
    std::set<std::pair<std::string, std::string>> flights;
    for (const char* user : {"u1", "u2"})
        for (int tab : {0, 1})
            for (const auto& o : store.list(user, tab))
                for (const auto& t : o["tickets"]) flights.emplace(t["flightNo"].get<std::string>(), t["oriDate"].get<std::string>());
    store.transact([&](std::vector<StoredOrder>& orders) {
        for (const auto& [no, date] : flights)
            for (const auto& [seat, heads] : sampleSeatsHeld(orders, no, date)) EXPECT_EQ(heads.size(), 1u) << no << " " << date << " " << seat;
    });
}

// A seat held on a flight, paid or waiting for its payment, goes to no other ticket of any order,
// nor twice in one batch; the same seat on another flight, or given up, or of a ticket being
// refunded, is free again.
TEST_F(AirlineRulesTest, ASeatHoldsOneTravellerOnAFlightWhicheverOrderAsksForIt) {
    at("2031-06-16T10:00");
    enum class First { None, Waiting, Paid, GivenUp, Refunding };
    const struct {
        const char* name;
        First first; // what 张晓岚's ticket does with 12A before
        const char* who; // the ticket asking last: "both" (张晓岚 and 李明 at once), "fellow", "stranger", "nextDay"
        const char* seat;
        const char* refusal;
    } cases[] = {
        {"two tickets of one batch", First::None, "both", "3021", SubOrderHost::kSeatTakenText},
        {"a fellow traveller, the seat waiting", First::Waiting, "fellow", "3021", SubOrderHost::kSeatTakenText},
        {"a fellow traveller, the seat paid", First::Paid, "fellow", "3021", SubOrderHost::kSeatTakenText},
        {"another account's traveller, the seat waiting", First::Waiting, "stranger", "3021", SubOrderHost::kSeatTakenText},
        {"another account's traveller, the seat paid", First::Paid, "stranger", "3021", SubOrderHost::kSeatTakenText},
        {"another seat", First::Paid, "stranger", "3022", ""},
        {"the same flight number on another day", First::Paid, "nextDay", "3021", ""},
        {"the seat given up unpaid", First::GivenUp, "stranger", "3021", ""},
        {"the seat of a ticket being refunded", First::Refunding, "stranger", "3021", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OrderStore store;
        const TwoAccounts a(store);
        Sales sales(store);
        SubOrderHost& products = *sales.products;
        if (c.first != First::None) {
            const json first = bookSeats(products, "u1", {{a.me, "3021"}});
            ASSERT_EQ(first["statusCode"], "Y") << first.dump();
            const std::string sub = first["bookSubProdBatchDto"]["subOrderId"];
            if (c.first == First::Paid || c.first == First::Refunding) {
                ASSERT_TRUE(products.pay("u1", sub));
            }
            if (c.first == First::GivenUp) {
                const std::string line = products.unpaid("u1", a.mine)[0]["lines"][0]["otherOrderHeadId"];
                ASSERT_EQ(replyOf(products.cancel(formOf({{"userId", "u1"}, {"otherOrderHeadIds", line}})))["statusCode"], "Y");
            }
            if (c.first == First::Refunding) {
                OrderHost orders(store, bundleCipherKeys(), sampleKeyPair());
                ASSERT_EQ(replyOf(orders.refund(formOf({{"userId", "u1"}, {"orderNo", a.mine}, {"orderheadId", "/" + a.me + "/"}})))["statusCode"], "Y");
            }
        }
        const std::string who = c.who;
        const json last = who == "both"       ? bookSeats(products, "u1", {{a.me, c.seat}, {a.fellow, c.seat}})
                          : who == "fellow"   ? bookSeats(products, "u1", {{a.fellow, c.seat}})
                          : who == "stranger" ? bookSeats(products, "u2", {{a.stranger, c.seat}})
                                              : bookSeats(products, "u2", {{a.strangerNextDay, c.seat}});
        EXPECT_EQ(last["statusCode"], *c.refusal ? "N" : "Y") << last.dump();
        EXPECT_EQ(last.value("statusDescription", ""), c.refusal);
        // Whatever is then paid, each seat is one ticket's.
        for (const auto& [user, no] : {std::pair{"u1", a.mine}, {"u2", a.theirs}, {"u2", a.nextDay}})
            for (const auto& s : products.unpaid(user, no)) products.pay(user, s["otherOrderNo"]);
        expectOneTicketASeat(store);
    }
}

// A seat taken on the flight between the booking and the payment is not charged, and the
// payment says why; so is a product of a ticket refunded or moved by a change in between.
TEST_F(AirlineRulesTest, AProductPaymentChecksItsTicketAndSeatWhereItCharges) {
    at("2031-06-16T10:00");
    const struct {
        const char* name;
        std::function<void(OrderStore&, const TwoAccounts&)> between;
        const char* refusal;
    } cases[] = {
        {"the seat sold at the counter to another",
         [](OrderStore& store, const TwoAccounts& a) {
             store.update("u2", a.theirs, [](json& o) { o["tickets"][0]["seatNo"] = "12A"; });
         },
         SubOrderHost::kSeatTakenText},
        {"the ticket refunded",
         [](OrderStore& store, const TwoAccounts& a) {
             OrderHost orders(store, bundleCipherKeys(), sampleKeyPair());
             orders.refund(formOf({{"userId", "u1"}, {"orderNo", a.mine}, {"orderheadId", "/" + a.me + "/"}}));
         },
         SubOrderHost::kRefundedText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OrderStore store;
        const TwoAccounts a(store);
        Sales sales(store);
        const std::string sub = bookSeats(*sales.products, "u1", {{a.me, "3021"}})["bookSubProdBatchDto"]["subOrderId"];
        c.between(store, a);
        EXPECT_FALSE(sales.products->pay("u1", sub));
        expectPayment(sales.payment, sub, "1", c.refusal);
        EXPECT_EQ((*store.find("u1", a.mine))["tickets"][0]["xprodFee"], "0") << "nothing charged";
    }
}

// The seat map shows each seat held on the segment's flight: another traveller's as taken,
// refused with its reason, a passenger's of the segment as theirs; a ticket holding a seat, paid
// or waiting, is offered no second one.
TEST_F(AirlineRulesTest, TheSeatMapShowsTheSeatsHeldOnItsFlightAndASeatedTicketIsOfferedNoOther) {
    at("2031-06-16T10:00");
    OrderStore store;
    const TwoAccounts a(store);
    Sales sales(store);
    SubOrderHost& products = *sales.products;
    ASSERT_TRUE(products.pay("u1", bookSeats(products, "u1", {{a.me, "3021"}})["bookSubProdBatchDto"]["subOrderId"]));
    ASSERT_EQ(bookSeats(products, "u2", {{a.stranger, "3022"}})["statusCode"], "Y") << "left waiting";

    const std::string taken = SubOrderHost::kSeatTakenText, own = SubOrderHost::kSeatHeldText;
    const struct {
        std::string order;
        std::map<std::string, std::string> links;
    } maps[] = {
        {a.mine, {{"12A 您的座位 张晓岚", own}, {"12B 已占用", taken}, {"20C 免费", "canChoose"}, {"1A 已占用", taken}}},
        {a.theirs, {{"12A 已占用", taken}, {"12B 您的座位 王芳", own}, {"20C 免费", "canChoose"}, {"1A 已占用", taken}}},
        {a.nextDay, {{"12A ￥30", "canChoose"}, {"12B ￥30", "canChoose"}, {"20C 免费", "canChoose"}, {"1A 已占用", taken}}},
    };
    for (const auto& m : maps) {
        SCOPED_TRACE(m.order);
        const std::string page = products.seatMap(formOf({{"orderNo", m.order}, {"segHeadId", m.order + "-1"}})).body;
        EXPECT_EQ(seatLinks(page), m.links) << page;
    }

    // The offers: no seat for 张晓岚 (paid) nor 王芳 (waiting); one for 李明 and on the next day.
    auto seatOffered = [&](const std::string& user, const std::string& no) {
        std::map<std::string, bool> out;
        const json offers = replyOf(products.offers(formOf({{"userId", user}, {"orderNo", no}})));
        for (const auto& p : offers["persons"])
            for (const auto& t : p["personTickets"]) {
                bool seat = false;
                for (const auto& x : t["xprods"]) seat = seat || x["xTypeId"] == "3";
                out[p["personName"]] = seat;
            }
        return out;
    };
    EXPECT_EQ(seatOffered("u1", a.mine), (std::map<std::string, bool>{{"张晓岚", false}, {"李明", true}}));
    EXPECT_EQ(seatOffered("u2", a.theirs), (std::map<std::string, bool>{{"王芳", false}}));
    EXPECT_EQ(seatOffered("u2", a.nextDay), (std::map<std::string, bool>{{"王芳", true}}));
}

// A change's seat conflict settles only to a seat its page offers, free on the new flight and
// not settled for another conflict there; a seat taken between the choice and the submission is
// chosen again; paid, the two travellers sit apart.
TEST_F(AirlineRulesTest, AChangeSettlesASeatConflictOnlyToAFreeSeatItsPageOffers) {
    at("2031-06-16T10:00");
    OrderStore store;
    const TwoAccounts a(store);
    Sales sales(store);
    ASSERT_TRUE(sales.products->pay(
        "u1", bookSeats(*sales.products, "u1", {{a.me, "3021"}, {a.fellow, "3022"}})["bookSubProdBatchDto"]["subOrderId"]));
    // Both move to the same flight number on 2 July, where 王芳 sits in 12C.
    store.update("u2", a.nextDay, [](json& o) { o["tickets"][0]["seatNo"] = "12C"; });
    FlightChangeHost change(store);
    const std::string to = "," + a.flight + "-2031-07-02,1";
    const std::string pairs = a.me + to + "|" + a.fellow + to;
    const json calc = replyOf(change.calc(formOf({{"userId", "u1"}, {"flightBgPairList", pairs}, {"orderType", "1"}})));
    ASSERT_EQ(calc["statusCode"], "Y") << calc.dump();
    const std::string appId = calc["flightChangeScheme"]["flightBgAppId"];
    const auto submit = [&] {
        return replyOf(change.submit(formOf({{"userId", "u1"}, {"flightBgAppId", appId}, {"flightBgPairList", pairs}, {"orderType", "1"}})));
    };
    const json conflict = submit();
    const auto& items = conflict["flightChangeSchemeDTO"]["flightChangeSchemeItems"];
    ASSERT_EQ(items.size(), 2u) << conflict.dump();
    const std::string first = items[0]["firstFlightBgAppHeadId"], second = items[1]["firstFlightBgAppHeadId"];
    auto page = [&](const std::string& id, const char* seat) {
        return change.seatPage(formOf({{"userId", "u1"}, {"flightBgAppHeadId", id}, {"seat", seat}})).body;
    };
    auto reselect = [&](const std::string& id, const char* seat) {
        return replyOf(change.reselectSeat(formOf({{"userId", "u1"}, {"schemeId", id}, {"seatId", seat}})));
    };
    const std::string takenText = "该座位已被占用，请选择其他座位";
    const std::string shown = page(first, "12C");
    EXPECT_NE(shown.find("12C 已占用"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("seat=12C\""), std::string::npos) << "no link to it";
    EXPECT_NE(shown.find(takenText), std::string::npos) << shown;
    EXPECT_EQ(change.seatOf(first), "<none>");
    page(first, "15C");
    EXPECT_EQ(change.seatOf(first), "15C");
    EXPECT_NE(page(second, "15C").find(takenText), std::string::npos) << "settled for the other traveller";
    const struct {
        const char* seat;
        const char* status;
        const char* text;
    } answers[] = {
        {"99Z", "N", "该座位不可选，请重新选座"}, {"15C", "N", "该座位已被占用，请选择其他座位"}, {"12C", "N", "该座位已被占用，请选择其他座位"},
        {"20A", "Y", ""},
    };
    for (const auto& x : answers) {
        SCOPED_TRACE(x.seat);
        const json answer = reselect(second, x.seat);
        EXPECT_EQ(answer["statusCode"], x.status);
        EXPECT_EQ(answer["statusDescription"], x.text);
    }
    EXPECT_EQ(change.seatOf(second), "20A");
    // 王芳 moves to 20A before the submission: that conflict is to be settled again.
    store.update("u2", a.nextDay, [](json& o) { o["tickets"][0]["seatNo"] = "20A"; });
    const json again = submit();
    EXPECT_EQ(again["ifSuccess"], "N") << again.dump();
    EXPECT_EQ(again.value("failedOrderHeadId", ""), second);
    EXPECT_EQ(change.seatOf(second), "<none>");
    ASSERT_EQ(reselect(second, "12C")["statusCode"], "Y") << "free again";
    ASSERT_EQ(submit()["payFlag"], "1");
    ASSERT_NE(sales.payment.samplePaid(formOf({{"userId", "u1"}, {"orderSig", appId}})).body.find("支付成功"), std::string::npos);
    const json moved = *store.find("u1", a.mine);
    EXPECT_EQ(moved["tickets"][0]["seatNo"], "15C");
    EXPECT_EQ(moved["tickets"][1]["seatNo"], "12C");
    expectOneTicketASeat(store);
}

// Ten bookings of one seat at once for ten tickets of the flight: one waits for its payment.
TEST_F(AirlineRulesTest, TenBookingsOfOneSeatAtOnceLeaveItToOneTicket) {
    at("2031-06-16T10:00");
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        OrderStore store;
        BookedLeg leg{"LY1301", "2031-07-01", "北京", "上海", "PEK", "SHA", "PEK", "SHA", "08:00", "10:15", "Y", 1000, "1"};
        std::vector<std::pair<std::string, std::string>> tickets; // user, ticket
        for (int n = 0; n < 10; ++n) {
            const std::string user = "u" + std::to_string(n);
            const std::string no = store.addBooked(user, {leg}, {{"旅客", "E0000000" + std::to_string(n), 2, 1}}, "张晓岚", "13800138000");
            ASSERT_TRUE(store.markPaid(user, no));
            tickets.emplace_back(user, (*store.find(user, no))["tickets"][0]["orderHeadId"]);
        }
        Sales sales(store);
        std::vector<json> replies(tickets.size());
        std::vector<std::function<void()>> requests;
        for (std::size_t n = 0; n < tickets.size(); ++n)
            requests.push_back([&, n] { replies[n] = bookSeats(*sales.products, tickets[n].first, {{tickets[n].second, "3021"}}); });
        atOnce(requests);
        int taken = 0;
        for (const auto& r : replies) taken += r["statusCode"] == "Y";
        EXPECT_EQ(taken, 1);
    }
}

// A product payment beside the paid change of its ticket, at once: the product is charged for
// the flight the ticket flies, moved with it when paid first, refused when paid after.
TEST_F(AirlineRulesTest, AProductPaidBesideAChangeOfItsTicketStandsOnTheFlightTheTicketFlies) {
    at("2031-06-16T10:00");
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        OrderStore store;
        const TwoAccounts a(store);
        const std::string no = a.mine, headId = a.me;
        Sales sales(store);
        std::vector<std::string> meals;
        for (int n = 0; n < 5; ++n) meals.push_back(bookOne(*sales.products, headId, "88", "")["bookSubProdBatchDto"]["subOrderId"]);
        FlightChangeHost change(store);
        const std::string pairs = headId + "," + a.flight + "-2031-07-02,1";
        const std::string appId =
            replyOf(change.calc(formOf({{"userId", "u1"}, {"flightBgPairList", pairs}, {"orderType", "1"}})))["flightChangeScheme"]["flightBgAppId"];
        ASSERT_EQ(replyOf(change.submit(formOf({{"userId", "u1"}, {"flightBgAppId", appId}, {"flightBgPairList", pairs}, {"orderType", "1"}})))["payFlag"], "1");
        std::vector<std::function<void()>> requests = {
            [&] { sales.payment.samplePaid(formOf({{"userId", "u1"}, {"orderSig", appId}})); }};
        for (const auto& meal : meals) requests.push_back([&, meal] { sales.products->pay("u1", meal); });
        if (round == 0) {
            // The meals paid first move with the ticket, their day too.
            for (std::size_t n = requests.size(); n-- > 0;) requests[n]();
            const json t = (*store.find("u1", no))["tickets"][0];
            ASSERT_EQ(t["xprodBeanOfGetSubProdBooked3s"].size(), 6u) << t.dump();
            EXPECT_EQ(t["xprodBeanOfGetSubProdBooked3s"][0]["oriTime"], "2031-07-02");
        } else {
            atOnce(requests);
        }
        const json t = (*store.find("u1", no))["tickets"][0];
        EXPECT_EQ(t["oriDate"], "2031-07-02");
        for (const auto& line : t["xprodBeanOfGetSubProdBooked3s"]) {
            EXPECT_EQ(line["flightsNo"], a.flight) << line.dump();
            if (line.contains("oriTime")) {
                EXPECT_EQ(line["oriTime"], "2031-07-02") << line.dump();
            }
        }
    }
}

// One document is one traveller on a flight across orders and accounts: a booking naming a
// document with a live ticket there (paid, or unpaid within its time) is refused with the
// in-order rule's text, whatever its spacing or case; a lapsed, cancelled or refunded ticket, or
// another flight, leaves it free.
TEST_F(AirlineRulesTest, ADocumentIsBookedOnceOnAFlightAcrossOrders) {
    at("2031-06-10T09:00");
    const auto& [from, to] = sampleRoutes().front();
    const auto flights = sampleFlights(from, to, "2031-06-16");
    ASSERT_GE(flights.size(), 2u);
    const std::string segment = flights[0].no + "-2031-06-16", other = flights[1].no + "-2031-06-16";
    enum class Then { Unpaid, Paid, Lapsed, Cancelled, Refunded };
    const struct {
        const char* name;
        Then then;
        std::string segment; // of the second booking
        const char* text;
    } cases[] = {
        {"paid", Then::Paid, segment, "同一证件号码不能在同一航班重复预订，请检查乘机人信息"},
        {"unpaid within its time", Then::Unpaid, segment, "同一证件号码不能在同一航班重复预订，请检查乘机人信息"},
        {"lapsed", Then::Lapsed, segment, ""},
        {"cancelled", Then::Cancelled, segment, ""},
        {"refunded", Then::Refunded, segment, ""},
        {"another flight", Then::Paid, other, ""},
    };
    auto reserve = [&](BookingHost& booking, const std::string& user, const std::string& seg, const char* cardNo) {
        json doc = orderDocument(seg, "zh_CN");
        doc["userId"] = doc["usersIdFk"] = user;
        doc["orderBean"]["firstAdultInfo"][0]["cardNo"] = cardNo;
        const Reply sealed = booking.reserve(formOf({{"data", cipher.encryptMessage(doc.dump(), HostCipher::shorten(sampleKeyPair().first))}}));
        return json::parse(*cipher.decryptMessage(sealed.body, HostCipher::shorten(sampleKeyPair().second)));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        at("2031-06-10T09:00");
        OrderStore store;
        BookingHost booking(bundleCipherKeys(), sampleKeyPair(), store);
        const json first = reserve(booking, "u1", segment, "11010119900101002X");
        ASSERT_EQ(first["ifSuccess"], "Y") << first.dump();
        const std::string no = first["orderNo"];
        if (c.then != Then::Unpaid && c.then != Then::Lapsed) {
            ASSERT_TRUE(store.markPaid("u1", no));
        }
        if (c.then == Then::Lapsed) pass(31min);
        if (c.then == Then::Cancelled) store.update("u1", no, [](json& o) { markCancelled(o); });
        if (c.then == Then::Refunded) {
            OrderHost orders(store, bundleCipherKeys(), sampleKeyPair());
            const std::string head = (*store.find("u1", no))["tickets"][0]["orderHeadId"];
            ASSERT_EQ(replyOf(orders.refund(formOf({{"userId", "u1"}, {"orderNo", no}, {"orderheadId", "/" + head + "/"}})))["statusCode"], "Y");
        }
        const json second = reserve(booking, "u2", c.segment, " 11010119900101002x ");
        EXPECT_EQ(second["ifSuccess"], *c.text ? "N" : "Y") << second.dump();
        EXPECT_EQ(second.value("errorCode", ""), *c.text ? BookingHost::kRepeatedDocumentCode : "");
        EXPECT_EQ(second["description"], c.text);
        EXPECT_EQ(store.list("u2", 0).size(), *c.text ? 0u : 1u);
    }
}

// Nor does a change move a ticket to a flight its document flies on in another order.
TEST_F(AirlineRulesTest, AChangeDoesNotMoveADocumentOntoAFlightItAlreadyFlies) {
    at("2031-06-16T10:00");
    OrderStore store;
    const TwoAccounts a(store);
    FlightChangeHost change(store);
    PaymentHost payment(store, [] { return std::string("https://127.0.0.1/"); });
    // 张晓岚 changes to the next day's flight, where she is then booked in another order.
    const std::string pairs = a.me + "," + a.flight + "-2031-07-02,1";
    const json calc = replyOf(change.calc(formOf({{"userId", "u1"}, {"flightBgPairList", pairs}, {"orderType", "1"}})));
    const std::string appId = calc["flightChangeScheme"]["flightBgAppId"];
    ASSERT_EQ(replyOf(change.submit(formOf({{"userId", "u1"}, {"flightBgAppId", appId}, {"flightBgPairList", pairs}, {"orderType", "1"}})))["payFlag"], "1");
    BookedLeg leg{a.flight, "2031-07-02", "北京", "上海", "PEK", "SHA", "PEK", "SHA", "08:00", "10:15", "Y", 1000, "1"};
    ASSERT_TRUE(store.markPaid("u2", store.addBooked("u2", {leg}, {{"张晓岚", " 110101198805201234 ", 1, 1}}, "王芳", "13900139000")));

    const json again = replyOf(change.calc(formOf({{"userId", "u1"}, {"flightBgPairList", pairs}, {"orderType", "1"}})));
    EXPECT_EQ(again["statusCode"], "N");
    EXPECT_EQ(again["statusDescription"], "该乘机人已有该航班的机票，请选择其他航班");
    EXPECT_EQ(payment.samplePaid(formOf({{"userId", "u1"}, {"orderSig", appId}})).body.find("支付成功"), std::string::npos);
    EXPECT_EQ((*store.find("u1", a.mine))["tickets"][0]["oriDate"], "2031-07-01") << "not moved";
}

// Ten identical bookings at once, by one account or by ten: one order is filed.
TEST_F(AirlineRulesTest, TenIdenticalBookingsAtOnceFileOneOrder) {
    at("2031-06-10T09:00");
    const auto& [from, to] = sampleRoutes().front();
    const std::string segment = sampleFlights(from, to, "2031-06-16").front().no + "-2031-06-16";
    for (bool oneAccount : {true, false})
        for (int round = 0; round < 10; ++round) {
            SCOPED_TRACE(std::string(oneAccount ? "one account, round " : "ten accounts, round ") + std::to_string(round));
            OrderStore store;
            BookingHost booking(bundleCipherKeys(), sampleKeyPair(), store);
            std::vector<std::string> sealed(10);
            for (std::size_t n = 0; n < sealed.size(); ++n) {
                json doc = orderDocument(segment, "zh_CN");
                if (!oneAccount) doc["userId"] = doc["usersIdFk"] = "u" + std::to_string(n);
                sealed[n] = cipher.encryptMessage(doc.dump(), HostCipher::shorten(sampleKeyPair().first));
            }
            std::atomic<int> booked{0};
            std::vector<std::function<void()>> requests;
            for (const auto& data : sealed)
                requests.push_back([&, data] {
                    const Reply reply = booking.reserve(formOf({{"data", data}}));
                    const json answer = json::parse(*cipher.decryptMessage(reply.body, HostCipher::shorten(sampleKeyPair().second)));
                    booked += answer["ifSuccess"] == "Y";
                });
            atOnce(requests);
            EXPECT_EQ(booked.load(), 1);
            std::size_t orders = 0;
            for (int n = 0; n < 10; ++n) orders += store.list("u" + std::to_string(n), 0).size();
            EXPECT_EQ(orders, 1u);
        }
}

// No way to pay is offered for a number that names nothing of its owner's.
TEST_F(AirlineRulesTest, TheGatewayListRefusesANumberThatNamesNothing) {
    at("2031-06-16T10:00");
    OrderStore store;
    const auto [no, headId] = paidTicket(store);
    Sales sales(store);
    const std::string meal = bookOne(*sales.products, headId, "88", "")["bookSubProdBatchDto"]["subOrderId"];
    const struct {
        std::string user, sig, lang, status, text;
    } cases[] = {
        {"u1", "B20319999", "zh_CN", "N", "订单不存在"},
        {"u1", "", "en_US", "N", "The order does not exist"},
        {"u2", meal, "zh_CN", "N", "订单不存在"},
        {"u1", meal, "zh_CN", "Y", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sig + " of " + c.user);
        const json reply = replyOf(sales.payment.gateways(formOf({{"userId", c.user}, {"orderSig", c.sig}, {"orderSigFlag", "1"}, {"lang", c.lang}})));
        EXPECT_EQ(reply["statusCode"], c.status);
        EXPECT_EQ(reply.value("statusDescription", ""), c.text);
    }
}

} // namespace
} // namespace hostsim
