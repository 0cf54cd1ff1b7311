// Seeded random walks of the order requests against the sample world: products booked (seats
// among them), paid and cancelled; refunds quoted and asked; flight changes asked, paid and
// cancelled; an order paid or cancelled. Each request is sent once, twice, or twice at once.
// After every step the money is checked against what the tickets hold. A failure names its
// seed; LANYU_MONEY_SEED=N replays that one.
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "hostsim/protocol/FlightChangeRoutes.h"
#include "hostsim/protocol/HostCipher.h"
#include "hostsim/protocol/OrderRoutes.h"
#include "hostsim/protocol/PaymentRoutes.h"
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

constexpr const char* kUser = "u1";

long long centsOf(const json& dict, const char* key) { return moneyCents(dict.value(key, json("0"))); }

// The sample world of one traveller: a paid round trip of two passengers and an unpaid one-way
// order, with the hosts that sell, pay, refund and change them.
class World {
public:
    World() {
        const BookedLeg out{"LY1301", "2031-07-01", "北京", "上海", "PEK", "SHA", "PEK", "SHA", "08:00", "10:15", "Y", 1000, "1"};
        const BookedLeg back{"LY1306", "2031-07-05", "上海", "北京", "SHA", "PEK", "SHA", "PEK", "18:30", "20:45", "Y", 1000, "1"};
        const std::vector<BookedPassenger> two = {{"张晓岚", "110101198805201234", 1, 1}, {"李明", "E12345678", 2, 2}};
        orders.push_back(store.addBooked(kUser, {out, back}, two, "张晓岚", "13800138000"));
        store.markPaid(kUser, orders.back());
        orders.push_back(store.addBooked(kUser, {out}, {two[0]}, "张晓岚", "13800138000"));
        payThrough(payment, products);
    }

    json order(const std::string& no) const { return store.find(kUser, no).value_or(json::object()); }
    // The order whose ticket has this id.
    std::string orderOf(const std::string& head) const {
        for (const auto& no : orders)
            if (sampleTicketOf(order(no), head)) return no;
        return {};
    }
    // The unpaid sub-orders of an order as the sub-order list serves them.
    json unpaidSubOrders(const std::string& no) {
        return replyOf(products->list(formOf({{"userId", kUser}, {"flightsOrderNo", cipher.encryptField(no)}})))
            .value("getSubOrderResult2", json::object())
            .value("beanOfGetSubOrders", json::array());
    }

    OrderStore store;
    std::vector<std::string> orders;
    const HostCipher cipher{bundleCipherKeys()};
    OrderHost orderHost{store, bundleCipherKeys(), sampleKeyPair()};
    std::shared_ptr<SubOrderHost> products =
        std::make_shared<SubOrderHost>(store, bundleCipherKeys(), [] { return std::string("http://127.0.0.1/"); });
    PaymentHost payment{store, [] { return std::string("https://127.0.0.1/"); }};
    FlightChangeHost change{store};
};

class MoneyWalk : public ::testing::Test {
protected:
    void SetUp() override { clock.setWallNow(*foundation::parseInstant("2031-06-16T10:00+08:00")); }

    // The request sent as the step drew it: once, twice, or twice at once; the replies.
    std::vector<Reply> send(const std::function<Reply()>& request) {
        std::vector<Reply> replies(mode == 0 ? 1 : 2);
        if (mode == 2) {
            std::thread other([&] { replies[1] = request(); });
            replies[0] = request();
            other.join();
        } else {
            for (auto& r : replies) r = request();
        }
        return replies;
    }
    std::size_t pick(std::size_t n) { return n == 0 ? 0 : rng() % n; }
    template <typename T>
    const T& pickOf(const std::vector<T>& from) {
        return from[pick(from.size())];
    }
    std::vector<std::string> tickets(const std::string& no) {
        std::vector<std::string> heads;
        for (const auto& t : world->order(no).value("tickets", json::array())) heads.push_back(t.value("orderHeadId", ""));
        return heads;
    }
    // A ticket of either order.
    std::string anyTicket() { return pickOf(tickets(pickOf(world->orders))); }

    void bookProducts();
    void payOne(const std::string& sig, const char* flag, long long expected, bool payable);
    void paySubOrder();
    void cancelSubOrder();
    void refund();
    void askChange();
    void payChange();
    void cancelChange();
    void payOrCancelOrder();
    void checkMoney();

    void walk(unsigned seed, int steps);

