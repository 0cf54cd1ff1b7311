// A flight change on the sample host as the airline makes it: the flights it offers are the
// search's, a round trip keeps its order, and the submission asks about what the tickets hold,
// nothing else.
#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hostsim/Request.h"
#include "hostsim/protocol/FlightChangeRoutes.h"
#include "hostsim/protocol/FlightSearchRoutes.h"
#include "hostsim/protocol/HostCipher.h"
#include "hostsim/protocol/SubOrderRoutes.h"
#include "hostsim/sample/Accounts.h"
#include "hostsim/sample/SampleOrders.h"
#include "hostsim/sample/SampleTimetable.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/StartInstant.h"
#include "tests/hostsim/RouteCalls.h"

namespace hostsim {
namespace {

using nlohmann::json;

constexpr const char* kBreaksTrip = "变更后去程航班将晚于回程航班起飞，请选择其他航班";

// The flights of a route and day with seats left, in the timetable's order.
std::vector<SampleFlight> open(const std::string& from, const std::string& to, const std::string& date) {
    std::vector<SampleFlight> out;
    // Positions in the result count only the flights for which cheapest() gives something, so [1]
    // is the second flight with seats and not the second row of the timetable. Callers that take
    // front() or back() unchecked rely on the day having at least one such flight.
    for (const auto& f : sampleFlights(from, to, date))
        if (f.cheapest()) out.push_back(f);
    return out;
}

// Gives the form 2 of the host's calls take a flight in: number, hyphen, date, as in
// LY0000-2031-06-20. It becomes the middle part of a pair "head,segment,leg".
std::string segment(const SampleFlight& f) { return f.no + "-" + f.date; }

BookedLeg legOf(const SampleFlight& f) {
    // The values go into BookedLeg by position, so their order must follow its declaration.
    // Neighbouring strings that changed places would still compile.
    return {f.no, f.date, f.fromName, f.toName, f.from, f.to, f.from, f.to, f.takeoff, f.arrival, "Y", 1000, f.routeAreaFlag};
}

class FlightChangeSampleTest : public ::testing::Test {
protected:
    // The start lies days before the earliest flight used here, so each test books while all its
    // flights are still ahead. A test that needs a rule of time moves the clock itself.
    void SetUp() override { clock.setWallNow(*foundation::parseInstant("2031-06-16T10:00+08:00")); }

    // A paid order of the flights for one adult; its tickets' ids, by leg.
    std::string book(const std::vector<SampleFlight>& flights) {
        std::vector<BookedLeg> legs;
        for (const auto& f : flights) legs.push_back(legOf(f));
        const std::string no = store.addBooked("u1", legs, {{"张晓岚", "110101198805201234", 1, 1}}, "张晓岚", "13800138000");
        // What comes back is the order number; headId finds a ticket's id from it. The check is an
        // EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
        EXPECT_TRUE(store.markPaid("u1", no));
        return no;
    }
    // The leg is "1" for the outbound and "2" for the return. The first ticket that matches wins,
    // so with several passengers this finds only one of them; without a match it is empty.
    std::string headId(const std::string& orderNo, const char* leg) {
        const json order = *store.find("u1", orderNo);
        for (const auto& t : order["tickets"])
            if (t["ticketOrderType"] == leg) return t["orderHeadId"];
        return "";
    }
    // The pairs are "head,segment,leg" joined by "|". The orderType is "1" for an outbound change,
    // "2" for a return and "0" when both legs move at once. The reply carries the scheme id that
    // submit sends back.
    json calc(const std::string& pairs, const std::string& orderType, const std::string& lang = "zh_CN") {
        return replyOf(change.calc(formOf({{"userId", "u1"}, {"flightBgPairList", pairs}, {"orderType", orderType}, {"lang", lang}})));
    }
    // The calculation must have succeeded: its scheme id is read from a const json, where a
    // missing key is undefined behaviour in nlohmann::json. Callers send the same pairs they
    // calculated with.
    json submit(const json& calculated, const std::string& pairs, const std::string& orderType) {
        return replyOf(change.submit(formOf({{"userId", "u1"},
                                             {"flightBgAppId", calculated["flightChangeScheme"]["flightBgAppId"]},
                                             {"flightBgPairList", pairs},
                                             {"orderType", orderType}})));
    }

