/*
 * Keeps the sample airline orders as JSON documents and moves them through booking, payment,
 * flight change and lapse. makeOrder builds an order from legs and passengers; OrderStore holds
 * the orders behind one mutex. Before find, list, update or transact touch them, lapseDue lets the
 * time passed take effect, and after update or transact closeDeparted brings the offer flags in
 * line with the tickets. The free functions judge tickets, pending changes, seats and documents on
 * the orders passed to them, so a step inside transact can check and write under one lock.
 */
#include "hostsim/sample/SampleOrders.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <map>

#include "hostsim/sample/BookingSample.h"
#include "hostsim/sample/SampleLocale.h"
#include "hostsim/sample/SampleTimetable.h"

namespace hostsim {

namespace {
using nlohmann::json;

// Flags are stored as the texts "true" and "false" and read back with a text default; a real JSON
// boolean there would make nlohmann's value() throw.
std::string tf(bool v) { return v ? "true" : "false"; }

// Names of what a ticket carries besides its fare, as the host writes them.
constexpr const char* kAccidentInsurance = "航空意外险";
constexpr const char* kTravelInsurance = "境外旅行险";
constexpr const char* kBaggageService = "行李服务";
constexpr const char* kChangeFee = "航班变更手续费";

// A moment some days before now, on the airline's clock: orders are never booked in the future.
std::chrono::sys_seconds bookedAt(int daysAgo, int secondsIntoDay = -1) {
    auto at = sampleAirlineNow() - std::chrono::days(daysAgo);
    // A fixed time of day is applied to earlier days alone, since today it might still lie ahead.
    // 33160 seconds, for example, is 09:12:40.
    if (secondsIntoDay >= 0 && daysAgo > 0)
        at = std::chrono::floor<std::chrono::days>(at) + std::chrono::seconds(secondsIntoDay);
    return at;
}

// An unpaid order may be paid for half an hour from its booking.
void setPayDeadline(json& order, std::chrono::sys_seconds bookedAt) {
    // Stored as seconds since the epoch on the clock samplePayClock reads, so lapseDue compares
    // two plain numbers.
    order["_payDeadline"] = (bookedAt + std::chrono::seconds(OrderStore::kPaySeconds)).time_since_epoch().count();
}

// Joins the order number's last four characters, the leg and the passenger, both counted from 0:
// order A60000007, second leg, first passenger gives "880-000710". The order number needs at least
// four characters, or substr throws.
std::string ticketNumber(const std::string& orderNo, std::size_t leg, std::size_t passenger) {
    return "880-" + orderNo.substr(orderNo.size() - 4) + std::to_string(leg) + std::to_string(passenger);
}

// Gives the simplified Chinese name, which is also the key hostText translates by; a text without
// three numbers gives an empty string.
const char* weekdayOf(const std::string& date) {
    static const char* names[] = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
    int y = 0, m = 0, d = 0;
    if (std::sscanf(date.c_str(), "%d-%d-%d", &y, &m, &d) != 3) return "";
    // Sakamoto's rule.
    static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count with the year before, which puts the leap day at the year's end.
    // For 2024-01-01, y becomes 2023 and the sum 2023 + 505 - 20 + 5 + 0 + 1 = 2514, which leaves
    // 1 after division by 7: "周一".
    if (m < 3) y -= 1;
    return names[(y + y / 4 - y / 100 + y / 400 + t[(m - 1) % 12] + d) % 7];
}

// The state an order is in, as the flags and texts the host gives it.
struct OrderState {
    std::string status;       // "未付款", "已出票", ...
    std::string ticketStatus; // of every ticket
    // The list that shows the order: 0 for unfinished, 1 for finished; OrderStore::list filters on
    // it.
    int tab = 0;
    // Also keeps the ticket numbers blank until markPaid gives them out.
    bool needPay = false;
    bool canCancel = false;
    // The order's own flag; ticketsRefundable sets the one on the tickets, and closeDeparted takes
    // this one away once no ticket has it.
    bool canRefund = false;
    // Goes on the order and on its tickets alike, unlike canRefund.
    bool canChange = false;
    bool canBuyXprod = false;
    // Shown as a fixed 30 yuan until closeDeparted recounts the sum from "_unpaidXprod".
    bool unpaidXprod = false;
    std::string changeAppId; // an unpaid flight change
    bool ticketsRefundable = false;
};

// Ids of tickets across every order of the process, so a refund never names two.
int nextOrderHeadId() {
    // Has a lock of its own because orders are built both under the store's mutex, in addBooked,
    // and outside it, in addSampleOrders.
    static std::mutex m;
    static int next = 101;
    std::lock_guard lock(m);
    return next++;
}

// The prefix is "first" or "second", giving keys such as "firstFlightNo". applyPaidChange rewrites
// some of these keys by the same names, so the two must stay in step.
json legFields(const std::string& prefix, const BookedLeg& leg) {
    return {{prefix + "FlightNo", leg.flightNo},
            {prefix + "FlightDateDisplay", leg.date},
            {prefix + "FlightWeekDisplay", weekdayOf(leg.date)},
            {prefix + "TakeOffTime", leg.takeOff},
            {prefix + "DestTime", leg.arrive},
            {prefix + "OriInfo", leg.fromCity + leg.fromAirportCode},
            {prefix + "DestInfo", leg.toCity + leg.toAirportCode},
            {prefix + "FlightLabel", prefix == "first" ? "去程" : "返程"}};
}

// Makes one ticket for each passenger on each leg, leg by leg, and sums them into the order.
// markPaid counts passengers in that ticket order when it numbers them. There must be at least one
// leg, as legs.front() is read for the heading.
json makeOrder(const std::string& orderNo, const std::string& orderDate, const std::vector<BookedLeg>& legs,
               const std::vector<BookedPassenger>& passengers, const std::string& contactName,
               const std::string& contactTel, const OrderState& s, const SampleMoney& currency = sampleMoney("")) {
    // Converts to whole units first and then counts in cents: 1130 yuan in USD is 158, kept as
    // 15800. Each part is rounded before it is added, so the tickets' amounts sum exactly to the
    // order's.
    auto inCents = [&](double yuan) { return static_cast<long long>(sampleConvert(yuan, currency)) * 100; };
    auto display = [&](long long cents) { return currency.symbol + moneyText(cents); };
    long long totalCents = 0;
    json tickets = json::array();
    for (std::size_t l = 0; l < legs.size(); ++l) {
        const auto& leg = legs[l];
        for (std::size_t n = 0; n < passengers.size(); ++n) {
            const auto& p = passengers[n];
            const SampleFare f = bookingSampleFare(leg.price, leg.routeAreaFlag, p.type);
            const long long fare = inCents(f.price), portCents = inCents(f.port), fuelCents = inCents(f.fuel);
            // Insurance and extras are read from two slots, outbound and return; a third leg or
            // later would read the second slot again.
            const std::size_t slot = l < 2 ? l : 1;
            const long long insCents = inCents(p.insurance[slot]), xprodCents = inCents(p.extras[slot]);
            const long long money = fare + portCents + fuelCents + insCents + xprodCents;
            totalCents += money;
            // What the passenger bought with the ticket, each an amount of its own on the order.
            json xprods = json::array();
            // An amount of zero adds no line, so the list holds just what was bought.
            auto bought = [&](const char* type, const char* name, long long amount) {
                if (amount > 0)
                    xprods.push_back({{"subProdTypeId", type}, {"subProdName", name}, {"bookPrice", moneyText(amount)},
                                      {"bookPriceDisplay", display(amount)}, {"moneyClassId", currency.id},
                                      {"flightsNo", leg.flightNo}});
            };
            bought("1", leg.routeAreaFlag == "1" ? kAccidentInsurance : kTravelInsurance, insCents);
            bought("6", kBaggageService, xprodCents);
            // The family name is the first three bytes, one Chinese character in UTF-8: "张晓岚"
            // splits into "张" and "晓岚". The ticket id is drawn here and is what changes, seats and
            // unpaid products later refer to.
            tickets.push_back({
                {"orderHeadId", std::to_string(nextOrderHeadId())},
                {"orderNo", orderNo},
                {"displayFamilyName", p.name},
                {"familyName", p.name.substr(0, 3)},
                {"personalName", p.name.size() > 3 ? p.name.substr(3) : ""},
                {"cardNo", p.cardNo},
                {"cardTypeId", std::to_string(p.cardTypeId)},
                {"cardTypeName", p.cardTypeId == 1 ? "身份证" : "护照"},
                {"ticketOrderType", l == 0 ? "1" : "2"},
                {"flightNo", leg.flightNo},
                {"oriDate", leg.date},
                {"oriTime", leg.takeOff},
                {"destTime", leg.arrive},
                {"originCity", leg.fromCity},
                {"destCity", leg.toCity},
                {"originCityCode", leg.fromCityCode},
                {"destCityCode", leg.toCityCode},
                {"originAirportCode", leg.fromAirportCode},
                {"destAirportCode", leg.toAirportCode},
                {"seatName", leg.cabinName},
                {"cabinDisplay", "经济舱"},
                {"seatNo", ""},
                {"tktNo", s.needPay ? std::string() : ticketNumber(orderNo, l, n)},
                {"tktPrice", moneyText(fare)},
                {"tktPriceDisplay", display(fare)},
                {"portPay", moneyText(portCents)},
                {"portPayDisplay", display(portCents)},
                {"fuelPrice", moneyText(fuelCents)},
                {"fuelPriceDisplay", display(fuelCents)},
                {"otherFy", "0"},
                {"otherFyDisplay", display(0)},
                {"insFee", moneyText(insCents)},
                {"insFeeDisplay", display(insCents)},
                {"xprodFee", moneyText(xprodCents)},
                {"xprodFeeDisplay", display(xprodCents)},
                {"payGateFy", "0"},
                {"ticketMoney", moneyText(money)},
                {"ticketMoneyDisplay", display(money)},
                {"ticketStatusDescript", s.ticketStatus},
                {"ticketCanRefund", tf(s.ticketsRefundable)},
                {"canChangeFlight", tf(s.canChange)},
                {"welcomeWord", "欢迎乘坐岚羽航空"},
                {"moneyClassId", currency.id},
                {"moneyClassCode", currency.code},
                {"xprodBeanOfGetSubProdBooked3s", xprods},
            });
        }
    }
    const auto& first = legs.front();
    // Keys with a leading underscore are the store's bookkeeping, such as "_tab" for the list and
    // "_payDeadline" for the lapse; chargeTicket gives such keys no display text.
    json order = {
        {"orderNo", orderNo},
        {"orderDate", orderDate},
        {"orderStatusDescript", s.status},
        {"originDestCity", first.fromCity + (legs.size() > 1 ? "⇌" : "→") + first.toCity},
        {"orderType", legs.size() > 1 ? "2" : "1"},
        {"orderMoney", moneyText(totalCents)},
        {"orderMoneyDisplay", display(totalCents)},
        {"linkmanName", contactName},
        {"workTel", contactTel},
        {"firstOriginAirportCode", first.fromAirportCode},
        {"needPay", tf(s.needPay)},
        {"payFlag", s.needPay ? "0" : "1"},
        {"canCanCel", tf(s.canCancel)},
        {"canRefund", tf(s.canRefund)},
        {"canChangeFlight", tf(s.canChange)},
        {"existNotPayFlightChange", tf(!s.changeAppId.empty())},
        {"existNotPayXprod", tf(s.unpaidXprod)},
        {"orderCanBuyXprod", tf(s.canBuyXprod)},
        {"xprodNoPayMoneyDisplay", s.unpaidXprod ? sampleSigned(30, currency) : ""},
        {"companyName", "岚羽航空"},
        {"moneyClassId", currency.id},
        {"convertMoneyClassId", currency.id},
        {"moneyClassCode", currency.code},
        {"remainTimeSec", "0"},
        {"serviceNotice", ""},
        {"tickets", std::move(tickets)},
        {"_tab", s.tab},
    };
    order.update(legFields("first", first));
    // The heading has room for two legs; later ones appear in the tickets alone.
    if (legs.size() > 1) order.update(legFields("second", legs[1]));
    if (!s.changeAppId.empty()) order["_changeAppId"] = s.changeAppId;
    return order;
}

// What a ticket holds on its old flight moves with it to the new one. A seat the change's
// conflict re-chose ("seat" of the change) becomes that seat; one left to chance ("seat" empty)
// stays bought and paid, its seat allotted at random ("chance" names it so), so the money paid
// for it stays on the order and a refund returns it.
void moveHoldings(json& ticket, const json& change) {
    // The old flight and day are read from the ticket itself, so this has to run before the caller
    // writes the new ones over them.
    const std::string oldFlight = ticket.value("flightNo", ""), newFlight = change.value("flightNo", "");
    // A missing "seat" and an empty one differ: missing leaves the seat as it is, empty hands it
    // to chance.
    const bool reseated = change.contains("seat");
    const std::string seat = change.value("seat", "");
    const std::string named = seat.empty() ? change.value("chance", "随机调配") : seat;
    const std::string oldDate = ticket.value("oriDate", ""), newDate = change.value("date", "");
    // A line without a day of its own counts as being on the ticket's old day, and so moves along.
    for (json& line : ticket["xprodBeanOfGetSubProdBooked3s"]) {
        // A line for the flight left goes to the new one, its day too (the same flight number
        // on another day is another flight).
        if (line.value("flightsNo", "") == oldFlight && line.value("oriTime", oldDate) == oldDate) {
            line["flightsNo"] = newFlight;
            if (line.contains("oriTime")) line["oriTime"] = newDate;
        }
        if (reseated && line.value("subProdTypeId", "") == "3") {
            // "座位 12A" names the seat last.
            const std::string was = line.value("seatName", "");
            std::string name = line.value("subProdName", "");
            // Swaps the seat at the end of the name and leaves a name that does not end with it
            // alone: "座位 12A" becomes "座位 14C", or "座位 随机调配" when the seat is left to chance.
            if (!was.empty() && name.size() >= was.size() && name.compare(name.size() - was.size(), was.size(), was) == 0)
                name.replace(name.size() - was.size(), was.size(), named);
            line["subProdName"] = name;
            line["seatName"] = seat;
        }
    }
    // For a seat left to chance this empties the ticket's seat, so sampleSeatsHeld no longer
    // counts one for it.
    if (reseated) ticket["seatNo"] = seat;
}

// One fixed route and fare of 1130 yuan; `back` turns the direction and the times round. A
// negative daysAhead places the flight in the past.
BookedLeg sampleLeg(const std::string& flightNo, int daysAhead, bool back = false) {
    const std::string date = sampleAddDays(sampleToday(), daysAhead);
    if (back) return {flightNo, date, "上海", "北京", "SHA", "PEK", "SHA", "PEK", "18:30", "20:45", "Y", 1130};
    return {flightNo, date, "北京", "上海", "PEK", "SHA", "PEK", "SHA", "08:00", "10:15", "Y", 1130};
}
} // namespace

// Seconds since the epoch on the airline's clock, the unit and clock in which "_payDeadline" is
// written.
long long samplePayClock() { return sampleAirlineNow().time_since_epoch().count(); }

// Writes cents only when there are some: 113000 gives "1130", 113050 gives "1130.50". The sign is
// taken off first, so that -5 gives "-0.05".
std::string moneyText(long long cents) {
    const bool negative = cents < 0;
    if (negative) cents = -cents;
    std::string text = std::to_string(cents / 100);
    if (cents % 100 != 0) {
        char buf[8];
        std::snprintf(buf, sizeof buf, ".%02lld", cents % 100);
        text += buf;
    }
    return negative ? "-" + text : text;
}

// Reads back what moneyText writes, and plain numbers too. Rounding is needed because 19.99 * 100
// falls just under 1999 in a double. Text that is no number, and other JSON types, count as 0.
long long moneyCents(const json& text) {
    if (text.is_number()) return std::llround(text.get<double>() * 100);
    return text.is_string() ? std::llround(std::strtod(text.get<std::string>().c_str(), nullptr) * 100) : 0LL;
}

// Adds the amount to the named part, to the ticket's total and to the order's total together,
// which keeps the totals equal to the sum of their parts. The cents are in the order's currency
// already. Adding 5000 to a "ticketMoney" of "1130" gives "1180", with "￥1180" for display on a
// yuan order.
void chargeTicket(json& order, json& ticket, const char* part, long long cents) {
    const std::string symbol = sampleMoney(order.value("moneyClassId", "0")).symbol;
    auto add = [&](json& dict, const std::string& key) {
        // A part the ticket does not have yet starts from "0", as "_changeFee" does on a first
        // change.
        const long long sum = moneyCents(dict.value(key, json("0"))) + cents;
        dict[key] = moneyText(sum);
        if (key[0] != '_') dict[key + "Display"] = symbol + moneyText(sum);
    };
    add(ticket, part);
    add(ticket, "ticketMoney");
    add(order, "orderMoney");
}

// Replaces the user's order of the same number, so filing the samples twice leaves no doubles. The
// new one goes to the end, which puts it first in list.
void OrderStore::add(const std::string& userId, json order) {
    std::lock_guard lock(mutex_);
    // A missing number is null here, and null equals null: an order without a number replaces the
    // user's earlier one without a number.
    const json no = order.value("orderNo", json());
    orders_.erase(std::remove_if(orders_.begin(), orders_.end(),
                                 [&](const StoredOrder& e) { return e.userId == userId && e.order.value("orderNo", json()) == no; }),
                  orders_.end());
    orders_.push_back({userId, std::move(order)});
}

// Books without a further check: the empty function means no refusal. Without legs the number
// returned is empty.
std::string OrderStore::addBooked(const std::string& userId, const std::vector<BookedLeg>& legs,
                                  const std::vector<BookedPassenger>& passengers, const std::string& contactName,
                                  const std::string& contactTel, const std::string& moneyClassId) {
    return addBooked(userId, legs, passengers, contactName, contactTel, moneyClassId, {}).orderNo;
}

// Files an unpaid order and gives its number, or the reason `refuse` gave. Without legs both are
// empty and nothing is stored.
OrderStore::Booked OrderStore::addBooked(const std::string& userId, const std::vector<BookedLeg>& legs,
                                         const std::vector<BookedPassenger>& passengers, const std::string& contactName,
                                         const std::string& contactTel, const std::string& moneyClassId,
                                         const std::function<std::string(const std::vector<StoredOrder>&)>& refuse) {
    if (legs.empty()) return {};
    std::lock_guard lock(mutex_);
    // Run before the check, so `refuse` does not see an order whose time to pay has run out as
    // still awaiting payment.
    lapseDue();
    // Checked and filed in one step: of two bookings at once, the second sees the first.
    if (refuse)
        if (std::string why = refuse(orders_); !why.empty()) return {{}, std::move(why)};
    // The number is drawn after the check, so a refused booking uses none up. The seventh in 2025
    // would read "B20250007"; past 9999 it simply grows a digit.
    char buf[32];
    std::snprintf(buf, sizeof buf, "B%s%04d", sampleToday().substr(0, 4).c_str(), nextNumber_++);
    const std::string orderNo = buf;
    OrderState s;
    s.status = "未付款";
    s.ticketStatus = "未出票";
    s.needPay = true;
    s.canCancel = true;
    // One moment serves for both the order date and the deadline, so the time to pay runs from the
    // date shown.
    const auto at = bookedAt(0);
    json order = makeOrder(orderNo, sampleClockText(at), legs, passengers, contactName, contactTel, s, sampleMoney(moneyClassId));
    setPayDeadline(order, at);
    orders_.push_back({userId, std::move(order)});
    return {orderNo, {}};
}

// Turns an unpaid order into a ticketed one and tells whether it did. update lets due orders lapse
// first, so one past its deadline is already cancelled and gives false, as do an unknown order and
// one paid before.
bool OrderStore::markPaid(const std::string& userId, const std::string& orderNo) {
    bool paid = false;
    update(userId, orderNo, [&](json& o) {
        // Makes a repeated payment notice harmless: the second finds "false" and changes nothing.
        if (o.value("needPay", "") != "true") return;
        paid = true;
        o["needPay"] = "false";
        o["payFlag"] = "1";
        o["orderStatusDescript"] = "已出票";
        o["remainTimeSec"] = "0";
        o["canCanCel"] = "false";
        o["canRefund"] = "true";
        o["canChangeFlight"] = "true";
        o["orderCanBuyXprod"] = "true";
        o.erase("_payDeadline");
        o["_tab"] = 1;
        std::map<std::string, std::size_t> seen; // passengers by leg, for the ticket numbers
        for (auto& t : o["tickets"]) {
            // Turns the stored type, "1" or "2", back into the leg index from 0 that ticketNumber
            // expects.
            const std::size_t leg = t.value("ticketOrderType", "1") == "2" ? 1 : 0;
            t["ticketStatusDescript"] = "已出票";
            t["ticketCanRefund"] = "true";
            t["canChangeFlight"] = "true";
            // The count runs separately for each leg: two passengers on a return trip get the
            // endings 00, 01, 10 and 11.
            t["tktNo"] = ticketNumber(orderNo, leg, seen[t.value("ticketOrderType", "1")]++);
        }
    });
    return paid;
}

// Takes away the offer to pay and the deadline, and moves the order to the finished list. It
// leaves "_lapsed" to lapseDue, so an order that ran out of time can be told from one cancelled
// otherwise.
void markCancelled(json& order) {
    order["orderStatusDescript"] = "已取消";
    order["needPay"] = "false";
    order["canCanCel"] = "false";
    order["payFlag"] = "1";
    order["_tab"] = 1;
    order.erase("_payDeadline");
    order["remainTimeSec"] = "0";
    for (auto& t : order["tickets"]) t["ticketStatusDescript"] = "已取消";
}

// Withdraws an unpaid change while keeping its id, so that orderOfDroppedChange can still lead a
// late request back to the order.
void dropPendingChange(json& order) {
    const std::string appId = order.value("_changeAppId", "");
    // The id has to be saved before the erase below; push_back makes the array on the first drop.
    if (!appId.empty()) order["_droppedChanges"].push_back(appId);
    order["existNotPayFlightChange"] = "false";
    order.erase("_changeAppId");
    order.erase("_pendingChange");
}

// Carries out a pending change once its fee is paid and gives the order's number, or nothing if
// the change is unknown or can no longer be carried out. All checks come before the first write,
// so a refusal leaves the order as it was, and transact keeps the lock from the first check to the
// last write.
std::optional<std::string> OrderStore::applyPaidChange(const std::string& userId, const std::string& appId) {
    std::optional<std::string> applied;
    transact([&](std::vector<StoredOrder>& orders) {
        json* found = nullptr;
        // The empty id is ruled out because an order without a change reads as "" too and would
        // match.
        for (auto& e : orders)
            if (e.userId == userId && !appId.empty() && e.order.value("_changeAppId", "") == appId) found = &e.order;
        if (!found) return;
        json& o = *found;
        // Checked in the step that moves: a refund, another change or another ticket's seat may
        // have come in between.
        if (sampleChangeUnpayable(o)) return;
        // Each moved ticket is checked against all users' orders: its new seat must not be held by
        // another ticket, and its document must not already fly there.
        for (const auto& c : o.value("_pendingChange", json::array())) {
            if (!c.value("seat", "").empty() &&
                sampleSeatHeldByOther(sampleSeatsHeld(orders, c.value("flightNo", ""), c.value("date", "")), c.value("seat", ""),
                                      c.value("orderHeadId", "")))
                return;
            // Nor does a document go twice on a flight.
            if (const json* t = sampleTicketOf(o, c.value("orderHeadId", "")))
                if (sampleDocumentFlying(orders, sampleDocumentKey(t->value("cardTypeId", ""), t->value("cardNo", "")),
                                         c.value("flightNo", ""), c.value("date", "")))
                    return;
        }
        applied = o.value("orderNo", "");
        // Products not yet paid are for the flights the tickets leave, as a refund withdraws them.
        if (o.contains("_unpaidXprod") && o["_unpaidXprod"].is_array()) {
            // Keeps the unpaid products of tickets that stay on their flights. The flag and the
            // sum shown follow when transact runs closeDeparted.
            json kept = json::array();
            for (const auto& line : o["_unpaidXprod"]) {
                bool moved = false;
                for (const auto& c : o["_pendingChange"]) moved = moved || c.value("orderHeadId", "") == line.value("orderHeadId", "");
                if (!moved) kept.push_back(line);
            }
            o["_unpaidXprod"] = kept;
        }
        const SampleMoney& currency = sampleMoney(o.value("moneyClassId", "0"));
        bool changeable = false;
        for (auto& t : o["tickets"]) {
            for (const auto& c : o.value("_pendingChange", json::array())) {
                if (t.value("orderHeadId", "") != c.value("orderHeadId", "")) continue;
                // The fee is stored in yuan and becomes whole units of the order's currency: 50
                // yuan is 7 in USD, so 700 cents.
                const long long fee = static_cast<long long>(sampleConvert(c.value("fee", 0.0), currency)) * 100;
                const std::string date = c.value("date", "");
                // Has to come before the next lines, since it finds the lines to move by the
                // ticket's old flight and day.
                moveHoldings(t, c);
                t["flightNo"] = c.value("flightNo", "");
                t["oriDate"] = date;
                t["oriTime"] = c.value("takeOff", "");
                t["destTime"] = c.value("arrive", "");
                // A ticket moved once is not offered another change; the order's own flag is
                // worked out again from its tickets below.
                t["canChangeFlight"] = "false";
                t["xprodBeanOfGetSubProdBooked3s"].push_back(
                    {{"subProdName", kChangeFee}, {"bookPrice", moneyText(fee)},
                     {"bookPriceDisplay", currency.symbol + moneyText(fee)}, {"moneyClassId", currency.id},
                     {"flightsNo", c.value("flightNo", "")}});
                // Raises the ticket's and the order's totals too; the line pushed above merely
                // shows the fee.
                chargeTicket(o, t, "_changeFee", fee);
                // The order's leg shows where its tickets now fly.
                const std::string leg = t.value("ticketOrderType", "1") == "2" ? "second" : "first";
                o[leg + "FlightNo"] = c.value("flightNo", "");
                o[leg + "FlightDateDisplay"] = date;
                o[leg + "FlightWeekDisplay"] = weekdayOf(date);
                o[leg + "TakeOffTime"] = c.value("takeOff", "");
                o[leg + "DestTime"] = c.value("arrive", "");
            }
            changeable = changeable || t.value("canChangeFlight", "") == "true";
        }
        o["canChangeFlight"] = tf(changeable);
        o["existNotPayFlightChange"] = "false";
        // Kept so that the paid page asked again, and its links, still find the order.
        o["_paidChanges"].push_back(o.value("_changeAppId", ""));
        // Erased last, because the loops above read the pending change and the paid list needs its
        // id.
        o.erase("_changeAppId");
        o.erase("_pendingChange");
    });
    return applied;
}

// Goes by the flight now on the ticket, so after a paid change the new departure counts.
bool sampleTicketHasLeft(const json& ticket) {
    return sampleHasLeft(ticket.value("oriDate", ""), ticket.value("oriTime", ""));
}

// The order of the tests matters. A refunded ticket stays Refunded after departure, and a used
// ticket whose flight has gone is Left, not Closed. Any other status before departure, such as
// "已出票", is Open.
SampleTicketState sampleTicketState(const json& ticket) {
    const std::string status = ticket.value("ticketStatusDescript", "");
    if (status == "退票中" || status == "已退票") return SampleTicketState::Refunded;
    if (sampleTicketHasLeft(ticket)) return SampleTicketState::Left;
    if (status == "未出票" || status == "已取消" || status == "已使用") return SampleTicketState::Closed;
    return SampleTicketState::Open;
}

// Gives a pointer into the order, valid while its tickets are not replaced; null when the id or
// the whole list is missing.
const json* sampleTicketOf(const json& order, const std::string& orderHeadId) {
    const auto tickets = order.find("tickets");
    if (tickets == order.end() || !tickets->is_array()) return nullptr;
    for (const auto& t : *tickets)
        if (t.value("orderHeadId", "") == orderHeadId) return &t;
    return nullptr;
}

// Gives the reason the pending change can no longer be paid, or null when it can. An order without
// a pending change gives null too, so null does not prove there is one.
const HostText* sampleChangeUnpayable(const json& order) {
    // Must outlive `pending`, which refers to it; the key is tested first because operator[] on a
    // const object may not be used for a missing key.
    const json none = json::array();
    const json& pending = order.contains("_pendingChange") ? order["_pendingChange"] : none;
    for (const auto& c : pending) {
        // The old flight is judged by the ticket, and the new one by whether it is still on sale;
        // an unknown ticket skips the first test but not the second.
        if (const json* t = sampleTicketOf(order, c.value("orderHeadId", ""))) {
            if (sampleTicketState(*t) == SampleTicketState::Refunded) return &kSampleChangeRefundedText;
            if (sampleTicketHasLeft(*t)) return &kSampleChangeDepartedText;
        }
        if (!sampleOnSale(c.value("date", ""), c.value("takeOff", ""))) return &kSampleSaleClosedText;
    }
    return nullptr;
}

// Maps each seat of one flight and day to the ids of the tickets holding it, from three sources:
// seats on tickets, seats chosen but unpaid, and seats picked in a pending change. Holding ids and
// not a mere flag lets a ticket keep its own seat.
SampleSeatHolders sampleSeatsHeld(const std::vector<StoredOrder>& orders, const std::string& flightNo, const std::string& date) {
    SampleSeatHolders held;
    auto on = [&](const json& t) { return t.value("flightNo", "") == flightNo && t.value("oriDate", "") == date; };
    for (const auto& e : orders) {
        const json& o = e.order;
        const auto tickets = o.find("tickets");
        if (tickets == o.end() || !tickets->is_array()) continue;
        for (const auto& t : *tickets) {
            const std::string seat = t.value("seatNo", "");
            // Refunded and cancelled tickets give their seats back.
            if (on(t) && !seat.empty() && sampleTicketState(t) != SampleTicketState::Refunded &&
                t.value("ticketStatusDescript", "") != "已取消")
                held[seat].insert(t.value("orderHeadId", ""));
        }
        for (const auto& w : o.value("_unpaidSeats", json::array())) {
            const json* t = sampleTicketOf(o, w.value("orderHeadId", ""));
            // An unpaid seat holds only while its ticket is open and still on this flight, so a
            // ticket that has moved away frees it without the entry being removed.
            if (t && on(*t) && sampleTicketState(*t) == SampleTicketState::Open && w.value("flightNo", "") == flightNo &&
                w.value("date", "") == date)
                held[w.value("seat", "")].insert(w.value("orderHeadId", ""));
        }
        // A change that can no longer be paid keeps no seat from others.
        if (sampleChangeUnpayable(o)) continue;
        for (const auto& c : o.value("_pendingChange", json::array()))
            if (c.value("flightNo", "") == flightNo && c.value("date", "") == date && !c.value("seat", "").empty())
                held[c.value("seat", "")].insert(c.value("orderHeadId", ""));
    }
    return held;
}

// With seat 15C held by ticket 108 alone, asking for ticket 108 gives false and for ticket 109
// gives true.
bool sampleSeatHeldByOther(const SampleSeatHolders& held, const std::string& seat, const std::string& orderHeadId) {
    const auto at = held.find(seat);
    return at != held.end() && std::any_of(at->second.begin(), at->second.end(), [&](const auto& h) { return h != orderHeadId; });
}

// Makes differently typed forms of one document equal: type "2" and number " e12345678 " give
// "2|E12345678". The type stays in the key, so one number under two types counts as two documents.
std::string sampleDocumentKey(const std::string& cardTypeId, const std::string& cardNo) {
    auto trimmed = [](const std::string& s) {
        const auto first = s.find_first_not_of(" \t\r\n");
        if (first == std::string::npos) return std::string();
        return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
    };
    std::string number = trimmed(cardNo);
    // A missing number gives an empty key, for which sampleDocumentFlying finds nothing; otherwise
    // passengers without a number would all match one another.
    if (number.empty()) return {};
    for (char& c : number)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return trimmed(cardTypeId) + "|" + number;
}

// Tells whether a ticket still counts as a journey: a ticketed one does, an unticketed one only
// while its order awaits payment. Used, refunded and cancelled tickets do not.
bool sampleTicketLive(const json& order, const json& ticket) {
    const std::string status = ticket.value("ticketStatusDescript", "");
    if (status == "未出票") return order.value("needPay", "") == "true" && !order.value("_lapsed", false);
    return status == "已出票";
}

// Searches the orders of all users and gives the first with a live ticket for the document on that
// flight and day. The pointer leads into the vector, so it must not be kept past a change to it.
const StoredOrder* sampleDocumentFlying(const std::vector<StoredOrder>& orders, const std::string& documentKey,
                                        const std::string& flightNo, const std::string& date) {
    if (documentKey.empty()) return nullptr;
    for (const auto& e : orders)
        for (const auto& t : e.order.value("tickets", json::array()))
            if (t.value("flightNo", "") == flightNo && t.value("oriDate", "") == date && sampleTicketLive(e.order, t) &&
                sampleDocumentKey(t.value("cardTypeId", ""), t.value("cardNo", "")) == documentKey)
                return &e;
    return nullptr;
}

namespace {
// What departures and refunds by now close on an order: the refund and change of a ticket that
// has left or is being refunded, the unpaid change that can no longer be paid, the unpaid
// products of such tickets, and the products of an order with no ticket left to take them.
// Flags only go out, but for the unpaid products, which follow what stays of them.
void closeDeparted(json& order) {
    // An order without tickets is left alone, or the flags below would all go out for want of a
    // ticket.
    if (!order.contains("tickets") || !order["tickets"].is_array() || order["tickets"].empty()) return;
    bool refundable = false, changeable = false, open = false;
    for (auto& t : order["tickets"]) {
        // An open ticket keeps its flags as they are, since an order may rule out refunds or
        // changes for reasons of its own.
        if (sampleTicketState(t) == SampleTicketState::Open) {
            open = true;
        } else if (sampleTicketState(t) != SampleTicketState::Closed) {
            // Reached by departed and refunded tickets; Closed ones, such as unpaid ones, keep
            // what they have.
            t["ticketCanRefund"] = "false";
            t["canChangeFlight"] = "false";
        }
        refundable = refundable || t.value("ticketCanRefund", "") == "true";
        changeable = changeable || t.value("canChangeFlight", "") == "true";
    }
    if (!refundable) order["canRefund"] = "false";
    if (!changeable) order["canChangeFlight"] = "false";
    if (!open) order["orderCanBuyXprod"] = "false";
    // The change's id and details stay on the order, so orderOfChange still finds it and
    // applyPaidChange can refuse it.
    if (sampleChangeUnpayable(order)) order["existNotPayFlightChange"] = "false";
    const auto unpaid = order.find("_unpaidXprod");
    if (unpaid != order.end() && unpaid->is_array()) {
        long long cents = 0;
        bool any = false;
        for (const auto& line : *unpaid) {
            const json* t = sampleTicketOf(order, line.value("orderHeadId", ""));
            // Products of departed, refunded or vanished tickets drop out of the sum but stay in
            // the list.
            if (!t || sampleTicketState(*t) != SampleTicketState::Open) continue;
            any = true;
            cents += line.value("cents", 0LL);
        }
        order["existNotPayXprod"] = tf(any);
        order["xprodNoPayMoneyDisplay"] = any ? "￥" + moneyText(cents) : "";
    } else if (!open) {
        // Without a list of products there is nothing to recount, so the flag goes out only when
        // no ticket is open.
        order["existNotPayXprod"] = "false";
    }
}
} // namespace

// Brings all orders up to the present: closes what departures end and cancels orders unpaid past
// their deadline. There is no timer here, so a lapse takes effect at the next call that runs this.
// The caller must hold the mutex; being const, it can serve find and list, although it writes to
// the orders.
void OrderStore::lapseDue() const {
    const long long now = samplePayClock();
    for (auto& e : orders_) {
        closeDeparted(e.order);
        const auto deadline = e.order.find("_payDeadline");
        // The deadline second itself counts as too late: booked at 12:00:00 with half an hour to
        // pay, an order lapses at 12:30:00.
        if (deadline == e.order.end() || !deadline->is_number() || deadline->get<long long>() > now ||
            e.order.value("needPay", "") != "true")
            continue;
        markCancelled(e.order);
        e.order["_lapsed"] = true;
    }
}

// Gives a copy, so altering it does not touch the store; changes go through update or transact.
std::optional<json> OrderStore::find(const std::string& userId, const std::string& orderNo) const {
    std::lock_guard lock(mutex_);
    lapseDue();
    for (const auto& e : orders_)
        if (e.userId == userId && e.order.value("orderNo", "") == orderNo) return e.order;
    return std::nullopt;
}

std::vector<json> OrderStore::list(const std::string& userId, int tab) const {
    std::lock_guard lock(mutex_);
    lapseDue();
    std::vector<json> out;
    // Walks backwards so the latest added comes first; the order dates are not compared.
    for (auto it = orders_.rbegin(); it != orders_.rend(); ++it)
        if (it->userId == userId && it->order.value("_tab", 0) == tab) out.push_back(it->order);
    return out;
}

// For steps that look at several orders or users at once. The step works on the live orders under
// the lock, so what it checks still holds when it writes.
void OrderStore::transact(const std::function<void(std::vector<StoredOrder>&)>& step) {
    std::lock_guard lock(mutex_);
    lapseDue();
    step(orders_);
    // The step may have touched any order, so the flags of all are brought in line again.
    for (auto& e : orders_) closeDeparted(e.order);
}

// Tells whether the order was found, not whether `change` altered it; markPaid keeps a flag of its
// own for that reason.
bool OrderStore::update(const std::string& userId, const std::string& orderNo,
                        const std::function<void(json&)>& change) {
    std::lock_guard lock(mutex_);
    lapseDue();
    for (auto& e : orders_)
        if (e.userId == userId && e.order.value("orderNo", "") == orderNo) {
            change(e.order);
            // Ensures that a flag set by the change does not offer a refund or a change for a
            // flight already gone.
            closeDeparted(e.order);
            return true;
        }
    return false;
}

// Finds the order by a change still pending; once it is paid or dropped the id moves to a list,
// which the two lookups below search.
std::optional<std::string> OrderStore::orderOfChange(const std::string& userId, const std::string& appId) const {
    std::lock_guard lock(mutex_);
    lapseDue();
    for (const auto& e : orders_)
        if (e.userId == userId && !appId.empty() && e.order.value("_changeAppId", "") == appId)
            return e.order.value("orderNo", "");
    return std::nullopt;
}

// Searches a list of ids kept under `key`. It skips lapseDue because a lapse touches neither of
// these lists.
std::optional<std::string> OrderStore::orderListing(const std::string& userId, const std::string& appId, const char* key) const {
    std::lock_guard lock(mutex_);
    for (const auto& e : orders_) {
        if (e.userId != userId || appId.empty()) continue;
        for (const auto& id : e.order.value(key, json::array()))
            if (id == appId) return e.order.value("orderNo", "");
    }
    return std::nullopt;
}

std::optional<std::string> OrderStore::orderOfPaidChange(const std::string& userId, const std::string& appId) const {
    return orderListing(userId, appId, "_paidChanges");
}

std::optional<std::string> OrderStore::orderOfDroppedChange(const std::string& userId, const std::string& appId) const {
    return orderListing(userId, appId, "_droppedChanges");
}

// The booking counter runs on, so numbers given out before are not used again for new orders.
void OrderStore::clear() {
    std::lock_guard lock(mutex_);
    orders_.clear();
}

// One store shared by the whole process, built on first use.
OrderStore& sampleOrderStore() {
    static OrderStore store;
    return store;
}

// Files nine orders, one for each situation the lists and pages have to show. Dates hang on the
// host's clock, so the flown ones stay flown and the open ones ahead whatever the day; a second
// call for the same user replaces them and starts the time to pay anew.
void addSampleOrders(OrderStore& store, const std::string& userId) {
    const std::vector<BookedPassenger> one = {{"张晓岚", "110101198805201234", 1}};
    const std::vector<BookedPassenger> two = {{"张晓岚", "110101198805201234", 1}, {"李明", "E12345678", 2}};
    const std::string contact = "张晓岚", tel = "13800138000";
    // Takes the booking moment once for both the date shown and the deadline, which is set on
    // unpaid orders alone.
    auto add = [&](const char* no, std::chrono::sys_seconds at, std::vector<BookedLeg> legs,
                   const std::vector<BookedPassenger>& who, const OrderState& s) {
        json order = makeOrder(no, sampleClockText(at), legs, who, contact, tel, s);
        if (s.needPay) setPayDeadline(order, at);
        store.add(userId, std::move(order));
    };
    // The samples are booked at times relative to the host's clock, so their numbers carry no
    // year (one would read wrong a year on); orders booked while the host runs carry theirs.
    OrderState paid;
    paid.status = "已出票";
    paid.ticketStatus = "已出票";
    paid.tab = 1;
    // Finished tab, oldest first (lists show the latest added first).
    OrderState flown = paid;
    // The flights of these two left 300 and 280 days ago, so their tickets count as Left.
    flown.status = "已使用";
    flown.ticketStatus = "已使用";
    add("A60000001", bookedAt(330, 33160), {sampleLeg("LY1301", -300)}, one, flown);
    add("A60000002", bookedAt(310, 72311), {sampleLeg("LY1305", -280, true)}, one, flown);
    OrderState refunded = paid;
    refunded.status = "已退票";
    refunded.ticketStatus = "已退票";
    add("A60000003", bookedAt(170, 52200), {sampleLeg("LY1309", -150)}, one, refunded);
    OrderState cancelled = paid;
    cancelled.status = "已取消";
    cancelled.ticketStatus = "已取消";
    add("A60000004", bookedAt(80, 42327), {sampleLeg("LY1301", 40)}, one, cancelled);
    OrderState change = paid;
    change.canRefund = true;
    change.ticketsRefundable = true;
    // Marks the change as pending; canChange stays false, so a second change is not offered
    // meanwhile.
    change.changeAppId = "FC60000005";
    add("A60000005", bookedAt(40, 30000), {sampleLeg("LY1305", 12)}, one, change);
    // Its change moves the flight to the next day's afternoon flight, for a fee.
    store.update(userId, "A60000005", [](json& o) {
        const json& t = o["tickets"][0];
        // Uses the id the ticket was given when built, since the ids depend on how many tickets
        // came before.
        o["_pendingChange"] = json::array({{{"orderHeadId", t["orderHeadId"]}, {"flightNo", "LY1307"},
                                            {"date", sampleAddDays(t.value("oriDate", ""), 1)}, {"takeOff", "15:30"},
                                            {"arrive", "17:45"}, {"fee", kSampleChangeFee}}});
    });
    OrderState products = paid;
    products.unpaidXprod = true;
    add("A60000006", bookedAt(22, 57753), {sampleLeg("LY1309", 18)}, one, products);
    // Its seat of ￥30 for the ticket, as the sub-order host lists it.
    store.update(userId, "A60000006", [](json& o) {
        const json& t = o["tickets"][0];
        // The 3000 cents equal the 30 yuan makeOrder showed, so the sum stays the same when
        // closeDeparted recounts it. The seat entry below keeps 15C from others until it is paid.
        o["_unpaidXprod"] = json::array({{{"orderHeadId", t["orderHeadId"]}, {"cents", 3000}}});
        o["_unpaidSeats"] = json::array({{{"orderHeadId", t["orderHeadId"]}, {"flightNo", t["flightNo"]}, {"date", t["oriDate"]},
                                          {"seat", "15C"}, {"subOrder", "XA60000006000"}}});
    });
    OrderState open = paid;
    open.canRefund = true;
    open.canChange = true;
    open.canBuyXprod = true;
    open.ticketsRefundable = true;
    // Two passengers on two legs make four tickets, each open to refund and change.
    add("A60000007", bookedAt(12, 37215), {sampleLeg("LY1301", 20), sampleLeg("LY1306", 25, true)}, two, open);
    // Unfinished tab: booked minutes before the host started, so their half hour to pay runs on.
    OrderState unpaid;
    unpaid.status = "未付款";
    unpaid.ticketStatus = "未出票";
    unpaid.needPay = true;
    unpaid.canCancel = true;
    // Booked six minutes ago, which leaves 24 of its 30 minutes to pay; the one below has 28 left.
    add("A60000008", sampleAirlineNow() - std::chrono::minutes(6), {sampleLeg("LY1303", 30), sampleLeg("LY1308", 34, true)},
        one, unpaid);
    add("A60000009", sampleAirlineNow() - std::chrono::minutes(2), {sampleLeg("LY1301", 28)}, two, unpaid);
}

} // namespace hostsim