    foundation::ScopedManualClock clock;
    std::unique_ptr<World> world;
    std::mt19937 rng;
    int mode = 0;
    std::vector<std::string> subOrders, changes;
    std::string log;
};

void MoneyWalk::bookProducts() {
    // One or two items, a ticket possibly named in both, each a few products: seats, the same
    // one possibly twice, a meal, baggage, an insurance.
    static const std::vector<json> catalogue = {
        {{"xprodId", "301"}, {"addInfo", "3021"}}, {{"xprodId", "301"}, {"addInfo", "3022"}},
        {{"xprodId", "88"}, {"addInfo", ""}},      {{"xprodId", "601"}, {"addInfo", "5"}}};
    json items = json::array();
    const std::string no = pickOf(world->orders);
    const std::size_t count = 1 + pick(2);
    for (std::size_t i = 0; i < count; ++i) {
        json xprods = json::array();
        for (std::size_t n = 1 + pick(2); n > 0; --n) xprods.push_back(pickOf(catalogue));
        json item = {{"orderHeadId", pickOf(tickets(no))}, {"xprodList", xprods}};
        if (pick(4) == 0) item["insurList"] = json::array({{{"insurProdId", "INS01"}}});
        items.push_back(item);
    }
    log += " book " + items.dump();
    for (const auto& reply : send([&] { return world->products->book(formOf({{"userId", kUser}, {"bookList", items.dump()}})); })) {
        const json r = replyOf(reply);
        if (r.value("statusCode", "") == "Y") subOrders.push_back(r["bookSubProdBatchDto"]["subOrderId"]);
    }
}

void MoneyWalk::payOne(const std::string& sig, const char* flag, long long expected, bool payable) {
    // The air order the payment is for: itself, the owner of the products, or the order changed.
    std::string no = sig;
    if (const auto owner = world->products->ownerOf(kUser, sig)) no = owner->orderNo;
    for (const auto& o : world->orders)
        if (world->order(o).value("_changeAppId", "") == sig) no = o;
    const long long before = centsOf(world->order(no), "orderMoney");
    const json gateways =
        replyOf(world->payment.gateways(formOf({{"userId", kUser}, {"orderSig", sig}, {"orderSigFlag", flag}, {"lang", "zh_CN"}})));
    const bool offered = gateways.value("statusCode", "") == "Y";
    log += std::string(" pay ") + sig + (offered ? " (offered)" : " (refused: " + gateways.value("statusDescription", "") + ")");
    const auto pages = send([&] { return world->payment.samplePaid(formOf({{"userId", kUser}, {"orderSig", sig}})); });
    const long long after = centsOf(world->order(no), "orderMoney");
    // Paid once, whatever the number of requests; nothing for what may no longer be paid.
    if (payable) {
        EXPECT_TRUE(after == before || after == before + expected) << "charged " << after - before << " for " << expected;
    } else {
        EXPECT_EQ(after, before) << "a payment no longer open was charged";
    }
    // The gateways and the payment agree: what the list offers is paid, what it refuses is
    // refused with the same reason.
    const std::string& first = pages[0].body;
    if (offered) {
        EXPECT_NE(first.find("支付成功"), std::string::npos) << "offered, then refused: " << first;
    } else if (gateways.value("statusDescription", "") != "订单已支付，请勿重复支付") {
        EXPECT_NE(first.find(gateways.value("statusDescription", "")), std::string::npos)
            << "refused with " << gateways.value("statusDescription", "") << ", then: " << first;
    }
}

void MoneyWalk::paySubOrder() {
    if (subOrders.empty()) return;
    const std::string sig = pickOf(subOrders);
    const auto owner = world->products->ownerOf(kUser, sig);
    long long amount = 0;
    bool listed = false;
    if (owner)
        for (const auto& s : world->unpaidSubOrders(owner->orderNo))
            if (s.value("otherOrderNo", "") == sig) listed = true, amount = centsOf(s, "factMoney");
    payOne(sig, "1", amount, listed);
}

void MoneyWalk::cancelSubOrder() {
    const std::string no = pickOf(world->orders);
    const json listed = world->unpaidSubOrders(no);
    if (listed.empty()) return;
    std::string heads;
    const json chosen = listed[pick(listed.size())];
    for (const auto& [group, lines] : chosen["maps"].items())
        for (const auto& line : lines) heads += line.value("otherOrderHeadId", "") + ",";
    log += " cancel-products " + heads;
    send([&] { return world->products->cancel(formOf({{"userId", kUser}, {"otherOrderHeadIds", heads}})); });
}

