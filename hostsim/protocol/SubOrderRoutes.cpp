/*
 * Sells extra products for the tickets of a stored order and keeps each purchase as a sub-order
 * that is unpaid, paid or withdrawn. The offers lead to book, which prices and stores the lines;
 * list and cancel work on the unpaid ones, and payThrough connects a PaymentHost to pay and
 * payRefusal. Sub-orders live in subOrders_ under mutex_, the orders in the OrderStore, and a seat
 * booked but not yet paid is also noted on its order. Where a step needs both, mutex_ is taken
 * first and the store is entered inside it.
 */
#include "hostsim/protocol/SubOrderRoutes.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "hostsim/FakeHost.h"
#include "hostsim/Request.h"
#include "hostsim/protocol/PaymentRoutes.h"
#include "hostsim/sample/Images.h"
#include "hostsim/sample/SampleLocale.h"
#include "hostsim/sample/SampleOrders.h"

namespace hostsim {

namespace {
using nlohmann::json;

// Prices are in hundredths of a yuan, so 3000 is 30 yuan, and 0 marks a free product.
struct Priced {
    const char* name;
    long long cents;
};

// What the host sells, by its own ids: the client sends ids, the host sets every price.
const std::map<std::string, Priced>& seatTable() {
    static const std::map<std::string, Priced> t = {
        {"3021", {"12A", 3000}}, {"3022", {"12B", 3000}}, {"3050", {"20C", 0}}};
    return t;
}
const std::map<std::string, Priced>& pageProducts() {
    static const std::map<std::string, Priced> t = {
        {"88", {"牛肉饭", 2500}}, {"89", {"鸡肉饭", 2500}}, {"120", {"贵宾休息室", 8000}}};
    return t;
}
const std::map<std::string, Priced>& baggageTable() {
    // Keyed by the weight as text, so the map is sorted as text and "10" comes before "5", also in
    // the choices that offersOf lists.
    static const std::map<std::string, Priced> t = {{"5", {"逾重行李", 10000}}, {"10", {"逾重行李", 18000}}};
    return t;
}
constexpr const char* kSeatProduct = "301";
constexpr const char* kBaggageProduct = "601";
constexpr const char* kInsuranceProduct = "INS01";
constexpr long long kInsuranceCents = 2000;

std::string yuan(long long cents) { return "￥" + moneyText(cents); }

// Lets callers compare a field without knowing its type: the boolean true and the string "true"
// both read "true", the number 2 reads "2", and a missing or null field reads empty.
std::string text(const json& o, const char* key) {
    auto it = o.find(key);
    if (it == o.end() || it->is_null()) return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}

// Why a ticket takes no products: a refund of it is asked, its flight has left, its order was
// cancelled or is not paid; null while it takes them.
const char* closedTicket(const json& ticket) {
    switch (sampleTicketState(ticket)) {
    case SampleTicketState::Open: return nullptr;
    case SampleTicketState::Refunded: return SubOrderHost::kRefundedText;
    case SampleTicketState::Left: return SubOrderHost::kDepartedText;
    case SampleTicketState::Closed: break;
    }
    // The Closed state does not say why, so the ticket's own status text decides: cancelled if it
    // says so, otherwise not paid.
    return text(ticket, "ticketStatusDescript") == "已取消" ? SubOrderHost::kCancelledOrderText : SubOrderHost::kNotPaidText;
}

// Why the order sells no products: it is not paid, no ticket of it can still take them (the
// reason of its first), or the airline sells none on it.
const char* closedToProducts(const json& order) {
    if (text(order, "needPay") == "true") return SubOrderHost::kNotPaidText;
    const char* closed = nullptr;
    // One open ticket is enough to sell on the order. The loop stops there, and the order's own
    // sale flag has the last word.
    for (const auto& t : order.value("tickets", json::array())) {
        const char* why = closedTicket(t);
        if (!why) return text(order, "orderCanBuyXprod") == "true" ? nullptr : SubOrderHost::kNotOnSaleText;
        closed = closed ? closed : why;
    }
    // An order without tickets never sets a reason and so ends as not on sale.
    return closed ? closed : SubOrderHost::kNotOnSaleText;
}

bool isSeat(const json& line) { return text(line, "subProdTypeId") == "3"; }

// Whether a product line is for the flight its ticket flies now (a paid change moves it).
bool onTicketsFlight(const json& line, const json& ticket) {
    return text(line, "flightsNo") == text(ticket, "flightNo") && text(line, "oriTime") == text(ticket, "oriDate");
}

std::string segHeadIdOf(const json& order, const json& ticket) {
    // Names a segment rather than a ticket: order "1001" with leg "1" gives "1001-1" for all its
    // passengers on that leg.
    return text(order, "orderNo") + "-" + text(ticket, "ticketOrderType");
}

std::string html(const std::string& title, const std::string& body) {
    return "<html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body>" + body + "</body></html>";
}

std::string link(const std::string& href, const std::string& label) {
    return "<p><a href=\"" + href + "\">" + label + "</a></p>";
}

// Every byte of a query value escaped.
std::string percent(const std::string& text) {
    std::string out;
    // Read as unsigned so that bytes above 7F print as two digits: "A" becomes "%41" and the byte
    // E4 becomes "%E4". The buffer holds exactly the percent sign, two digits and the terminator.
    for (unsigned char c : text) {
        char buf[4];
        std::snprintf(buf, sizeof buf, "%%%02X", c);
        out += buf;
    }
    return out;
}

// The owner's order of that number among the store's.
json* orderIn(std::vector<StoredOrder>& orders, const std::string& userId, const std::string& orderNo) {
    // The result points into the vector, so it may be used only inside the store step that
    // supplied the orders.
    for (auto& e : orders)
        if (e.userId == userId && text(e.order, "orderNo") == orderNo) return &e.order;
    return nullptr;
}

// Why a seat of `lines` goes to no ticket of theirs: another ticket holds it on that flight, paid
// or waiting for a payment, or the lines name it for two tickets. Null when none does.
const char* seatTaken(const std::vector<StoredOrder>& orders, const json& lines) {
    std::map<std::string, std::string> named; // flight, day and seat -> the ticket naming it
    for (const auto& line : lines) {
        if (!isSeat(line)) continue;
        const std::string head = text(line, "_orderHeadId"), seat = text(line, "seatName");
        const auto held = sampleSeatsHeld(orders, text(line, "flightsNo"), text(line, "oriTime"));
        if (sampleSeatHeldByOther(held, seat, head)) return SubOrderHost::kSeatTakenText;
        // emplace keeps the first ticket named for a seat. If lines for tickets T1 and T2 both ask
        // for 12A on one flight and day, the second finds T1 there and is refused; the same ticket
        // again would pass.
        const auto [at, added] = named.emplace(text(line, "flightsNo") + "|" + text(line, "oriTime") + "|" + seat, head);
        if (!added && at->second != head) return SubOrderHost::kSeatTakenText;
    }
    return nullptr;
}

Reply statusN(const std::string& description) {
    return Reply::json({{"statusCode", "N"}, {"statusDescription", description}});
}
} // namespace

// The store is held by reference and must outlive this object. The base address is a function,
// asked when a page or an offer is built rather than here.
SubOrderHost::SubOrderHost(OrderStore& store, CipherKeys keys, std::function<std::string()> baseUrl)
    : store_(store), cipher_(std::move(keys)), baseUrl_(std::move(baseUrl)) {}

void SubOrderHost::failNext(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    faults_[path].push_back(std::move(reply));
}

// The five form handlers ask this before anything else, so a queued reply replaces the whole
// request: nothing is booked or cancelled behind it. The seat and product pages do not ask.
std::optional<Reply> SubOrderHost::takeFault(const std::string& path) {
    std::lock_guard lock(mutex_);
    auto& q = faults_[path];
    if (q.empty()) return std::nullopt;
    Reply r = std::move(q.front());
    q.pop_front();
    return r;
}

std::optional<json> SubOrderHost::order(const Request& r, const std::string& orderNo) const {
    if (orderNo.empty()) return std::nullopt;
    return store_.find(r.field("userId"), orderNo);
}

// Groups the order's open tickets by passenger name and gives each ticket its own set of offers.
// The caller passes in `seated` the tickets that already have a seat, because finding them needs
// mutex_ and this method does not take it.
json SubOrderHost::offersOf(const json& order, const std::string& lang, const std::set<std::string>& seated) const {
    const std::string base = baseUrl_();
    auto say = [&](const char* simplified) { return hostText(lang, simplified); };
    const std::string orderNo = text(order, "orderNo");
    json persons = json::array();
    std::vector<std::string> names;
    for (const auto& ticket : order.value("tickets", json::array())) {
        // A passenger whose tickets are all closed does not appear at all.
        if (closedTicket(ticket)) continue;
        const std::string name = text(ticket, "displayFamilyName");
        auto at = std::find(names.begin(), names.end(), name);
        if (at == names.end()) {
            names.push_back(name);
            persons.push_back({{"personName", name}, {"personTickets", json::array()}});
            // push_back may move the names, so the iterator is taken anew. names and persons grow
            // together, which lets the position in one serve as the index in the other.
            at = names.end() - 1;
        }
        const std::string seg = segHeadIdOf(order, ticket);
        const std::string query = "?orderNo=" + orderNo + "&segHeadId=" + seg;
        // The price here is text for display, in whole yuan. What is charged comes from the tables
        // or kInsuranceCents, so a changed price has to be changed in both places: "20" here goes
        // with 2000 cents there.
        auto offer = [&](int type, const char* typeName, int selectType, const char* content, const char* suggestion,
                         const char* price, const char* subProdId) {
            return json{{"xTypeId", std::to_string(type)}, {"xTypeName", say(typeName)}, {"selectType", selectType},
                        {"selectDefault", "0"}, {"serviceIcon", ""}, {"goUrl", ""}, {"displayContent", say(content)},
                        {"tip", ""}, {"tipIconUrl", ""}, {"suggestion", say(suggestion)}, {"price", price},
                        {"priceDisplay", std::string("￥") + price}, {"moneyCodeDisplay", "￥"}, {"insCompId", ""},
                        {"subProdId", subProdId}, {"addInfo", ""}};
        };
        json insurance = offer(1, "航空意外险", 0, "", "", "20", kInsuranceProduct);
        insurance["displayContent"] = say("航空意外险") + " " + say("保额80万元") + " <a href='" + base + "xprod/terms'>" +
                                      say("保险条款") + "</a>";
        // Offered switched on for the outbound flight; the return's is the traveller's to switch on,
        // and so is a second one for a passenger whose ticket already holds an insurance.
        bool insured = text(ticket, "insFee") != "" && text(ticket, "insFee") != "0";
        // The ticket counts as insured through its fee or through a booked product of type "1";
        // either one is enough.
        for (const auto& held : ticket.value("xprodBeanOfGetSubProdBooked3s", json::array()))
            insured = insured || text(held, "subProdTypeId") == "1";
        // The "||" binds tighter than "?:", so a return leg or an existing insurance each switches
        // the default off.
        insurance["selectDefault"] = text(ticket, "ticketOrderType") == "2" || insured ? "0" : "1";
        insurance["insCompId"] = "11";
        insurance["serviceIcon"] = base + kIconPath + "insurance.png";
        json seat = offer(3, "网上选座", 1, "提前选定心仪座位", "选择座位", "30", kSeatProduct);
        seat["goUrl"] = base + kSeatMapPath + query;
        seat["serviceIcon"] = base + kIconPath + "seat.png";
        json baggage = offer(6, "逾重行李", 2, "预付逾重行李更优惠", "请选择", "100", kBaggageProduct);
        json choices = json::array();
        for (const auto& [weight, p] : baggageTable())
            choices.push_back({{"baggageWeight", weight}, {"overBaggageFee", moneyText(p.cents)},
                               {"content", say(p.name) + " " + weight + say("公斤") + " " + yuan(p.cents)},
                               {"title", weight + say("公斤")}});
        // The choices travel as JSON text inside a string field, so the reader has to parse that
        // field a second time.
        baggage["addInfo"] = choices.dump();
        baggage["serviceIcon"] = base + kIconPath + "baggage.png";
        json meal = offer(5, "机上餐食", 1, "预订机上热餐", "选择餐食", "25", "");
        meal["goUrl"] = base + kMealPath + query;
        meal["serviceIcon"] = base + kIconPath + "meal.png";
        json lounge = offer(8, "贵宾休息室", 1, "贵宾休息室，候机更舒适", "选择休息室", "80", "");
        lounge["goUrl"] = base + kLoungePath + query;
        lounge["tip"] = say("贵宾休息室仅在出发机场开放，请提前两小时到达");
        lounge["serviceIcon"] = base + kIconPath + "lounge.png"; // a page, not a picture
        // A ticket holding a seat, paid or waiting for its payment, is offered no second one.
        json xprods = json::array({insurance, seat, baggage, meal, lounge});
        // Index 1 is the seat in the array just above; reordering that array means changing this
        // number.
        if (seated.count(text(ticket, "orderHeadId"))) xprods.erase(1);
        persons[at - names.begin()]["personTickets"].push_back(
            {{"orderHeadId", text(ticket, "orderHeadId")},
             {"segHeadId", seg},
             {"ticketType", text(ticket, "ticketOrderType") == "2" ? 2 : 1},
             {"originCity", say(text(ticket, "originCity").c_str())},
             {"destCity", say(text(ticket, "destCity").c_str())},
             {"xprods", xprods}});
    }
    // No "statusCode": the host answers offers without one.
    return {{"statusDescription", ""}, {"moneyClassId", text(order, "moneyClassId")}, {"persons", persons}};
}

Reply SubOrderHost::offers(const Request& r) {
    if (auto f = takeFault(kOffersPath)) return *f;
    auto o = order(r, r.field("orderNo"));
    if (!o) return statusN(kNoOrderText);
    if (const char* closed = closedToProducts(*o)) return statusN(closed);
    // Done before the seats are looked up, so a sub-order that can no longer be paid does not keep
    // the seat offer away from its ticket.
    withdrawClosed(r.field("userId"), text(*o, "orderNo"));
    std::set<std::string> seated;
    {
        // seatHeld and seatWaiting read subOrders_ without locking, so the lock is taken here for
        // both.
        std::lock_guard lock(mutex_);
        for (const auto& t : o->value("tickets", json::array())) {
            // A stand-alone line with just the fields that mark a seat and its ticket, enough to
            // put the booking checks to use. Which text seatHeld returns does not matter here,
            // only that it is not null.
            const json asked = json::array({{{"subProdTypeId", "3"}, {"_orderHeadId", text(t, "orderHeadId")}}});
            if (seatHeld(r.field("userId"), *o, asked) || seatWaiting(r.field("userId"), *o, asked))
                seated.insert(text(t, "orderHeadId"));
        }
    }
    return Reply::json(offersOf(*o, r.field("lang"), seated));
}

// An unknown order or segment gives an empty list, not an "N". A known segment gives one row for
// each of its tickets.
Reply SubOrderHost::seats(const Request& r) {
    if (auto f = takeFault(kSeatsPath)) return *f;
    json list = json::array();
    if (auto o = order(r, r.field("orderNo")))
        for (const auto& ticket : o->value("tickets", json::array()))
            if (segHeadIdOf(*o, ticket) == r.field("segHeadId"))
                list.push_back({{"personName", text(ticket, "displayFamilyName")},
                                {"orderHeadId", text(ticket, "orderHeadId")},
                                {"seatNo", text(ticket, "seatNo")}});
    return Reply::json(list);
}

Reply SubOrderHost::book(const Request& r) {
    if (auto f = takeFault(kBookPath)) return *f;
    const std::string userId = r.field("userId");
    const json items = json::parse(r.field("bookList"), nullptr, false);
    if (!items.is_array() || items.empty()) return statusN(kNoProductText);
    // The order holding the tickets (every ticket must be the user's, of one order).
    std::optional<json> owner;
    // The first item's ticket decides the owning order, searched in both lists of the user. The
    // other items are held against that order further down, so a ticket from elsewhere ends the
    // booking.
    for (int tab : {0, 1})
        for (const auto& o : store_.list(userId, tab))
            for (const auto& t : o.value("tickets", json::array()))
                if (text(t, "orderHeadId") == text(items.front(), "orderHeadId")) owner = o;
    if (!owner) return statusN(kNoOrderText);
    if (const char* closed = closedToProducts(*owner)) return statusN(closed);
    SubOrder sub;
    sub.userId = userId;
    sub.orderNo = text(*owner, "orderNo");
    int n = 0;
    {
        std::lock_guard lock(mutex_);
        // The number is used up even if the booking is refused later, so numbers may have gaps but
        // are not given out twice.
        n = next_++;
    }
    char number[32];
    // Order "1001" with n = 7 gives "X1001007".
    std::snprintf(number, sizeof number, "X%s%03d", sub.orderNo.c_str(), n);
    sub.number = number;
    for (const auto& item : items) {
        const json* ticket = nullptr;
        for (const auto& t : (*owner)["tickets"])
            if (text(t, "orderHeadId") == text(item, "orderHeadId")) ticket = &t;
        if (!ticket) return statusN(kNoOrderText);
        if (const char* closed = closedTicket(*ticket)) return statusN(closed);
        // One id per item, shared by its products: with n = 7 the first item gets "H700", and if
        // that adds two lines the next gets "H702". The ranges of different sub-orders stay apart
        // while one has at most a hundred lines. cancel finds sub-orders by these ids.
        const std::string head = "H" + std::to_string(n * 100 + static_cast<int>(sub.lines.size()));
        // Adds the price and the line together, so cents stays the sum of the lines.
        // "_orderHeadId" is the ticket's id and ties the line to it for later checks, whereas
        // "otherOrderHeadId" belongs to the sub-order.
        auto line = [&](const std::string& id, const std::string& typeId, const std::string& name, long long cents,
                        const std::string& seat) {
            sub.cents += cents;
            const std::string leg = text(*ticket, "ticketOrderType");
            sub.lines.push_back({{"bookPrice", moneyText(cents)}, {"bookPriceDisplay", yuan(cents)}, {"cardNo", text(*ticket, "cardNo")},
                                 {"cardTypeId", text(*ticket, "cardTypeId")}, {"cardTypeName", text(*ticket, "cardTypeName")},
                                 {"flagId", "0"}, {"flightType", leg},
                                 {"flightTypeDisplay", hostText(r, leg == "2" ? "返程" : "去程")},
                                 {"flightsNo", text(*ticket, "flightNo")}, {"moneyClassId", "0"}, {"moneyClassName", "CNY"},
                                 {"oriTime", text(*ticket, "oriDate")}, {"oriTimeSys", "0"}, {"otherInfo", ""},
                                 {"otherOrderHeadId", head}, {"otherOrderNo", sub.number}, {"seatName", seat},
                                 {"segment", leg}, {"subProdId", id}, {"subProdName", name}, {"subProdTypeId", typeId},
                                 {"travType", "1"}, {"userFamName", text(*ticket, "displayFamilyName")}, {"userPerName", ""},
                                 {"userFamNameDisplay", text(*ticket, "displayFamilyName")},
                                 {"_orderHeadId", text(*ticket, "orderHeadId")}});
        };
        // A seat or baggage is picked by the product id together with "addInfo", a meal or lounge
        // by the id alone. An unknown "addInfo" falls through to the refusal, since pageProducts
        // has neither of those two ids.
        for (const auto& x : item.value("xprodList", json::array())) {
            const std::string id = text(x, "xprodId"), info = text(x, "addInfo");
            if (id == kSeatProduct && seatTable().count(info)) {
                const auto& s = seatTable().at(info);
                line(id, "3", hostText(r, "座位") + " " + s.name, s.cents, s.name);
            } else if (id == kBaggageProduct && baggageTable().count(info)) {
                line(id, "6", hostText(r, baggageTable().at(info).name) + " " + info + hostText(r, "公斤"),
                     baggageTable().at(info).cents, "");
            } else if (pageProducts().count(id)) {
                line(id, id == "120" ? "8" : "5", hostText(r, pageProducts().at(id).name), pageProducts().at(id).cents, "");
            } else {
                // Leaving halfway is harmless to the stored data: sub is still local, and nothing
                // has been written to the order.
                return statusN(kNoProductText);
            }
        }
        for (const auto& i : item.value("insurList", json::array())) {
            if (text(i, "insurProdId") != kInsuranceProduct) return statusN(kNoProductText);
            line(kInsuranceProduct, "1", hostText(r, "航空意外险"), kInsuranceCents, "");
        }
    }
    // Kept apart because sub is moved into subOrders_ before the answer is written.
    const std::string no = sub.number;
    // Takes mutex_ itself, so it has to run before the block below. It clears out lines that would
    // otherwise count as a seat still waiting.
    withdrawClosed(userId, sub.orderNo);
    {
        // Checked where it is stored, in one step with the seats of every order: of two bookings
        // at once, the second sees the first's seat.
        std::lock_guard lock(mutex_);
        const char* refused = nullptr;
        store_.transact([&](std::vector<StoredOrder>& orders) {
            json* o = orderIn(orders, userId, sub.orderNo);
            // Set inside the store step and read after it; null means accepted. On a refusal the
            // step ends before the order is touched.
            refused = !o ? kNoOrderText : seatRefusal(userId, *o, sub.lines, orders);
            if (refused) return;
            // Each note carries the sub-order's number, by which releaseSeats takes it away again
            // once the sub-order is cancelled or paid.
            for (const auto& line : sub.lines)
                if (isSeat(line))
                    (*o)["_unpaidSeats"].push_back({{"orderHeadId", text(line, "_orderHeadId")},
                                                    {"flightNo", text(line, "flightsNo")},
                                                    {"date", text(line, "oriTime")},
                                                    {"seat", text(line, "seatName")},
                                                    {"subOrder", sub.number}});
        });
        if (refused) return statusN(refused);
        subOrders_.push_back(std::move(sub));
    }
    // Outside the block, because refreshFlags goes through unpaid, which locks mutex_ again.
    refreshFlags(userId, text(*owner, "orderNo"));
    return Reply::json({{"statusCode", "Y"}, {"statusDescription", ""}, {"bookSubProdBatchDto", {{"subOrderId", no}}},
                        {"moneyClassCode", "CNY"}});
}

// Gives an order that claims unpaid products, but has no sub-order here, one made-up seat line for
// 30 yuan on its first ticket, so that the list has something to show. The caller must hold
// mutex_.
void SubOrderHost::seedUnpaid(const std::string& userId, const json& o) {
    const std::string key = userId + "/" + text(o, "orderNo");
    if (text(o, "existNotPayXprod") != "true" || seeded_.count(key) || o.value("tickets", json::array()).empty()) return;
    // Marked before the next check, so an order is considered once. Paying or cancelling its
    // products later does not bring the made-up one back.
    seeded_.insert(key);
    for (const auto& s : subOrders_)
        if (s.userId == userId && s.orderNo == text(o, "orderNo")) return; // its products are the host's own
    const json& t = o["tickets"].front();
    SubOrder sub;
    sub.userId = userId;
    sub.orderNo = text(o, "orderNo");
    sub.number = "X" + sub.orderNo + "000";
    sub.cents = 3000;
    sub.lines.push_back({{"bookPrice", moneyText(3000)}, {"bookPriceDisplay", yuan(3000)}, {"flightType", text(t, "ticketOrderType")},
                         {"flightTypeDisplay", "去程"}, {"flightsNo", text(t, "flightNo")}, {"oriTime", text(t, "oriDate")},
                         {"moneyClassName", "CNY"},
                         {"otherOrderHeadId", "H0"}, {"otherOrderNo", sub.number}, {"seatName", "15C"},
                         {"subProdId", kSeatProduct}, {"subProdName", "座位 15C"}, {"subProdTypeId", "3"},
                         {"userFamName", text(t, "displayFamilyName")}, {"userFamNameDisplay", text(t, "displayFamilyName")},
                         {"_orderHeadId", text(t, "orderHeadId")}});
    subOrders_.push_back(std::move(sub));
}

// Holds the unpaid sub-orders against the order as it is now. Lines whose ticket is gone, closed
// or moved to another flight are dropped; if none is left, the sub-order is withdrawn with the
// first reason found. Paid and already withdrawn ones stay as they are.
void SubOrderHost::withdrawClosed(const std::string& userId, const std::string& orderNo) {
    const auto order = store_.find(userId, orderNo);
    if (!order) return;
    std::lock_guard lock(mutex_);
    for (auto& s : subOrders_) {
        if (s.paid || !s.withdrawn.empty() || s.userId != userId || s.orderNo != orderNo) continue;
        json kept = json::array();
        long long cents = 0;
        const char* why = nullptr;
        for (const auto& line : s.lines) {
            const json* t = sampleTicketOf(*order, text(line, "_orderHeadId"));
            // The null test on t comes first, and a missing ticket already sets closed, so the
            // flight comparison below does not run without a ticket.
            const char* closed = t ? closedTicket(*t) : kNoOrderText;
            if (!closed && !onTicketsFlight(line, *t)) closed = kFlightChangedText;
            if (closed) {
                why = why ? why : closed;
                continue;
            }
            // The total is counted afresh from what stays: a 3000 seat on a refunded ticket and a
            // 2500 meal on an open one leave 2500.
            cents += moneyCents(line["bookPrice"]);
            kept.push_back(line);
        }
        // A withdrawn sub-order keeps its old lines and total; the text in withdrawn is what takes
        // it out of the unpaid ones.
        if (kept.empty()) s.withdrawn = why ? why : kNoProductText;
        else s.lines = std::move(kept), s.cents = cents;
    }
}

// Looks in two places for a seat the ticket has paid for: the products booked on the ticket and
// the paid sub-orders. The caller must hold mutex_.
const char* SubOrderHost::seatHeld(const std::string& userId, const json& order, const json& lines) const {
    for (const auto& line : lines) {
        if (!isSeat(line)) continue;
        const std::string head = text(line, "_orderHeadId");
        std::vector<std::string> held; // the names of the seats the ticket paid for
        if (const json* t = sampleTicketOf(order, head))
            for (const auto& h : t->value("xprodBeanOfGetSubProdBooked3s", json::array()))
                if (isSeat(h)) held.push_back(text(h, "seatName"));
        for (const auto& s : subOrders_)
            if (s.paid && s.userId == userId && s.orderNo == text(order, "orderNo"))
                for (const auto& l : s.lines)
                    if (isSeat(l) && text(l, "_orderHeadId") == head) held.push_back(text(l, "seatName"));
        if (held.empty()) continue;
        // For a ticket that holds 12A, asking for 12A again gives kSeatHeldText and asking for 12B
        // gives kSeatPaidText.
        return std::count(held.begin(), held.end(), text(line, "seatName")) ? kSeatHeldText : kSeatPaidText;
    }
    return nullptr;
}

// Tells whether a ticket with a seat in `lines` already has one in an unpaid sub-order that is not
// withdrawn, whichever seat that is. The caller must hold mutex_.
bool SubOrderHost::seatWaiting(const std::string& userId, const json& order, const json& lines) const {
    std::set<std::string> seated;
    for (const auto& line : lines)
        if (isSeat(line)) seated.insert(text(line, "_orderHeadId"));
    for (const auto& s : subOrders_)
        if (!s.paid && s.withdrawn.empty() && s.userId == userId && s.orderNo == text(order, "orderNo"))
            for (const auto& l : s.lines)
                if (isSeat(l) && seated.count(text(l, "_orderHeadId"))) return true;
    return false;
}

// Goes from the booking itself outward: a ticket given two seats, a seat it has paid for, one
// still waiting for payment, and last a seat that belongs to somebody else. The first reason found
// is the one reported.
const char* SubOrderHost::seatRefusal(const std::string& userId, const json& order, const json& lines,
                                      const std::vector<StoredOrder>& orders) const {
    std::set<std::string> seated;
    for (const auto& line : lines)
        if (isSeat(line) && !seated.insert(text(line, "_orderHeadId")).second) return kSeatTwiceText;
    if (const char* held = seatHeld(userId, order, lines)) return held;
    if (seatWaiting(userId, order, lines)) return kSeatUnpaidText;
    return seatTaken(orders, lines);
}

// Repeats the checks of the tickets at the time of payment. Unlike seatRefusal it does not ask
// seatWaiting: the sub-order being paid is itself still waiting and would block its own payment.
const char* SubOrderHost::payBlocked(const std::string& userId, const json& order, const json& lines,
                                     const std::vector<StoredOrder>& orders) const {
    for (const auto& line : lines) {
        const json* t = sampleTicketOf(order, text(line, "_orderHeadId"));
        if (!t) return kNoOrderText;
        if (const char* closed = closedTicket(*t)) return closed;
        if (!onTicketsFlight(line, *t)) return kFlightChangedText;
    }
    if (const char* held = seatHeld(userId, order, lines)) return held;
    return seatTaken(orders, lines);
}

void SubOrderHost::releaseSeats(json& order, const std::set<std::string>& subOrders) {
    const auto waiting = order.find("_unpaidSeats");
    if (waiting == order.end() || !waiting->is_array()) return;
    json kept = json::array();
    // Rebuilds the list without the notes of the given sub-orders; an order that has no such list
    // was left alone above.
    for (const auto& w : *waiting)
        if (!subOrders.count(text(w, "subOrder"))) kept.push_back(w);
    *waiting = std::move(kept);
}

std::vector<json> SubOrderHost::unpaid(const std::string& userId, const std::string& orderNo) {
    // Withdraws first, so what is returned can still be paid. Both steps lock mutex_ for
    // themselves, so callers must not hold it.
    withdrawClosed(userId, orderNo);
    std::lock_guard lock(mutex_);
    std::vector<json> out;
    for (const auto& s : subOrders_)
        if (!s.paid && s.withdrawn.empty() && s.userId == userId && s.orderNo == orderNo)
            out.push_back({{"otherOrderNo", s.number}, {"lines", s.lines}, {"cents", s.cents}});
    return out;
}

// Finds withdrawn sub-orders too and reports them as not paid, which lets payRefusal go on and
// give their reason.
std::optional<SubOrderHost::Owner> SubOrderHost::ownerOf(const std::string& userId, const std::string& subOrderNo) {
    std::lock_guard lock(mutex_);
    for (const auto& s : subOrders_)
        if (s.userId == userId && s.number == subOrderNo) return Owner{s.orderNo, s.paid};
    return std::nullopt;
}

Reply SubOrderHost::list(const Request& r) {
    if (auto f = takeFault(kListPath)) return *f;
    // The order number arrives enciphered here, while offers and seats read theirs in the clear. A
    // number that cannot be deciphered is treated as an unknown order.
    const auto orderNo = cipher_.decryptField(r.field("flightsOrderNo"));
    auto o = orderNo ? order(r, *orderNo) : std::nullopt;
    if (!o) return statusN(kNoOrderText);
    {
        // seedUnpaid needs the lock held and unpaid takes it itself, so the block ends between the
        // two.
        std::lock_guard lock(mutex_);
        seedUnpaid(r.field("userId"), *o);
    }
    json beans = json::array();
    for (const auto& s : unpaid(r.field("userId"), *orderNo)) {
        json maps = json::object();
        // Taken by copy, because the internal "_orderHeadId" is removed before the line goes out.
        // It serves first in the group's name: leg "1" of ticket "T5" gives "1-T5".
        for (auto line : s["lines"]) {
            const std::string group = text(line, "flightType") + "-" + text(line, "_orderHeadId");
            line.erase("_orderHeadId");
            maps[group].push_back(line);
        }
        const long long cents = s["cents"].get<long long>();
        beans.push_back({{"bookTime", ""}, {"factMoney", moneyText(cents)}, {"ifPayTogether", "1"}, {"maps", maps},
                         {"moneyClassId", "0"}, {"moneyClassName", "CNY"}, {"otherOrderNo", s["otherOrderNo"]},
                         {"payFlag", "0"}, {"receiveMoney", moneyText(cents)}, {"factMoneyDisplay", yuan(cents)}});
    }
    return Reply::json({{"statusCode", "Y"}, {"statusDescription", ""}, {"getSubOrderResult2", {{"beanOfGetSubOrders", beans}}}});
}

Reply SubOrderHost::cancel(const Request& r) {
    if (auto f = takeFault(kCancelPath)) return *f;
    const std::string userId = r.field("userId");
    std::set<std::string> heads;
    const std::string ids = r.field("otherOrderHeadIds");
    // Cuts the ids at the commas and skips empty pieces. For "H700,H702" the ends are 4 and 9: the
    // last search finds no comma, min turns that into the length, and start becomes 10, which ends
    // the loop.
    for (std::size_t start = 0; start < ids.size();) {
        const auto end = std::min(ids.find(',', start), ids.size());
        if (end > start) heads.insert(ids.substr(start, end - start));
        start = end + 1;
    }
    std::set<std::string> touched;
    {
        // Kept, cancelled: a payment of it asked from a page shown before is refused with why.
        std::lock_guard lock(mutex_);
        std::set<std::string> cancelled;
        for (auto& s : subOrders_) {
            if (s.paid || !s.withdrawn.empty() || s.userId != userId) continue;
            // One matching line cancels the whole sub-order, including lines of other tickets that
            // were not named.
            for (const auto& line : s.lines)
                if (heads.count(text(line, "otherOrderHeadId"))) {
                    touched.insert(s.orderNo);
                    cancelled.insert(s.number);
                    s.withdrawn = kCancelledText;
                    break;
                }
        }
        // Their seats go back to the flight.
        for (const auto& no : touched) store_.update(userId, no, [&](json& o) { releaseSeats(o, cancelled); });
    }
    if (touched.empty()) return statusN(kNoSubOrderText);
    for (const auto& no : touched) refreshFlags(userId, no);
    return Reply::json({{"statusCode", "Y"}, {"statusDescription", ""}});
}

// An empty text means there is nothing to refuse here, which includes a number this user has no
// sub-order for and one already paid. It charges nothing; pay makes the binding check again.
std::string SubOrderHost::payRefusal(const std::string& userId, const std::string& subOrderNo) {
    const auto owner = ownerOf(userId, subOrderNo);
    if (!owner || owner->paid) return {};
    withdrawClosed(userId, owner->orderNo);
    std::lock_guard lock(mutex_);
    for (const auto& s : subOrders_)
        if (s.userId == userId && s.number == subOrderNo) {
            // A reason already recorded, such as a cancellation, goes before the fresh checks.
            if (!s.withdrawn.empty()) return s.withdrawn;
            std::string why;
            // Entered only to read: the seat check needs the orders of all users at one moment.
            // The text is copied out into why.
            store_.transact([&](std::vector<StoredOrder>& orders) {
                if (json* o = orderIn(orders, userId, s.orderNo))
                    if (const char* blocked = payBlocked(userId, *o, s.lines, orders)) why = blocked;
            });
            return why;
        }
    return {};
}

// Returns true only if this call charged the sub-order. An unknown, paid or withdrawn one gives
// false, as does one that payBlocked turns down, so a second call for the same number charges
// nothing.
bool SubOrderHost::pay(const std::string& userId, const std::string& subOrderNo) {
    std::string orderNo;
    {
        // Its tickets and seats are checked in the step of the store that charges them: a refund,
        // a paid change or another payment landing in between is seen.
        std::lock_guard lock(mutex_);
        auto s = std::find_if(subOrders_.begin(), subOrders_.end(), [&](const SubOrder& x) {
            return !x.paid && x.withdrawn.empty() && x.userId == userId && x.number == subOrderNo;
        });
        if (s == subOrders_.end()) return false;
        bool charged = false;
        store_.transact([&](std::vector<StoredOrder>& orders) {
            json* o = orderIn(orders, userId, s->orderNo);
            // Returning here leaves charged false and the order unchanged.
            if (!o || payBlocked(userId, *o, s->lines, orders)) return;
            charged = true;
            // The products now stand on their tickets with their money, as the order detail
            // lists them and a refund returns them; sold in yuan, they count in the order's
            // currency.
            const SampleMoney& currency = sampleMoney(text(*o, "moneyClassId"));
            for (auto& t : (*o)["tickets"])
                for (const auto& line : s->lines)
                    if (text(line, "_orderHeadId") == text(t, "orderHeadId")) {
                        // The cast comes before the multiplication, so the charge is in whole
                        // units of the order's currency: 3000 cents are 30 yuan, and if those
                        // converted to 4.2, the cast would leave 4 and cents would be 400.
                        const long long cents = static_cast<long long>(
                                                    sampleConvert(static_cast<double>(moneyCents(line["bookPrice"])) / 100, currency)) *
                                                100;
                        // A copy is changed, so the sub-order's own lines keep their price in
                        // yuan.
                        json booked = line;
                        booked.erase("_orderHeadId");
                        booked["bookPrice"] = moneyText(cents);
                        booked["bookPriceDisplay"] = currency.symbol + moneyText(cents);
                        booked["moneyClassId"] = currency.id;
                        t["xprodBeanOfGetSubProdBooked3s"].push_back(booked);
                        // Insurance goes to its own fee, the one offersOf reads to see whether a
                        // ticket is insured; other products share "xprodFee".
                        chargeTicket(*o, t, text(line, "subProdTypeId") == "1" ? "insFee" : "xprodFee", cents);
                        // A seat bought is the ticket's seat.
                        if (text(line, "subProdTypeId") == "3") t["seatNo"] = text(line, "seatName");
                    }
            // In the same store step as the booking on the ticket, so the seat passes from waiting
            // to paid without a moment in which it looks free.
            releaseSeats(*o, {s->number});
        });
        if (!charged) return false;
        // Set only after the store step has gone through; from here on the sub-order is no longer
        // listed, cancelled or withdrawn.
        s->paid = true;
        orderNo = s->orderNo;
    }
    refreshFlags(userId, orderNo);
    return true;
}

// Replaces the order's whole list of unpaid products with the current one, so with nothing left to
// pay it writes an empty list. It must be called without mutex_, which unpaid locks.
void SubOrderHost::refreshFlags(const std::string& userId, const std::string& orderNo) {
    // The store shows the products of the tickets still open to them (SampleOrders.h).
    json lines = json::array();
    for (const auto& s : unpaid(userId, orderNo))
        for (const auto& line : s["lines"])
            lines.push_back({{"orderHeadId", text(line, "_orderHeadId")}, {"cents", moneyCents(line["bookPrice"])}});
    store_.update(userId, orderNo, [&](json& o) { o["_unpaidXprod"] = lines; });
}

Reply SubOrderHost::seatMap(const Request& r) const {
    const std::string at = baseUrl_() + kSeatMapPath + "/";
    auto say = [&](const char* simplified) { return hostText(r, simplified); };
    // The texts go into the query of a link, so they are percent-encoded once here and used for
    // several seats.
    const std::string taken = percent(say(kSeatTakenText)), own = percent(say(kSeatHeldText));
    // Who holds each seat on the segment's flight: its own passengers or other travellers.
    std::map<std::string, std::string> holders; // seat -> a passenger of the segment, "" for another ticket
    store_.transact([&](std::vector<StoredOrder>& orders) {
        for (const auto& e : orders) {
            if (text(e.order, "orderNo") != r.field("orderNo")) continue;
            std::map<std::string, std::string> names; // the segment's tickets by id
            std::string flightNo, date;
            for (const auto& t : e.order.value("tickets", json::array()))
                if (segHeadIdOf(e.order, t) == r.field("segHeadId")) {
                    names[text(t, "orderHeadId")] = text(t, "displayFamilyName");
                    // The first ticket found gives flight and day for the whole segment.
                    if (flightNo.empty()) flightNo = text(t, "flightNo"), date = text(t, "oriDate");
                }
            if (names.empty()) continue;
            for (const auto& [seat, heads] : sampleSeatsHeld(orders, flightNo, date)) {
                // Starts as held by another traveller and is overwritten if one of the holding
                // tickets belongs to the segment, so a name wins over the empty text.
                holders[seat] = "";
                for (const auto& head : heads)
                    if (names.count(head)) holders[seat] = names[head];
            }
            return;
        }
    });
    std::string body = "<p>" + say("座位图") + "</p>";
    for (const auto& [id, seat] : seatTable()) {
        const std::string choose = at + "chooseSeat?seatId=" + id + "&seatNo=" + seat.name + "&price=" + moneyText(seat.cents);
        // Three cases: no entry is a seat to choose, an empty name a seat taken by others, and a
        // name the segment's own seat. The link is the same in each, and "warnMsg" tells them
        // apart.
        const auto holder = holders.find(seat.name);
        if (holder == holders.end())
            body += link(choose + "&warnMsg=canChoose",
                         std::string(seat.name) + " " + (seat.cents ? yuan(seat.cents) : say("免费")));
        else if (holder->second.empty())
            body += link(choose + "&warnMsg=" + taken, std::string(seat.name) + " " + say("已占用"));
        else
            body += link(choose + "&warnMsg=" + own, std::string(seat.name) + " " + say("您的座位") + " " + holder->second);
    }
    // Seat 1A is not in seatTable: it is shown as taken whatever the orders hold, and book would
    // not accept its id.
    body += link(at + "chooseSeat?seatId=3001&seatNo=1A&price=50&warnMsg=" + taken, "1A " + say("已占用")) +
            link(at + "cancelSeat?seatId=&seatNo=&price=&warnMsg=canCancel", say("取消选座"));
    return Reply::text(200, html(say("座位图"), body), {{"Content-Type", "text/html; charset=utf-8"}});
}

Reply SubOrderHost::productPage(const Request& r) const {
    // One handler serves both pages, and the path of the request decides which.
    const bool lounge = r.path.find(kLoungePath) != std::string::npos;
    const std::string at = baseUrl_() + (lounge ? kLoungePath : kMealPath) + "/";
    auto say = [&](const char* simplified) { return hostText(r, simplified); };
    std::string body;
    // The price is written out in whole yuan for the page, and book charges by the id from
    // pageProducts, so "80" here has to agree with 8000 there.
    auto product = [&](const char* id, const char* name, const char* price) {
        return link(at + "buyFood?sxId=" + id + "&xprodName=" + percent(say(name)) + "&xprodPrice=" + price,
                    say(name) + " ￥" + price);
    };
    if (lounge) body = product("120", "贵宾休息室", "80");
    else body = product("88", "牛肉饭", "25") + product("89", "鸡肉饭", "25");
    body += link(at + "cancelFood?sxId=0", say(lounge ? "不需要休息室" : "不需要餐食"));
    return Reply::text(200, html(say(lounge ? "贵宾休息室" : "机上餐食"), body), {{"Content-Type", "text/html; charset=utf-8"}});
}

std::shared_ptr<SubOrderHost> installSubOrderRoutes(FakeHost& host, OrderStore& store, CipherKeys keys) {
    // Keeps a reference to the host, which therefore has to outlive the sub-order object.
    auto subs = std::make_shared<SubOrderHost>(store, std::move(keys), [&host] { return host.baseUrl(); });
    auto bind = [subs](Reply (SubOrderHost::*fn)(const Request&)) {
        return [subs, fn](const Request& r) { return ((*subs).*fn)(r); };
    };
    // A second wrapper is needed because pointers to const and non-const members are different
    // types. Both share ownership of subs, so the object lives as long as the routes do.
    auto page = [subs](Reply (SubOrderHost::*fn)(const Request&) const) {
        return [subs, fn](const Request& r) { return ((*subs).*fn)(r); };
    };
    host.route(SubOrderHost::kOffersPath, bind(&SubOrderHost::offers));
    host.route(SubOrderHost::kBookPath, bind(&SubOrderHost::book));
    host.route(SubOrderHost::kSeatsPath, bind(&SubOrderHost::seats));
    host.route(SubOrderHost::kListPath, bind(&SubOrderHost::list));
    host.route(SubOrderHost::kCancelPath, bind(&SubOrderHost::cancel));
    host.route("GET", SubOrderHost::kSeatMapPath, page(&SubOrderHost::seatMap));
    host.route("GET", SubOrderHost::kMealPath, page(&SubOrderHost::productPage));
    host.route("GET", SubOrderHost::kLoungePath, page(&SubOrderHost::productPage));
    const std::string icons = SubOrderHost::kIconPath;
    host.route("GET", icons + "insurance.png", Reply::bytes(solidPng(24, 24, 21, 160, 220), "image/png"));
    host.route("GET", icons + "seat.png", Reply::bytes(solidPng(24, 24, 0, 121, 255), "image/png"));
    host.route("GET", icons + "baggage.png", Reply::bytes(solidPng(24, 24, 240, 140, 20), "image/png"));
    host.route("GET", icons + "meal.png", Reply::bytes(solidPng(24, 24, 220, 60, 60), "image/png"));
    host.route("GET", icons + "lounge.png",
               Reply::text(200, html("图片", "<p>not a picture</p>"), {{"Content-Type", "text/html; charset=utf-8"}}));
    host.route("GET", "xprod/terms", Reply::text(200, html("保险条款", "<p>航空意外险条款</p>"),
                                                  {{"Content-Type", "text/html; charset=utf-8"}}));
    return subs;
}

// Connects payments to the sub-orders, with `sig` taken as the sub-order's number. The three
// callbacks each own a share of the object, so it stays alive while the payment host keeps them.
void payThrough(PaymentHost& payment, const std::shared_ptr<SubOrderHost>& subOrders) {
    payment.setOtherPayment([subOrders](const std::string& userId, const std::string& sig) { return subOrders->pay(userId, sig); });
    payment.setOtherRefusal(
        [subOrders](const std::string& userId, const std::string& sig) { return subOrders->payRefusal(userId, sig); });
    payment.setOtherOrderOf([subOrders](const std::string& userId, const std::string& sig) -> std::optional<PaymentHost::OtherOrder> {
        const auto owner = subOrders->ownerOf(userId, sig);
        // Tells the payment host that the number is no sub-order of this user, as distinct from
        // one that is known but unpaid.
        if (!owner) return std::nullopt;
        return PaymentHost::OtherOrder{owner->orderNo, owner->paid};
    });
}

} // namespace hostsim