    // A submission refused in the shape the client reads as a refusal, the order left as it was.
    void expectRefused(const json& reply, const std::string& orderNo, const std::string& reason) {
        EXPECT_EQ(reply["ifSuccess"], "N");
        EXPECT_EQ(reply["resubmitFlag"], "2");
        EXPECT_EQ(reply["errorCode"], reason);
        // A submission that went through would leave an unpaid change on the order, so "false"
        // here shows that the refusal stored none.
        EXPECT_EQ((*store.find("u1", orderNo))["existNotPayFlightChange"], "false");
    }

    // The order of these members matters. The host is built from the store, so the store must come
    // before it, and the clock comes first so that it is in place before both and outlives them.
    foundation::ScopedManualClock clock;
    OrderStore store;
    FlightChangeHost change{store};
};

TEST_F(FlightChangeSampleTest, TheChangeOffersTheFlightsTheSearchSellsOnTheRouteThatDay) {
    const std::string day = "2031-06-20";
    const auto go = open("PEK", "SHA", day), back = open("SHA", "PEK", day);
    // Three are needed because go[1] is the flight whose sales get closed below, while go.back()
    // must still be on sale. With three flights, back() is go[2], a different and later one.
    ASSERT_GE(go.size(), 3u);
    ASSERT_FALSE(back.empty());
    // The order flies on the 25th and 28th, so neither ticket holds a flight of the 20th, which
    // would be missing from the offers and spoil the comparison. The return is also offered
    // flights before its outbound: the list does not judge the trip's order, the calculation does.
    const std::string order = book({open("PEK", "SHA", "2031-06-25").front(), open("SHA", "PEK", "2031-06-28").front()});
    // Half an hour before the outbound's second flight with seats leaves: its sales have closed,
    // and the one before it has left or closed too.
    clock.setWallNow(*foundation::parseInstant(day + "T" + go[1].takeoff + "+08:00") - std::chrono::minutes(30));

    // The search reads its fields encrypted, so the test encrypts with the same bundle keys and
    // the shortened first part of the same key pair that the search host was given.
    const HostCipher cipher(bundleCipherKeys());
    FlightSearchHost search(bundleCipherKeys(), sampleKeyPair());
    const std::string key = HostCipher::shorten(sampleKeyPair().first);
    const struct {
        const char* leg;
        const char* from;
        const char* to;
    } cases[] = {{"1", "PEK", "SHA"}, {"2", "SHA", "PEK"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leg);
        // Each entry is number, takeoff and arrival, so the two lists must agree on the times as
        // well as on which flights there are.
        std::set<std::string> sold, offered;
        const json found = replyOf(search.flights(formOf(
            {{"fctc", cipher.encryptField(c.from, key)}, {"tctc", cipher.encryptField(c.to, key)}, {"fd", cipher.encryptField(day, key)}})));
        for (const auto& f : found["flightQueryList"])
            if (f["saleOut"] == "false")
                sold.insert(f["NO"].get<std::string>() + " " + f["tkTime"].get<std::string>() + "-" + f["arvTime"].get<std::string>());
        const json list = replyOf(
            change.flightList(formOf({{"userId", "u1"}, {"orderHeadId", headId(order, c.leg)}, {"dateOfFlightChangeTo", day}})));
        for (const auto& f : list["fulfillChangeRulesFlightDTOs"])
            offered.insert(f["flightNo"].get<std::string>() + " " + f["oriTimeLocal"].get<std::string>().substr(11, 5) + "-" +
                           f["destTimeLocal"].get<std::string>().substr(11, 5));
        // Two empty sets would be equal, so this keeps the comparison below from passing on
        // nothing.
        EXPECT_FALSE(offered.empty());
        EXPECT_EQ(offered, sold);
    }

    // A flight is taken by the segment id the list gives, on the ticket's own route only.
    const std::string goHead = headId(order, "1");
    // Every row is asked for the outbound ticket. The flight of the other direction is a real one
    // with seats that day, so its refusal comes from the route and not from the flight being
    // unknown.
    const struct {
        const char* name;
        std::string segment;
        const char* refusal; // "" calculates
    } flights[] = {
        {"on sale", segment(go.back()), ""},
        {"sales closed", segment(go[1]), "该航班已停止售票，请选择其他航班"},
        {"the other direction", segment(back.back()), "航班信息已变更，请重新查询"},
        {"no such flight", "LY0000-" + day, "航班信息已变更，请重新查询"},
    };
    for (const auto& f : flights) {
        SCOPED_TRACE(f.name);
        const json reply = calc(goHead + "," + f.segment + ",1", "1");
        // An empty refusal has '\0' as its first character, which selects "Y"; the next check then
        // demands an empty description too.
        EXPECT_EQ(reply["statusCode"], *f.refusal ? "N" : "Y");
        EXPECT_EQ(reply["statusDescription"], f.refusal);
    }
}

TEST_F(FlightChangeSampleTest, AChangeToTheFlightATicketHasIsNeitherOfferedNorCalculatedNorSubmitted) {
    // Two passengers on the 20th's first flight with seats.
    const std::string day = "2031-06-20";
    const auto flights = open("PEK", "SHA", day);
    ASSERT_GE(flights.size(), 2u);
    const std::string order = store.addBooked("u1", {legOf(flights[0])},
                                              {{"张晓岚", "110101198805201234", 1, 1}, {"李明", "110101198001011234", 1, 1}},
                                              "张晓岚", "13800138000");
    ASSERT_TRUE(store.markPaid("u1", order));
    std::vector<std::string> heads;
    const json booked = *store.find("u1", order);
    // The ids follow the order in which the passengers were booked; the steps below take heads[0]
    // for the first passenger's ticket.
    for (const auto& t : booked["tickets"]) heads.push_back(t["orderHeadId"]);
    ASSERT_EQ(heads.size(), 2u);

    std::set<std::string> offered;
    const json list = replyOf(
        change.flightList(formOf({{"userId", "u1"}, {"orderHeadId", heads[0] + "," + heads[1]}, {"dateOfFlightChangeTo", day}})));
    for (const auto& f : list["fulfillChangeRulesFlightDTOs"]) offered.insert(f["flightNo"]);
    // The clock still stands on the 16th, so no sale has closed and exactly one flight may be
    // missing. With 5 flights open, 4 are offered.
    EXPECT_EQ(offered.size(), flights.size() - 1);
    EXPECT_FALSE(offered.count(flights[0].no)) << "the flight both tickets have";
    EXPECT_TRUE(offered.count(flights[1].no));

    const json own = calc(heads[0] + "," + segment(flights[0]) + ",1", "1");
    EXPECT_EQ(own["statusCode"], "N");
    EXPECT_EQ(own["statusDescription"], "航班信息已变更，请重新查询");

    // 张晓岚 alone to the next flight, calculated; then both, paid: her own change would now
    // move her to the flight she has, and its submission is refused as a changed flight is.
    const std::string alone = heads[0] + "," + segment(flights[1]) + ",1";
    // This calculation must come before the paid change: it is valid now and goes stale later, so
    // the refusal at the end can only come from the submission's own check.
    const json calculated = calc(alone, "1");
    ASSERT_EQ(calculated["statusCode"], "Y");
    const std::string both = alone + "|" + heads[1] + "," + segment(flights[1]) + ",1";
    const json paid = calc(both, "1");
    ASSERT_EQ(submit(paid, both, "1")["payFlag"], "1");
    // Paying moves both tickets to flights[1] and settles the pending change, which expectRefused
    // needs to find none left on the order.
    ASSERT_TRUE(store.applyPaidChange("u1", paid["flightChangeScheme"]["flightBgAppId"]));
    expectRefused(submit(calculated, alone, "1"), order, "航班信息已变更，请重新查询");
}

TEST_F(FlightChangeSampleTest, EachRuleThatClosesATicketsChangeSaysItsName) {
    // As the change's terms say: a change is asked for before the ticket's flight leaves, and a
    // ticket changes once. A refund asked for closes it too.
    const SampleFlight flown = open("PEK", "SHA", "2031-06-20").front();
    const SampleFlight later = open("PEK", "SHA", "2031-06-22").front();
    // Each case takes the same path: calculate while the ticket is open, close it, then see the
    // order, the list, a new calculation and the old submission all refuse. The last two cases
    // both clear the ticket's flag, so the refund's own reason must win over the general one.
    const struct {
        const char* name;
        std::function<void(const std::string& order, const std::string& head)> close;
        const char* refusal;
    } cases[] = {
        {"its flight left",
         [&](const std::string&, const std::string&) {
             // The clock is set to the takeoff minute itself, the first moment that counts as
             // left.
             clock.setWallNow(*foundation::parseInstant("2031-06-20T" + flown.takeoff + "+08:00"));
         },
         "航班已起飞，机票不可变更"},
        {"changed once",
         [&](const std::string&, const std::string& head) {
             const std::string pairs = head + "," + segment(open("PEK", "SHA", "2031-06-21").front()) + ",1";
             const json other = calc(pairs, "1");
             // An ASSERT inside this lambda leaves only the lambda; the test goes on with the
             // checks after close.
             ASSERT_EQ(submit(other, pairs, "1")["payFlag"], "1");
             ASSERT_TRUE(store.applyPaidChange("u1", other["flightChangeScheme"]["flightBgAppId"]));
         },
         "每张机票限变更一次，该机票已变更"},
        {"a refund asked for",
         [&](const std::string& order, const std::string&) {
             store.update("u1", order, [](json& o) {
                 o["tickets"][0]["ticketStatusDescript"] = "退票中";
                 o["tickets"][0]["canChangeFlight"] = "false";
             });
         },
         "该机票已申请退票，不可变更"},
        {"the airline's own flag",
         [&](const std::string& order, const std::string&) {
             store.update("u1", order, [](json& o) { o["tickets"][0]["canChangeFlight"] = "false"; });
         },
         "所选机票不可变更"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case moves the clock to the 20th, so each round sets it back. The store is
        // shared by the rounds, hence a new order for each.
        clock.setWallNow(*foundation::parseInstant("2031-06-16T10:00+08:00"));
        const std::string order = book({flown});
        const std::string head = headId(order, "1");
        const std::string pairs = head + "," + segment(later) + ",1";
        const json calculated = calc(pairs, "1");
        ASSERT_EQ(calculated["statusCode"], "Y");

        c.close(order, head);
        // In the first case nothing but the clock has changed, so the order's flag must be worked
        // out when it is read and not kept from the booking.
        EXPECT_EQ((*store.find("u1", order))["canChangeFlight"], "false") << "the order no longer offers it";
        const json list =
            replyOf(change.flightList(formOf({{"userId", "u1"}, {"orderHeadId", head}, {"dateOfFlightChangeTo", "2031-06-22"}})));
        EXPECT_EQ(list["statusCode"], "N");
        EXPECT_EQ(list["statusDescription"], c.refusal);
        EXPECT_EQ(calc(pairs, "1")["statusDescription"], c.refusal);
        expectRefused(submit(calculated, pairs, "1"), order, c.refusal);
    }
}

TEST_F(FlightChangeSampleTest, AChangeThatWouldHaveTheOutboundLandAfterTheReturnLeavesIsRefused) {
    // Out on the 1st, back on the 3rd by the day's first flight (it leaves before any outbound
    // flight of a day lands).
    const SampleFlight out = open("PEK", "SHA", "2031-07-01").front(), home = sampleFlights("SHA", "PEK", "2031-07-03").front();
    const std::string order = book({out, home});
    const std::string goHead = headId(order, "1"), backHead = headId(order, "2");
    auto go = [&](const SampleFlight& f) { return goHead + "," + segment(f) + ",1"; };
    auto back = [&](const SampleFlight& f) { return backHead + "," + segment(f) + ",2"; };
    const auto sameDayBack = open("SHA", "PEK", "2031-07-01");
    // Times compare as text, which gives the right order because they are zero-padded HH:MM.
    ASSERT_LT(sameDayBack.front().takeoff, out.arrival) << "leaves before the outbound lands";
    ASSERT_GT(sameDayBack.back().takeoff, out.arrival) << "leaves after it";
    // A change of both legs is judged on the two new flights together. Out on the 5th and back on
    // the 6th passes, although the 5th alone would fall after the return still held on the 3rd;
    // out on the 6th and back on the 5th is refused. Nothing is submitted in the loop, so every
    // row starts from the same tickets.
    const struct {
        const char* name;
        std::string pairs, orderType, lang;
        const char* refusal; // "" calculates
    } cases[] = {
        {"outbound to the return's day", go(open("PEK", "SHA", "2031-07-03").front()), "1", "zh_CN", kBreaksTrip},
        {"in English", go(open("PEK", "SHA", "2031-07-03").back()), "1", "en_US",
         "After the change the outbound flight would land after the return flight leaves; please choose another flight"},
        {"outbound a day later", go(open("PEK", "SHA", "2031-07-02").back()), "1", "zh_CN", ""},
        {"return before the outbound lands", back(sameDayBack.front()), "2", "zh_CN", kBreaksTrip},
        {"return the evening it lands", back(sameDayBack.back()), "2", "zh_CN", ""},
        {"both later, in order", go(open("PEK", "SHA", "2031-07-05").front()) + "|" + back(open("SHA", "PEK", "2031-07-06").front()),
         "0", "zh_CN", ""},
        {"both later, crossed", go(open("PEK", "SHA", "2031-07-06").front()) + "|" + back(open("SHA", "PEK", "2031-07-05").back()),
         "0", "zh_CN", kBreaksTrip},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const json reply = calc(c.pairs, c.orderType, c.lang);
        EXPECT_EQ(reply["statusCode"], *c.refusal ? "N" : "Y") << reply.dump();
        EXPECT_EQ(reply["statusDescription"], c.refusal);
    }

    // An outbound change calculated while the return still left on the 3rd is refused by its
    // submission once a paid change has moved the return to the 2nd's first flight, in the
    // submission's own refusal shape; the order is left as it was.
    const std::string later = go(open("PEK", "SHA", "2031-07-02").back());
    const json calculated = calc(later, "1");
    ASSERT_EQ(calculated["statusCode"], "Y");
    // This move is valid by itself, since the outbound still flies on the 1st. It also uses up
    // only the return ticket's single change, so the outbound's refusal below comes from the
    // trip's order.
    const std::string earlier = back(open("SHA", "PEK", "2031-07-02").front());
    const json moved = calc(earlier, "2");
    ASSERT_EQ(submit(moved, earlier, "2")["payFlag"], "1");
    ASSERT_TRUE(store.applyPaidChange("u1", moved["flightChangeScheme"]["flightBgAppId"]));
    expectRefused(submit(calculated, later, "1"), order, kBreaksTrip);
}

TEST_F(FlightChangeSampleTest, TheSubmissionAsksOnlyAboutWhatTheTicketHolds) {
    const SampleFlight to = open("PEK", "SHA", "2031-07-02").back();
    const struct {
        const char* name;
        json products; // bought after booking
        const char* verdict; // "payFlag" or "resubmitFlag", "1"
        std::vector<std::string> lines;
    } cases[] = {
        {"nothing", json::array(), "payFlag", {}},
        {"a seat", json::array({{{"xprodId", "301"}, {"addInfo", "3022"}}}), "resubmitFlag", {"座位 " + to.no + " (12B) N"}},
        {"a meal", json::array({{{"xprodId", "89"}, {"addInfo", ""}}}), "payFlag", {"餐食已随航班保留 Y"}},
        {"a seat and a meal",
         json::array({{{"xprodId", "301"}, {"addInfo", "3021"}}, {{"xprodId", "88"}, {"addInfo", ""}}}),
         "resubmitFlag",
         {"座位 " + to.no + " (12A) N", "餐食已随航班保留 Y"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string order = book({open("PEK", "SHA", "2031-07-01").front()});
        const std::string head = headId(order, "1");
        if (!c.products.empty()) {
            // It works on the same store as the change host, so what is bought and paid here is on
            // the ticket when the change is submitted.
            SubOrderHost products(store, bundleCipherKeys(), [] { return std::string("http://127.0.0.1/"); });
            // The list of products travels as JSON text inside one form field, hence the dump().
            const json bought = replyOf(products.book(formOf(
                {{"userId", "u1"}, {"bookList", json::array({{{"orderHeadId", head}, {"xprodList", c.products}}}).dump()}})));
            ASSERT_TRUE(products.pay("u1", bought["bookSubProdBatchDto"]["subOrderId"]));
        }
        const std::string pairs = head + "," + segment(to) + ",1";
        const json reply = submit(calc(pairs, "1"), pairs, "1");
        // Only one of the two verdict fields need be present, so value() with a default turns a
        // missing one into a failed comparison. A resubmitFlag of "1" asks the traveller to
        // confirm, unlike the "2" of a refusal.
        EXPECT_EQ(reply.value(c.verdict, ""), "1") << reply.dump();
        std::vector<std::string> lines;
        // One ticket is changed, so the first item holds all its services. In the expected lines a
        // seat is marked N and a meal Y, and it is the seat that brings the question.
        for (const auto& line : reply["flightChangeSchemeDTO"]["flightChangeSchemeItems"][0]["servicesList"])
            lines.push_back(line["description"].get<std::string>() + " " + line["showFlag"].get<std::string>());
        EXPECT_EQ(lines, c.lines);
        // Only a submission that went straight to payment leaves an unpaid change; one that asks
        // first stores none. The verdict is made a std::string because comparing two char pointers
        // would compare addresses.
        EXPECT_EQ((*store.find("u1", order))["existNotPayFlightChange"], std::string(c.verdict) == "payFlag" ? "true" : "false");
    }
}

} // namespace
} // namespace hostsim