void MoneyWalk::refund() {
    const std::string no = pickOf(world->orders);
    std::string ids = "/";
    for (std::size_t n = 1 + pick(3); n > 0; --n) ids += pickOf(tickets(no)) + "/";
    log += " refund " + ids;
    const json quote = replyOf(world->orderHost.refundFee(formOf(
        {{"userId", kUser}, {"orderNo", world->cipher.encryptField(no)}, {"orderheadId", world->cipher.encryptField(ids)}})));
    std::set<std::string> refundedBefore;
    const json before = world->order(no);
    for (const auto& t : before["tickets"])
        if (sampleTicketState(t) == SampleTicketState::Refunded) refundedBefore.insert(t.value("orderHeadId", ""));
    int yes = 0;
    for (const auto& r : send([&] { return world->orderHost.refund(formOf({{"userId", kUser}, {"orderNo", no}, {"orderheadId", ids}})); }))
        yes += replyOf(r).value("statusCode", "") == "Y";
    // Refunded once, and for what the quote said: the tickets newly being refunded cost what the
    // quote counts.
    EXPECT_LE(yes, 1) << "refunded twice";
    EXPECT_EQ(yes == 1, quote.value("statusCode", "") == "Y") << quote.dump();
    long long moved = 0;
    const json after = world->order(no);
    for (const auto& t : after["tickets"])
        if (sampleTicketState(t) == SampleTicketState::Refunded && !refundedBefore.count(t.value("orderHeadId", "")))
            moved += centsOf(t, "ticketMoney");
    if (yes == 1) {
        EXPECT_EQ(centsOf(quote.value("calcRetTktFeeDto", json::object()), "allRetMoney"), moved) << quote.dump();
    }
}

void MoneyWalk::askChange() {
    const std::string head = anyTicket();
    const json o = world->order(world->orderOf(head));
    const json* t = sampleTicketOf(o, head);
    if (!t) return;
    const json ticket = *t;
    const std::string date = sampleAddDays(ticket.value("oriDate", ""), 1 + static_cast<int>(pick(2)));
    std::vector<SampleFlight> flights;
    for (const auto& f : sampleFlights(ticket.value("originCityCode", ""), ticket.value("destCityCode", ""), date))
        if (f.cheapest()) flights.push_back(f);
    if (flights.empty()) return;
    const std::string leg = ticket.value("ticketOrderType", "1");
    const std::string pairs = head + "," + pickOf(flights).no + "-" + date + "," + leg;
    log += " change " + pairs;
    const json calc = replyOf(world->change.calc(formOf({{"userId", kUser}, {"flightBgPairList", pairs}, {"orderType", leg}})));
    if (calc.value("statusCode", "") != "Y") return;
    const std::string appId = calc["flightChangeScheme"]["flightBgAppId"];
    auto submit = [&] {
        return world->change.submit(formOf({{"userId", kUser}, {"flightBgAppId", appId}, {"flightBgPairList", pairs}, {"orderType", leg}}));
    };
    const json first = replyOf(submit());
    if (first.value("resubmitFlag", "") == "1") {
        // A seat held on the old flight: settled, chosen anew or left to chance.
        for (const auto& item : first["flightChangeSchemeDTO"]["flightChangeSchemeItems"])
            for (const char* key : {"firstFlightBgAppHeadId", "secondFlightBgAppHeadId"})
                if (!item.value(key, "").empty())
                    world->change.reselectSeat(formOf({{"userId", kUser}, {"schemeId", item.value(key, "")}, {"seatId", pick(2) ? "15C" : ""}}));
    }
    send(submit);
    changes.push_back(appId);
}

void MoneyWalk::payChange() {
    if (changes.empty()) return;
    const std::string sig = pickOf(changes);
    long long fee = 0;
    bool open = false;
    for (const auto& no : world->orders) {
        const json o = world->order(no);
        if (o.value("_changeAppId", "") != sig || sampleChangeUnpayable(o)) continue;
        open = true;
        for (const auto& c : o["_pendingChange"]) fee += static_cast<long long>(c.value("fee", 0.0) * 100);
    }
    payOne(sig, "2", fee, open);
}

void MoneyWalk::cancelChange() {
    if (changes.empty()) return;
    const std::string sig = pickOf(changes);
    log += " cancel-change " + sig;
    send([&] { return world->orderHost.cancelChange(formOf({{"userId", kUser}, {"flightBgAppId", sig}})); });
}

