// Seeded random walks of the order requests against the sample world, on the host's clock moved
// by the walk: orders booked (one way and round trip, for the account's passengers, documents
// already flying among them) and paid or cancelled; products booked (seats among them), paid and
// cancelled; refunds quoted and asked; flight changes asked, their seats settled, paid and
// cancelled. A request is sent once, twice, or several at once, and some steps send different
// requests at once (a refund beside a product payment, a change payment beside one). After every
// step the rules are checked against what the orders hold. A failure names its seed and steps;
// LANYU_MONEY_SEED=N replays that one.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "hostsim/protocol/BookingRoutes.h"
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
// The walk's days; its clock starts on the first, as its second flight has just left.
const char* const kDays[] = {"2031-06-16", "2031-06-17", "2031-06-18"};
// The seats the host sells (12A, 12B, 20C) and those a change's seat page offers.
const std::set<std::string> kKnownSeats = {"12A", "12B", "20C", "12C", "15C", "20A"};

long long centsOf(const json& dict, const char* key) { return moneyCents(dict.value(key, json("0"))); }
std::string textOf(const json& dict, const char* key) {
    const auto it = dict.find(key);
    return it != dict.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The account's passengers as the booking form sends them; 王芳's document also as a traveller
// may type it (letter case, spaces around it).
struct Person {
    const char* family;
    const char* given;
    const char* cardNo;
    const char* cardType;
};
const Person kPeople[] = {{"张", "晓岚", "110101198805201234", "1"}, {"李", "明", "E12345678", "2"},
                          {"王", "芳", "11010119900101002X", "1"},   {"王", "芳", "11010119900101002x", "1"},
                          {"王", "芳", " 11010119900101002X ", "1"}, {"陈", "国华", "110101195203150031", "1"}};

// One traveller: the type of document and its number, spaces around it and letter case aside.
std::string documentOf(const json& ticket) {
    auto trimmed = [](std::string s) {
        const auto first = s.find_first_not_of(' ');
        return first == std::string::npos ? std::string() : s.substr(first, s.find_last_not_of(' ') - first + 1);
    };
    std::string number = trimmed(textOf(ticket, "cardNo"));
    for (char& c : number) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return trimmed(textOf(ticket, "cardTypeId")) + "|" + number;
}

// Minutes since 1970 of a Beijing "yyyy-MM-dd" and "HH:mm"; none when unreadable.
std::optional<long long> minutesOf(const std::string& date, const std::string& time) {
    int y = 0, h = 0, m = 0;
    unsigned mo = 0, d = 0;
    if (std::sscanf(date.c_str(), "%d-%u-%u", &y, &mo, &d) != 3 || std::sscanf(time.c_str(), "%d:%d", &h, &m) != 2)
        return std::nullopt;
    const std::chrono::sys_days day{std::chrono::year{y} / std::chrono::month{mo} / std::chrono::day{d}};
    return std::chrono::duration_cast<std::chrono::minutes>(day.time_since_epoch()).count() + h * 60 + m;
}

// The sample world of one account: its orders and the hosts that book, sell, pay, refund and
// change them, all over one store.
class World {
public:
    World() { payThrough(payment, products); }

    json order(const std::string& no) const { return store.find(kUser, no).value_or(json::object()); }
    // Every order of the account, in one read of the store.
    std::vector<json> all() const {
        std::vector<json> orders = store.list(kUser, 0);
        for (auto& o : store.list(kUser, 1)) orders.push_back(std::move(o));
        return orders;
    }
    // The order whose ticket has this id.
    std::string orderOf(const std::string& head) const {
        const auto it = owners.find(head);
        return it == owners.end() ? std::string() : it->second;
    }
    void added(const std::string& no) {
        orders.push_back(no);
        for (const auto& t : order(no).value("tickets", json::array())) owners[textOf(t, "orderHeadId")] = no;
    }
    // The booking of an order document: the order's number, empty when refused (why in `refusal`).
    std::string book(const json& document, std::string* refusal = nullptr) {
        const Reply sealed =
            booking.reserve(formOf({{"data", cipher.encryptMessage(document.dump(), HostCipher::shorten(sampleKeyPair().first))}}));
        const auto plain = cipher.decryptMessage(sealed.body, HostCipher::shorten(sampleKeyPair().second));
        const json reply = plain ? json::parse(*plain, nullptr, false) : json();
        if (reply.is_object() && textOf(reply, "ifSuccess") == "Y") return textOf(reply, "orderNo");
        if (refusal) *refusal = reply.is_object() ? textOf(reply, "description") : sealed.body;
        return {};
    }

    OrderStore store;
    std::vector<std::string> orders;
    std::map<std::string, std::string> owners; // order by ticket
    const HostCipher cipher{bundleCipherKeys()};
    BookingHost booking{bundleCipherKeys(), sampleKeyPair(), store};
    OrderHost orderHost{store, bundleCipherKeys(), sampleKeyPair()};
    std::shared_ptr<SubOrderHost> products =
        std::make_shared<SubOrderHost>(store, bundleCipherKeys(), [] { return std::string("http://127.0.0.1/"); });
    PaymentHost payment{store, [] { return std::string("https://127.0.0.1/"); }};
    FlightChangeHost change{store};
};

class MoneyWalk : public ::testing::Test {
protected:
    void SetUp() override {
        const auto& route = sampleRoutes().front();
        from = route.first;
        to = route.second;
        ASSERT_TRUE(isSampleRoute(to, from));
    }

    // The step's requests: one, the same twice in turn, or the same sent twice at once (refunds
    // and bookings up to ten times).
    std::vector<Reply> send(const std::function<Reply()>& request, bool upToTen = false) {
        if (mode == 0) return {request()};
        if (mode == 1) return {request(), request()};
        const std::size_t copies = upToTen && pick(3) == 0 ? 2 + pick(9) : 2;
        log += " x" + std::to_string(copies);
        std::vector<Reply> replies(copies);
        std::vector<std::thread> threads;
        for (std::size_t i = 1; i < copies; ++i) threads.emplace_back([&, i] { replies[i] = request(); });
        replies[0] = request();
        for (auto& t : threads) t.join();
        return replies;
    }
    std::size_t pick(std::size_t n) { return n == 0 ? 0 : rng() % n; }
    template <typename T>
    const T& pickOf(const std::vector<T>& from) {
        return from[pick(from.size())];
    }
    std::vector<std::string> tickets(const std::string& no) {
        std::vector<std::string> heads;
        for (const auto& t : world->order(no).value("tickets", json::array())) heads.push_back(textOf(t, "orderHeadId"));
        return heads;
    }
    // A ticket of the account: mostly one that still takes products, a change or a refund, now
    // and then any.
    std::string anyTicket() {
        std::vector<std::string> open, all;
        for (const auto& o : world->all())
            for (const auto& t : o.value("tickets", json::array())) {
                all.push_back(textOf(t, "orderHeadId"));
                if (heldOf(t) == Held::Open) open.push_back(all.back());
            }
        return pickOf(open.empty() || pick(4) == 0 ? all : open);
    }
    // An order holding such a ticket.
    std::string anyOrder() { return world->orderOf(anyTicket()); }

    // The walk's clock, in minutes since 1970 on the Beijing wall.
    long long now() const {
        return std::chrono::duration_cast<std::chrono::minutes>(clock.wallNow().time_since_epoch()).count() + 8 * 60;
    }
    bool hasLeft(const std::string& date, const std::string& time) const {
        const auto at = minutesOf(date, time);
        return at && *at <= now();
    }
    // Sold until an hour before it leaves.
    bool onSale(const std::string& date, const std::string& time) const {
        const auto at = minutesOf(date, time);
        return at && *at > now() + 60;
    }
    // What a ticket may still take, by the rules as the README states them.
    enum class Held { Open, Unpaid, Refunded, Left, Closed };
    Held heldOf(const json& ticket) const {
        const std::string status = textOf(ticket, "ticketStatusDescript");
        if (status == "退票中" || status == "已退票") return Held::Refunded;
        if (hasLeft(textOf(ticket, "oriDate"), textOf(ticket, "oriTime"))) return Held::Left;
        if (status == "未出票") return Held::Unpaid;
        return status == "已出票" ? Held::Open : Held::Closed;
    }

    // An order document as the booking form submits it: the passengers out and, for a round
    // trip, back.
    json orderDocument(const std::string& outSeg, const std::string& backSeg, const std::vector<Person>& people) const;
    // The account's orders at the start: a paid round trip of two and a paid one-way of a third
    // passenger on the same flight out, a paid one-way of a fourth on an earlier one that has
    // just left, its change to the next day still waiting for its payment, an unpaid one-way on
    // the next day.
    void seedWorld();
    std::string segmentOf(const std::string& a, const std::string& b, const char* day, std::size_t index) const;

    void bookOrder();
    void bookProducts();
    struct Payment {
        std::string sig, orderNo;
        const char* flag = "0";
        bool open = false;       // payable by the rules
        bool paidBefore = false; // paid before the step
        long long listed = 0;    // what paying it charges
        long long orderCents = 0;
    };
    Payment subOrderPayment(const std::string& sig);
    Payment changePayment(const std::string& sig);
    Payment orderPayment(const std::string& no);
    bool paid(const Payment& p) const;
    // What the sub-order's lines cost on their tickets once paid; none when no line of it stands.
    std::optional<long long> chargedLines(const Payment& p) const;
    void judge(const Payment& p, const std::vector<Reply>& pages, bool alone);
    void pay(const Payment& p);
    void paySubOrder();
    void cancelSubOrder();
    void refund();
    void askChange();
    void payChange();
    void cancelChange();
    void payOrCancelOrder();
    void passTime();
    void atOnce();
    void checkRules();

    void walk(unsigned seed, int steps);

    foundation::ScopedManualClock clock;
    std::string from, to;
    std::unique_ptr<World> world;
    std::mt19937 rng;
    int mode = 0;
    std::vector<std::string> subOrders, changes;
    // What a ticket refunded, being refunded, flown or cancelled held when first seen so: it takes
    // nothing more.
    std::map<std::string, json> frozen;
    std::string log;
};

json MoneyWalk::orderDocument(const std::string& outSeg, const std::string& backSeg, const std::vector<Person>& people) const {
    json doc = {{"custId", "C1"}, {"lang", "zh_CN"}, {"userId", kUser}, {"usersIdFk", kUser}, {"moneyClassId", "0"}};
    for (const char* key : {"loginId", "deviceSN", "vendorId", "terminalType", "subTerminalType", "versionNo", "deviceSNPlus",
                            "channelId", "remoteIP"})
        doc[key] = "x";
    json adults = json::array();
    for (const auto& p : people)
        adults.push_back({{"familyName", p.family}, {"personalName", p.given}, {"cardNo", p.cardNo}, {"cardTypeId", p.cardType}});
    doc["orderBean"] = {{"firstSegId", outSeg},   {"firstSegAdultCabin", "Y"}, {"lcType", backSeg.empty() ? "N" : "Y"},
                        {"firstAdultInfo", adults}, {"linkMan", {{"linkmanName", "张晓岚"}, {"linkmanWorkTel", "13800138000"}}}};
    if (!backSeg.empty()) {
        doc["orderBean"]["secondSegId"] = backSeg;
        doc["orderBean"]["secondSegAdultCabin"] = "Y";
        doc["orderBean"]["secondAdultInfo"] = adults;
    }
    return doc;
}

std::string MoneyWalk::segmentOf(const std::string& a, const std::string& b, const char* day, std::size_t index) const {
    const auto flights = sampleFlights(a, b, day);
    return flights.empty() ? std::string() : flights[index % flights.size()].no + "-" + day;
}

void MoneyWalk::seedWorld() {
    world = std::make_unique<World>();
    const SampleFlight early = sampleFlights(from, to, kDays[0])[1];
    clock.setWallNow(*foundation::parseInstant(early.date + "T" + early.takeoff + "+08:00") - std::chrono::minutes(150));
    const std::string out = segmentOf(from, to, kDays[0], 2), back = segmentOf(to, from, kDays[1], 0);
    std::string why;
    const std::string pair = world->book(orderDocument(out, back, {kPeople[0], kPeople[1]}), &why);
    const std::string third = world->book(orderDocument(out, "", {kPeople[2]}), &why);
    const std::string fourth = world->book(orderDocument(segmentOf(from, to, kDays[0], 1), "", {kPeople[5]}), &why);
    const std::string unpaid = world->book(orderDocument(segmentOf(from, to, kDays[1], 1), "", {kPeople[0]}), &why);
    ASSERT_FALSE(pair.empty() || third.empty() || fourth.empty() || unpaid.empty()) << why;
    for (const auto& no : {pair, third, fourth}) ASSERT_TRUE(world->store.markPaid(kUser, no));
    for (const auto& no : {pair, third, fourth, unpaid}) world->added(no);
    const std::string pairs = tickets(fourth).front() + "," + segmentOf(from, to, kDays[1], 2) + ",1";
    const json calc = replyOf(world->change.calc(formOf({{"userId", kUser}, {"flightBgPairList", pairs}, {"orderType", "1"}})));
    ASSERT_EQ(textOf(calc, "statusCode"), "Y") << calc.dump();
    changes.push_back(calc["flightChangeScheme"]["flightBgAppId"]);
    world->change.submit(formOf({{"userId", kUser}, {"flightBgAppId", changes.back()}, {"flightBgPairList", pairs}, {"orderType", "1"}}));
    clock.setWallNow(*foundation::parseInstant(early.date + "T" + early.takeoff + "+08:00") + std::chrono::minutes(10));
}

void MoneyWalk::bookOrder() {
    // Out today or tomorrow on any flight of the day (some of them already closed to sales),
    // back a day later or none; one to three of the account's passengers, now and then one of
    // them twice under another spelling of the document.
    const std::size_t day = pick(2);
    const std::string out = segmentOf(from, to, kDays[day], pick(5));
    const std::string back = pick(3) == 0 ? segmentOf(to, from, kDays[day + 1], pick(5)) : std::string();
    std::vector<Person> people;
    for (std::size_t n = 1 + pick(3); n > 0; --n) people.push_back(kPeople[pick(std::size(kPeople))]);
    const json doc = orderDocument(out, back, people);
    log += " book-order " + out + (back.empty() ? "" : " back " + back) + " for";
    for (const auto& p : people) log += std::string(" ") + p.family + p.given + "[" + p.cardNo + "]";
    std::set<std::string> booked;
    for (const auto& reply : send([&] { return Reply::text(200, world->book(doc)); }, true))
        if (!reply.body.empty()) booked.insert(reply.body);
    for (const auto& no : booked) {
        world->added(no);
        log += " -> " + no;
        // Sales close an hour before a flight leaves.
        for (const auto& t : world->order(no).value("tickets", json::array())) {
            EXPECT_TRUE(onSale(textOf(t, "oriDate"), textOf(t, "oriTime"))) << "booked on a flight no longer sold: " << t.dump();
        }
    }
}

void MoneyWalk::bookProducts() {
    // One or two items, a ticket possibly named in both, each mostly a seat (12A most often, now
    // and then a second one), a meal or baggage, an insurance.
    static const std::vector<std::string> seats = {"3021", "3021", "3022", "3050"};
    static const std::vector<json> others = {{{"xprodId", "88"}, {"addInfo", ""}}, {{"xprodId", "601"}, {"addInfo", "5"}}};
    json items = json::array();
    const std::string no = anyOrder();
    std::vector<std::string> open;
    for (const auto& t : world->order(no).value("tickets", json::array()))
        if (heldOf(t) == Held::Open) open.push_back(textOf(t, "orderHeadId"));
    const std::size_t count = 1 + pick(2);
    std::set<std::string> named;
    for (std::size_t i = 0; i < count; ++i) {
        json xprods = json::array();
        for (std::size_t n = pick(3) == 0 ? 0 : pick(8) == 0 ? 2 : 1; n > 0; --n)
            xprods.push_back({{"xprodId", "301"}, {"addInfo", pickOf(seats)}});
        if (xprods.empty() || pick(2)) xprods.push_back(pickOf(others));
        json item = {{"orderHeadId", pickOf(open.empty() || pick(5) == 0 ? tickets(no) : open)}, {"xprodList", xprods}};
        if (pick(4) == 0) item["insurList"] = json::array({{{"insurProdId", "INS01"}}});
        named.insert(textOf(item, "orderHeadId"));
        items.push_back(item);
    }
    std::set<std::string> closed; // the tickets named that take nothing now
    const json o = world->order(no);
    for (const auto& head : named)
        if (const json* t = sampleTicketOf(o, head); !t || heldOf(*t) != Held::Open) closed.insert(head);
    log += " book " + items.dump();
    for (const auto& reply : send([&] { return world->products->book(formOf({{"userId", kUser}, {"bookList", items.dump()}})); })) {
        const json r = replyOf(reply);
        if (textOf(r, "statusCode") != "Y") {
            log += " (refused: " + textOf(r, "statusDescription") + ")";
            continue;
        }
        subOrders.push_back(r["bookSubProdBatchDto"]["subOrderId"]);
        log += " -> " + subOrders.back();
        EXPECT_TRUE(closed.empty()) << "products sold for a ticket that takes none: " << *closed.begin();
    }
}

MoneyWalk::Payment MoneyWalk::subOrderPayment(const std::string& sig) {
    Payment p;
    p.sig = sig;
    p.flag = "1";
    const auto owner = world->products->ownerOf(kUser, sig);
    if (!owner) return p;
    p.orderNo = owner->orderNo;
    p.paidBefore = owner->paid;
    const json o = world->order(p.orderNo);
    p.orderCents = centsOf(o, "orderMoney");
    for (const auto& s : world->products->unpaid(kUser, p.orderNo))
        if (textOf(s, "otherOrderNo") == sig) {
            p.open = true;
            p.listed = s.value("cents", 0LL);
            for (const auto& line : s["lines"]) {
                const json* t = sampleTicketOf(o, textOf(line, "_orderHeadId"));
                p.open = p.open && t && heldOf(*t) == Held::Open;
            }
        }
    return p;
}

MoneyWalk::Payment MoneyWalk::changePayment(const std::string& sig) {
    Payment p;
    p.sig = sig;
    p.flag = "2";
    for (const auto& o : world->all()) {
        const std::string no = textOf(o, "orderNo");
        for (const auto& id : o.value("_paidChanges", json::array()))
            if (id == sig) p.orderNo = no, p.paidBefore = true;
        if (textOf(o, "_changeAppId") != sig) continue;
        // Paid while no ticket it moves is refunded or has left, and the flight it moves one to
        // is still sold.
        p.orderNo = no;
        p.open = true;
        for (const auto& c : o["_pendingChange"]) {
            const json* t = sampleTicketOf(o, textOf(c, "orderHeadId"));
            p.open = p.open && t && heldOf(*t) == Held::Open && onSale(textOf(c, "date"), textOf(c, "takeOff"));
            p.listed += static_cast<long long>(c.value("fee", 0.0) * 100);
        }
    }
    if (!p.orderNo.empty()) p.orderCents = centsOf(world->order(p.orderNo), "orderMoney");
    return p;
}

MoneyWalk::Payment MoneyWalk::orderPayment(const std::string& no) {
    Payment p;
    p.sig = no;
    const json o = world->order(no);
    if (!o.empty()) p.orderNo = no;
    p.open = textOf(o, "needPay") == "true";
    p.paidBefore = textOf(o, "orderStatusDescript") != "未付款" && textOf(o, "orderStatusDescript") != "已取消";
    p.orderCents = centsOf(o, "orderMoney");
    return p;
}

bool MoneyWalk::paid(const Payment& p) const {
    if (p.orderNo.empty()) return false;
    const json o = world->order(p.orderNo);
    if (*p.flag == '0') return textOf(o, "needPay") == "false" && textOf(o, "orderStatusDescript") != "已取消";
    if (*p.flag == '2') {
        for (const auto& id : o.value("_paidChanges", json::array()))
            if (id == p.sig) return true;
        return false;
    }
    const auto owner = world->products->ownerOf(kUser, p.sig);
    return owner && owner->paid;
}

std::optional<long long> MoneyWalk::chargedLines(const Payment& p) const {
    std::optional<long long> cents;
    for (const auto& t : world->order(p.orderNo).value("tickets", json::array()))
        for (const auto& line : t.value("xprodBeanOfGetSubProdBooked3s", json::array()))
            if (textOf(line, "otherOrderNo") == p.sig) cents = cents.value_or(0) + centsOf(line, "bookPrice");
    return cents;
}

void MoneyWalk::judge(const Payment& p, const std::vector<Reply>& pages, bool alone) {
    bool success = false;
    for (const auto& page : pages) success = success || page.body.find("支付成功") != std::string::npos;
    const bool nowPaid = paid(p);
    const long long moved = centsOf(world->order(p.orderNo), "orderMoney") - p.orderCents;
    // A payment that reads paid is paid, and charged what it listed: products stand on their
    // tickets for what the list asked, a change moves its fee.
    if (success && !p.paidBefore) {
        EXPECT_TRUE(nowPaid) << "reads paid, nothing paid: " << p.sig;
        if (*p.flag == '1') {
            EXPECT_EQ(chargedLines(p).value_or(-1), p.listed) << "reads paid, charged otherwise than listed: " << p.sig;
        }
        if (alone) {
            EXPECT_EQ(moved, *p.flag == '0' ? 0 : p.listed) << "reads paid, charged otherwise than listed: " << p.sig;
        }
    }
    if (!nowPaid && *p.flag == '1') {
        EXPECT_FALSE(chargedLines(p).has_value()) << "charged unpaid: " << p.sig;
    }
    if (!alone) return;
    if (!success) {
        EXPECT_EQ(moved, 0) << "refused and charged: " << p.sig;
    }
    if (!p.open) {
        EXPECT_EQ(moved, 0) << "a payment no longer open was charged: " << p.sig;
        EXPECT_FALSE(nowPaid && !p.paidBefore) << "a payment no longer open was taken: " << p.sig;
    }
}

void MoneyWalk::pay(const Payment& p) {
    const json gateways = replyOf(
        world->payment.gateways(formOf({{"userId", kUser}, {"orderSig", p.sig}, {"orderSigFlag", p.flag}, {"lang", "zh_CN"}})));
    const bool offered = textOf(gateways, "statusCode") == "Y";
    log += std::string(" pay ") + p.sig + (p.open ? " open" : "") + (offered ? " (offered)" : " (refused: " + textOf(gateways, "statusDescription") + ")");
    const auto pages = send([&] { return world->payment.samplePaid(formOf({{"userId", kUser}, {"orderSig", p.sig}})); });
    judge(p, pages, true);
    // Nothing that names nothing is offered; what the rules leave open is offered; the gateways
    // and the payment agree: what the list offers is paid, what it refuses is refused with the
    // same reason.
    if (p.orderNo.empty()) {
        EXPECT_FALSE(offered) << "a way to pay offered for nothing: " << p.sig;
    }
    if (p.open) {
        EXPECT_TRUE(offered) << "open, and refused: " << gateways.dump();
    }
    const std::string& first = pages[0].body;
    if (offered) {
        EXPECT_NE(first.find("支付成功"), std::string::npos) << "offered, then refused: " << first;
    } else if (textOf(gateways, "statusDescription") != "订单已支付，请勿重复支付") {
        EXPECT_NE(first.find(textOf(gateways, "statusDescription")), std::string::npos)
            << "refused with " << textOf(gateways, "statusDescription") << ", then: " << first;
    }
}

void MoneyWalk::paySubOrder() {
    if (subOrders.empty()) return;
    pay(subOrderPayment(pickOf(subOrders)));
}

void MoneyWalk::cancelSubOrder() {
    const std::string no = pickOf(world->orders);
    const auto listed = world->products->unpaid(kUser, no);
    if (listed.empty()) return;
    std::string heads;
    for (const auto& line : listed[pick(listed.size())]["lines"]) heads += textOf(line, "otherOrderHeadId") + ",";
    log += " cancel-products " + heads;
    send([&] { return world->products->cancel(formOf({{"userId", kUser}, {"otherOrderHeadIds", heads}})); });
}

void MoneyWalk::refund() {
    const std::string no = anyOrder();
    std::string ids = "/";
    for (std::size_t n = 1 + pick(3); n > 0; --n) ids += pickOf(tickets(no)) + "/";
    log += " refund " + ids;
    const json quote = replyOf(world->orderHost.refundFee(formOf(
        {{"userId", kUser}, {"orderNo", world->cipher.encryptField(no)}, {"orderheadId", world->cipher.encryptField(ids)}})));
    std::set<std::string> refundedBefore;
    for (const auto& t : world->order(no).value("tickets", json::array()))
        if (heldOf(t) == Held::Refunded) refundedBefore.insert(textOf(t, "orderHeadId"));
    int yes = 0;
    for (const auto& r : send([&] { return world->orderHost.refund(formOf({{"userId", kUser}, {"orderNo", no}, {"orderheadId", ids}})); }, true))
        yes += textOf(replyOf(r), "statusCode") == "Y";
    // Refunded once, and for what the quote said: the tickets newly being refunded cost what the
    // quote counts.
    EXPECT_LE(yes, 1) << "refunded twice";
    EXPECT_EQ(yes == 1, textOf(quote, "statusCode") == "Y") << quote.dump();
    long long moved = 0;
    for (const auto& t : world->order(no).value("tickets", json::array()))
        if (heldOf(t) == Held::Refunded && !refundedBefore.count(textOf(t, "orderHeadId"))) moved += centsOf(t, "ticketMoney");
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
    // To a later flight of its route on one of the walk's days: others of the account may fly it.
    std::vector<SampleFlight> flights;
    const auto leaves = minutesOf(textOf(ticket, "oriDate"), textOf(ticket, "oriTime"));
    for (const char* day : kDays)
        for (const auto& f : sampleFlights(textOf(ticket, "originCityCode"), textOf(ticket, "destCityCode"), day))
            if (f.cheapest() && minutesOf(f.date, f.takeoff) > leaves) flights.push_back(f);
    if (flights.empty()) return;
    const SampleFlight& flight = pickOf(flights);
    const std::string leg = ticket.value("ticketOrderType", "1");
    const std::string pairs = head + "," + flight.no + "-" + flight.date + "," + leg;
    log += " change " + pairs;
    const json calc = replyOf(world->change.calc(formOf({{"userId", kUser}, {"flightBgPairList", pairs}, {"orderType", leg}})));
    if (textOf(calc, "statusCode") != "Y") {
        log += " (refused: " + textOf(calc, "statusDescription") + ")";
        return;
    }
    const std::string appId = calc["flightChangeScheme"]["flightBgAppId"];
    auto submit = [&] {
        return world->change.submit(formOf({{"userId", kUser}, {"flightBgAppId", appId}, {"flightBgPairList", pairs}, {"orderType", leg}}));
    };
    const json first = replyOf(submit());
    if (textOf(first, "resubmitFlag") == "1") {
        // A seat held on the old flight: settled to a seat the page offers, one it does not, or
        // left to chance.
        static const std::vector<std::string> seats = {"12C", "15C", "20A", "", "99Z"};
        for (const auto& item : first["flightChangeSchemeDTO"]["flightChangeSchemeItems"])
            for (const char* key : {"firstFlightBgAppHeadId", "secondFlightBgAppHeadId"})
                if (!textOf(item, key).empty()) {
                    const std::string seat = pickOf(seats);
                    log += " seat " + seat;
                    world->change.reselectSeat(formOf({{"userId", kUser}, {"schemeId", textOf(item, key)}, {"seatId", seat}}));
                }
    }
    send(submit);
    changes.push_back(appId);
}

void MoneyWalk::payChange() {
    if (changes.empty()) return;
    pay(changePayment(pickOf(changes)));
}

void MoneyWalk::cancelChange() {
    if (changes.empty()) return;
    const std::string sig = pickOf(changes);
    log += " cancel-change " + sig;
    send([&] { return world->orderHost.cancelChange(formOf({{"userId", kUser}, {"flightBgAppId", sig}})); });
}

void MoneyWalk::payOrCancelOrder() {
    // Now and then an id that names nothing; mostly an order waiting for its payment.
    if (pick(8) == 0) {
        pay(orderPayment("B20319999"));
        return;
    }
    std::vector<std::string> unpaid;
    for (const auto& o : world->all())
        if (textOf(o, "needPay") == "true") unpaid.push_back(textOf(o, "orderNo"));
    const std::string no = pickOf(unpaid.empty() || pick(4) == 0 ? world->orders : unpaid);
    if (pick(3)) {
        pay(orderPayment(no));
        return;
    }
    log += " cancel-order " + no;
    send([&] { return world->orderHost.cancel(formOf({{"userId", kUser}, {"orderNo", no}})); });
}

void MoneyWalk::passTime() {
    // Ten minutes to two and a half hours: sales close, flights leave, unpaid orders lapse.
    const int minutes = 10 + static_cast<int>(pick(141));
    log += " +" + std::to_string(minutes) + "min";
    clock.setWallNow(clock.wallNow() + std::chrono::minutes(minutes));
}

void MoneyWalk::atOnce() {
    // Two to ten different requests at once: refunds beside product and change payments,
    // products and orders booked beside them.
    struct Job {
        std::function<Reply()> call;
        std::optional<Payment> payment;
        std::vector<std::string> refunded; // the tickets a refund names
        bool booking = false;              // an order booked: the reply's body is its number
        Reply reply;
    };
    std::vector<Job> jobs;
    for (std::size_t n = 2 + pick(9); n > 0; --n) {
        Job job;
        switch (pick(6)) {
        case 0: {
            const std::string no = pickOf(world->orders);
            const auto heads = tickets(no);
            std::string ids = "/";
            for (std::size_t k = 1 + pick(2); k > 0; --k) {
                job.refunded.push_back(pickOf(heads));
                ids += job.refunded.back() + "/";
            }
            log += " refund " + ids;
            job.call = [this, no, ids] {
                return world->orderHost.refund(formOf({{"userId", kUser}, {"orderNo", no}, {"orderheadId", ids}}));
            };
            break;
        }
        case 1:
        case 2:
        case 3: {
            if (pick(3) == 0 || (subOrders.empty() && changes.empty())) job.payment = orderPayment(pickOf(world->orders));
            else if (!subOrders.empty() && (changes.empty() || pick(2))) job.payment = subOrderPayment(pickOf(subOrders));
            else job.payment = changePayment(pickOf(changes));
            log += " pay " + job.payment->sig;
            job.call = [this, sig = job.payment->sig] {
                return world->payment.samplePaid(formOf({{"userId", kUser}, {"orderSig", sig}}));
            };
            break;
        }
        case 4: {
            const std::string head = anyTicket();
            const char* seat = pick(2) ? "3021" : "3022";
            const std::string list = json::array({{{"orderHeadId", head}, {"xprodList", json::array({{{"xprodId", "301"}, {"addInfo", seat}}})}}}).dump();
            log += " seat " + std::string(seat) + " for " + head;
            job.call = [this, list] { return world->products->book(formOf({{"userId", kUser}, {"bookList", list}})); };
            break;
        }
        default: {
            const std::string out = segmentOf(from, to, kDays[0], 1);
            const std::vector<Person> people = {kPeople[pick(std::size(kPeople))]};
            log += std::string(" book-order ") + out + " for " + people[0].family + people[0].given;
            job.booking = true;
            job.call = [this, doc = orderDocument(out, "", people)] { return Reply::text(200, world->book(doc)); };
            break;
        }
        }
        jobs.push_back(std::move(job));
    }
    std::vector<std::thread> threads;
    for (auto& job : jobs) threads.emplace_back([&job] { job.reply = job.call(); });
    for (auto& t : threads) t.join();
    std::map<std::string, int> refunds; // answered yes, by ticket
    for (auto& job : jobs) {
        if (job.payment) judge(*job.payment, {job.reply}, false);
        if (!job.refunded.empty() && textOf(replyOf(job.reply), "statusCode") == "Y")
            for (const auto& head : std::set<std::string>(job.refunded.begin(), job.refunded.end())) ++refunds[head];
        if (job.booking && !job.reply.body.empty()) world->added(job.reply.body);
        if (job.reply.body.find("subOrderId") != std::string::npos)
            subOrders.push_back(replyOf(job.reply)["bookSubProdBatchDto"]["subOrderId"]);
    }
    for (const auto& [head, yes] : refunds) {
        EXPECT_EQ(yes, 1) << "ticket " << head << " refunded " << yes << " times at once";
    }
}

void MoneyWalk::checkRules() {
    std::map<std::string, std::set<std::string>> seats;     // flight, day and seat -> the tickets holding it
    std::map<std::string, std::set<std::string>> documents; // flight, day and document -> live tickets
    std::set<std::string> paidSubOrders;                     // the sub-orders whose lines stand on tickets
    const std::vector<json> all = world->all();
    // The unpaid products listed, of the orders the walk bought some for.
    std::set<std::string> selling;
    for (const auto& sig : subOrders)
        if (const auto owner = world->products->ownerOf(kUser, sig)) selling.insert(owner->orderNo);
    EXPECT_EQ(all.size(), world->orders.size()) << "orders the walk did not book";
    for (const auto& o : all) {
        const std::string no = textOf(o, "orderNo");
        const bool waiting = textOf(o, "needPay") == "true";
        long long orderCents = 0;
        for (const auto& t : o["tickets"]) {
            const std::string head = textOf(t, "orderHeadId"), flight = textOf(t, "flightNo"), day = textOf(t, "oriDate");
            const Held held = heldOf(t);
            // Charged exactly for what it holds: its fare and taxes and each line it lists, each
            // line for the flight and the day it flies.
            long long sum = centsOf(t, "tktPrice") + centsOf(t, "portPay") + centsOf(t, "fuelPrice") + centsOf(t, "otherFy");
            std::vector<std::string> seatLines;
            for (const auto& line : t.value("xprodBeanOfGetSubProdBooked3s", json::array())) {
                sum += centsOf(line, "bookPrice");
                if (textOf(line, "subProdTypeId") == "3") seatLines.push_back(textOf(line, "seatName"));
                if (!textOf(line, "otherOrderNo").empty()) paidSubOrders.insert(textOf(line, "otherOrderNo"));
                EXPECT_EQ(textOf(line, "flightsNo"), flight) << "ticket " << head << " paid for another flight: " << line.dump();
                if (line.contains("oriTime")) {
                    EXPECT_EQ(textOf(line, "oriTime"), day) << "ticket " << head << " paid for another day: " << line.dump();
                }
            }
            EXPECT_EQ(centsOf(t, "ticketMoney"), sum) << "ticket " << head;
            EXPECT_LE(seatLines.size(), 1u) << "ticket " << head << " charged for seats it does not hold";
            if (seatLines.size() == 1) {
                EXPECT_EQ(textOf(t, "seatNo"), seatLines[0]) << "ticket " << head;
            }
            const std::string seat = textOf(t, "seatNo");
            if (!seat.empty()) {
                EXPECT_TRUE(kKnownSeats.count(seat)) << "ticket " << head << " in a seat no page offers: " << seat;
            }
            orderCents += centsOf(t, "ticketMoney");
            // One traveller a seat, one seat a traveller, on each flight.
            const std::string status = textOf(t, "ticketStatusDescript");
            const bool live = held != Held::Refunded && status != "已取消" && (status != "未出票" || waiting);
            if (live && !seat.empty()) seats[flight + " " + day + " " + seat].insert(head);
            if (live) documents[flight + " " + day + " " + documentOf(t)].insert(head);
            // A ticket refunded, being refunded, flown or cancelled takes nothing more: no product,
            // no change, no seat.
            if (held == Held::Refunded || held == Held::Left || status == "已取消" || status == "已使用") {
                json kept = {{"flightNo", flight}, {"oriDate", day}, {"oriTime", textOf(t, "oriTime")}, {"seatNo", seat},
                             {"ticketMoney", textOf(t, "ticketMoney")}, {"lines", t.value("xprodBeanOfGetSubProdBooked3s", json::array())}};
                const auto [was, first] = frozen.emplace(head, kept);
                if (!first) {
                    EXPECT_EQ(was->second, kept) << "ticket " << head << " (" << status << ") took more";
                }
            }
        }
        EXPECT_EQ(centsOf(o, "orderMoney"), orderCents) << no;
        // What waits for its payment is for a ticket that still takes it, on the flight and the
        // day it flies, and holds its seat.
        if (!selling.count(no)) continue;
        for (const auto& s : world->products->unpaid(kUser, no))
            for (const auto& line : s["lines"]) {
                const std::string head = textOf(line, "_orderHeadId");
                const json* t = sampleTicketOf(o, head);
                ASSERT_TRUE(t) << line.dump();
                EXPECT_EQ(heldOf(*t), Held::Open) << "unpaid for a ticket that takes nothing: " << line.dump();
                EXPECT_EQ(textOf(line, "flightsNo"), textOf(*t, "flightNo")) << "unpaid for a flight left: " << line.dump();
                EXPECT_EQ(textOf(line, "oriTime"), textOf(*t, "oriDate")) << "unpaid for a day left: " << line.dump();
                if (textOf(line, "subProdTypeId") == "3")
                    seats[textOf(*t, "flightNo") + " " + textOf(*t, "oriDate") + " " + textOf(line, "seatName")].insert(head);
            }
    }
    for (const auto& [seat, holders] : seats) {
        EXPECT_EQ(holders.size(), 1u) << "seat " << seat << " held by " << holders.size() << " tickets";
    }
    for (const auto& [document, holders] : documents) {
        EXPECT_EQ(holders.size(), 1u) << "document on " << document << " booked " << holders.size() << " times";
    }
    // A sub-order paid stands on its tickets, one unpaid does not.
    for (const auto& sig : std::set<std::string>(subOrders.begin(), subOrders.end())) {
        const auto owner = world->products->ownerOf(kUser, sig);
        EXPECT_EQ(owner && owner->paid, paidSubOrders.count(sig) > 0) << "sub-order " << sig;
    }
}

void MoneyWalk::walk(unsigned seed, int steps) {
    rng.seed(seed);
    subOrders.clear();
    changes.clear();
    frozen.clear();
    log.clear();
    seedWorld();
    if (HasFatalFailure()) return;
    const std::vector<std::pair<int, void (MoneyWalk::*)()>> actions = {
        {2, &MoneyWalk::bookOrder},    {6, &MoneyWalk::bookProducts}, {5, &MoneyWalk::paySubOrder},
        {1, &MoneyWalk::cancelSubOrder}, {2, &MoneyWalk::refund},     {4, &MoneyWalk::askChange},
        {4, &MoneyWalk::payChange},    {1, &MoneyWalk::cancelChange}, {3, &MoneyWalk::payOrCancelOrder},
        {4, &MoneyWalk::passTime},     {2, &MoneyWalk::atOnce}};
    int total = 0;
    for (const auto& a : actions) total += a.first;
    for (int step = 0; step < steps; ++step) {
        mode = std::max(0, static_cast<int>(pick(4)) - 1);
        int at = static_cast<int>(pick(static_cast<std::size_t>(total)));
        auto action = actions.front().second;
        for (const auto& a : actions)
            if ((at -= a.first) < 0) {
                action = a.second;
                break;
            }
        log += "\n" + std::to_string(step) + (action == &MoneyWalk::atOnce ? " different at once:"
                                               : mode == 0                  ? " once:"
                                               : mode == 1                  ? " twice:"
                                                                            : " at once:");
        (this->*action)();
        checkRules();
        if (HasFailure()) {
            ADD_FAILURE() << "seed " << seed << " (replay with LANYU_MONEY_SEED=" << seed << "), steps:" << log;
            return;
        }
    }
}

TEST_F(MoneyWalk, EveryRuleHoldsAfterEveryStepWhateverTheRequestsTheirOrderAndTheClock) {
    std::vector<unsigned> seeds;
    if (const char* given = std::getenv("LANYU_MONEY_SEED")) seeds.push_back(static_cast<unsigned>(std::strtoul(given, nullptr, 10)));
    else
        for (unsigned s = 1; s <= 8; ++s) seeds.push_back(s);
    for (unsigned seed : seeds) {
        walk(seed, 30);
        if (HasFailure()) return;
    }
}

} // namespace
} // namespace hostsim