void MoneyWalk::payOrCancelOrder() {
    const std::string no = pickOf(world->orders);
    if (pick(2)) {
        payOne(no, "0", 0, world->order(no).value("needPay", "") == "true");
        return;
    }
    log += " cancel-order " + no;
    send([&] { return world->orderHost.cancel(formOf({{"userId", kUser}, {"orderNo", no}})); });
}

void MoneyWalk::checkMoney() {
    for (const auto& no : world->orders) {
        const json o = world->order(no);
        long long orderCents = 0;
        for (const auto& t : o["tickets"]) {
            const std::string head = t.value("orderHeadId", "");
            // Charged exactly for what it holds: its fare and taxes and each line it lists.
            long long held = centsOf(t, "tktPrice") + centsOf(t, "portPay") + centsOf(t, "fuelPrice") + centsOf(t, "otherFy");
            std::vector<std::string> seats;
            for (const auto& line : t.value("xprodBeanOfGetSubProdBooked3s", json::array())) {
                held += centsOf(line, "bookPrice");
                if (line.value("subProdTypeId", "") == "3") seats.push_back(line.value("seatName", ""));
                EXPECT_EQ(line.value("flightsNo", ""), t.value("flightNo", "")) << "ticket " << head << " flies another flight: " << line.dump();
            }
            EXPECT_EQ(centsOf(t, "ticketMoney"), held) << "ticket " << head;
            EXPECT_LE(seats.size(), 1u) << "ticket " << head << " charged for seats it does not hold";
            if (seats.size() == 1) {
                EXPECT_EQ(t.value("seatNo", ""), seats[0]) << "ticket " << head;
            }
            orderCents += centsOf(t, "ticketMoney");
        }
        EXPECT_EQ(centsOf(o, "orderMoney"), orderCents) << no;
        // What waits for its payment is for a ticket that still takes it, on the flight it flies.
        for (const auto& s : world->unpaidSubOrders(no))
            for (const auto& [group, lines] : s["maps"].items())
                for (const auto& line : lines) {
                    const std::string head = group.substr(group.find('-') + 1);
                    const json* t = sampleTicketOf(o, head);
                    ASSERT_TRUE(t) << group;
                    EXPECT_EQ(sampleTicketState(*t), SampleTicketState::Open) << "unpaid for a closed ticket: " << line.dump();
                    EXPECT_EQ(line.value("flightsNo", ""), t->value("flightNo", "")) << "unpaid for a flight left: " << line.dump();
                    EXPECT_EQ(line.value("oriTime", ""), t->value("oriDate", "")) << "unpaid for a day left: " << line.dump();
                }
    }
}

void MoneyWalk::walk(unsigned seed, int steps) {
    world = std::make_unique<World>();
    rng.seed(seed);
    subOrders.clear();
    changes.clear();
    log.clear();
    const std::vector<std::pair<int, void (MoneyWalk::*)()>> actions = {
        {6, &MoneyWalk::bookProducts}, {4, &MoneyWalk::paySubOrder}, {1, &MoneyWalk::cancelSubOrder},
        {3, &MoneyWalk::refund},       {3, &MoneyWalk::askChange},   {3, &MoneyWalk::payChange},
        {1, &MoneyWalk::cancelChange}, {2, &MoneyWalk::payOrCancelOrder}};
    int total = 0;
    for (const auto& a : actions) total += a.first;
    for (int step = 0; step < steps; ++step) {
        mode = static_cast<int>(pick(3));
        int at = static_cast<int>(pick(static_cast<std::size_t>(total)));
        auto action = actions.front().second;
        for (const auto& a : actions)
            if ((at -= a.first) < 0) {
                action = a.second;
                break;
            }
        log += "\n" + std::to_string(step) + (mode == 0 ? " once:" : mode == 1 ? " twice:" : " at once:");
        (this->*action)();
        checkMoney();
        if (HasFailure()) {
            ADD_FAILURE() << "seed " << seed << " (replay with LANYU_MONEY_SEED=" << seed << "), steps:" << log;
            return;
        }
    }
}

TEST_F(MoneyWalk, EveryTicketIsChargedForWhatItHoldsWhateverTheRequestsAndTheirOrder) {
    std::vector<unsigned> seeds;
    if (const char* given = std::getenv("LANYU_MONEY_SEED")) seeds.push_back(static_cast<unsigned>(std::strtoul(given, nullptr, 10)));
    else
        for (unsigned s = 1; s <= 8; ++s) seeds.push_back(s);
    for (unsigned seed : seeds) {
        walk(seed, 40);
        if (HasFailure()) return;
    }
}

} // namespace
} // namespace hostsim
