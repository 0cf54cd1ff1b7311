/*
 * Answers the air order requests from an order store and installs them on the fake host. Each
 * handler works out which order is meant, reads or changes it through the store by user and
 * number, and answers a refusal text when a step fails. Orders to be shown pass through
 * servedOrder, which works on a copy, so translated and sealed values do not get back into the
 * store. The quote and the refund share headIds and refundRefusal and so judge tickets alike. The
 * handlers hold no changing state of their own: what a refund or a cancel changes lives in the
 * store.
 */
#include "hostsim/protocol/OrderRoutes.h"

#include <algorithm>
#include <chrono>
#include <set>

#include <nlohmann/json.hpp>

#include "hostsim/FakeHost.h"
#include "hostsim/Request.h"
#include "hostsim/sample/RouteNetwork.h"
#include "hostsim/sample/SampleLocale.h"
#include "hostsim/sample/SampleOrders.h"
#include "platform/foundation/Values.h"

namespace hostsim {

namespace {
using nlohmann::json;

// The refusal shape of the "statusCode" services. The text goes out as given, so a caller whose
// text is already in the request's language uses this directly; translating is orderRefusal's
// part.
json said(const std::string& text) { return {{"statusCode", "N"}, {"statusDescription", text}}; }

json orderRefusal(const Request& r, const std::string& text) { return said(hostText(r, text)); }

// The refund rule's charges on a fare, in whole cents.
long long refundCharge(long long fareCents) { return fareCents * OrderHost::kRefundChargePerMille / 1000; }
// Multiplies before dividing, so only the last part of a cent is lost: a fare of 33333 cents gives
// 199998 / 1000 = 199 here, and 1666650 / 1000 = 1666 for the refund charge.
long long gatewayCharge(long long fareCents) { return fareCents * OrderHost::kGatewayChargePerMille / 1000; }

// A per-mille share as a percentage ("5", "0.6") and as a rate ("0.006").
std::string percentText(int perMille) {
    // 50 gives "5" with no decimal part; 6 gives "0" and then ".6".
    return std::to_string(perMille / 10) + (perMille % 10 ? "." + std::to_string(perMille % 10) : "");
}
std::string rateText(int perMille) {
    // Adding 1000 and cutting the first digit keeps the leading zeros: 6 becomes "1006", then
    // "006", so the rate reads "0.006". Without it the 6 would read as 0.6.
    std::string digits = std::to_string(1000 + perMille % 1000).substr(1);
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    // A whole rate has lost all its digits by now and goes out without the point: 1000 gives "1".
    return std::to_string(perMille / 1000) + (digits.empty() ? "" : "." + digits);
}

// Why the chosen tickets of the order are not refunded, in the request's language: none chosen,
// a flight that has left, or a ticket the airline does not refund. Empty when all are.
std::string refundRefusal(const Request& r, const json& order, const std::vector<std::string>& chosen) {
    // An empty choice has to be refused here: the loop below would find nothing wrong with it, and
    // a refund of no ticket would be answered as done.
    if (chosen.empty()) return hostText(r, OrderHost::kNotRefundableText);
    for (const auto& id : chosen) {
        // The first ticket that fails decides the text. Departure is tested before the refund
        // flag, so a ticket that has left and is also marked not refundable is refused for its
        // flight.
        const json* ticket = sampleTicketOf(order, id);
        if (ticket && sampleTicketHasLeft(*ticket)) return hostText(r, OrderHost::kDepartedText);
        // An id that is not in the order is refused like a ticket that cannot be refunded. After
        // an empty answer every chosen id is therefore known to name a ticket, which refundFee
        // relies on.
        if (!ticket || ticket->value("ticketCanRefund", "") != "true") return hostText(r, OrderHost::kNotRefundableText);
    }
    return {};
}

// Amounts are summed as whole cents so that sums and charges come out exact. The half added before
// the cut rounds to the nearest cent: 1.15 * 100 is a little under 115 in binary and would
// otherwise become 114. This rounding fits amounts of zero and above.
long long cents(const json& text) {
    return static_cast<long long>(foundation::values::doubleValue(text) * 100 + 0.5);
}

// The ticket ids of "/101/205/", each once: a ticket named twice is one ticket, quoted and
// refunded once.
std::vector<std::string> headIds(const std::string& text) {
    // Keeps the order in which the ids were sent, which decides the ticket refundRefusal names
    // first. "/101/205/101" gives 101 and 205.
    std::vector<std::string> ids;
    std::string current;
    auto take = [&] {
        // Empty pieces come from the leading slash, the closing one and doubled ones, and are
        // skipped.
        if (!current.empty() && std::find(ids.begin(), ids.end(), current) == ids.end()) ids.push_back(current);
        current.clear();
    };
    for (char c : text) {
        if (c == '/') take();
        else current += c;
    }
    // Takes the last id when the text does not end in a slash.
    take();
    return ids;
}
} // namespace

// Only a reference to the store is kept, while the keys and the pair are moved in and owned.
OrderHost::OrderHost(OrderStore& store, CipherKeys keys, KeyPair pair)
    : store_(store), cipher_(std::move(keys)), pair_(std::move(pair)) {}

namespace {
// The order as served: the host's own fields gone, the time left to pay counted now, the
// personal fields sealed under the reply key.
json servedOrder(json order, const HostCipher& cipher, const std::string& replyKey, bool sealOrderNo,
                 const std::string& lang) {
    // Has to run before dropOwn, which removes "_payDeadline" with the other underscore fields. A
    // deadline already past is served as 0, not as a negative time.
    if (order.contains("_payDeadline")) {
        const long long left = order["_payDeadline"].get<long long>() - samplePayClock();
        order["remainTimeSec"] = std::to_string(left > 0 ? left : 0);
    }
    auto dropOwn = [](json& dict) {
        // The iterator moves on either by erase, which returns the next entry, or by the
        // increment; doing both would skip an entry. Only one level is cleaned, so each ticket
        // needs its own pass below.
        for (auto it = dict.begin(); it != dict.end();) {
            if (!it.key().empty() && it.key()[0] == '_') it = dict.erase(it);
            else ++it;
        }
    };
    dropOwn(order);
    for (auto& t : order["tickets"]) dropOwn(t);
    // Names and weekdays in the request's language; the statuses stay as the client compares them.
    auto speak = [&](json& dict, const char* key) {
        if (dict.contains(key) && dict[key].is_string()) dict[key] = hostText(lang, dict[key].get<std::string>());
    };
    for (const char* key : {"companyName", "firstFlightLabel", "secondFlightLabel", "firstFlightWeekDisplay",
                            "secondFlightWeekDisplay"})
        speak(order, key);
    // City fields have their own translation because the names can stand inside a longer text, so
    // they go through sampleSpeakCities instead of the plain lookup.
    auto cities = [&](json& dict, const char* key) {
        if (dict.contains(key) && dict[key].is_string()) dict[key] = sampleSpeakCities(dict[key].get<std::string>(), lang);
    };
    for (const char* key : {"originDestCity", "firstOriInfo", "firstDestInfo", "secondOriInfo", "secondDestInfo"})
        cities(order, key);
    for (auto& t : order["tickets"]) {
        for (const char* key : {"cardTypeName", "cabinDisplay", "welcomeWord"}) speak(t, key);
        for (const char* key : {"originCity", "destCity"}) cities(t, key);
        if (t.contains("xprodBeanOfGetSubProdBooked3s"))
            for (auto& line : t["xprodBeanOfGetSubProdBooked3s"]) speak(line, "subProdName");
    }
    // A missing field stays missing. One that is present must hold a string, since get throws on
    // any other type.
    auto seal = [&](json& dict, const char* key) {
        if (dict.contains(key)) dict[key] = cipher.encryptField(dict[key].get<std::string>(), replyKey);
    };
    seal(order, "linkmanName");
    seal(order, "workTel");
    // The caller decides whether the number is sealed, on the order and on each of its tickets
    // alike, so that both levels of one reply have the same form.
    if (sealOrderNo) seal(order, "orderNo");
    for (auto& t : order["tickets"]) {
        seal(t, "cardNo");
        seal(t, "familyName");
        seal(t, "displayFamilyName");
        if (sealOrderNo) seal(t, "orderNo");
    }
    return order;
}
} // namespace

Reply OrderHost::list(const Request& r) const {
    const std::string user = r.field("userId");
    if (user.empty()) return Reply::json(orderRefusal(r, kNotSignedInText));
    // Pages count from 1, and page numbers and sizes below 1 are raised to 1, which keeps the
    // start index below from going negative.
    const int page = std::max(1, foundation::values::intValue(r.field("pageNo")));
    const int range = std::max(1, foundation::values::intValue(r.field("pageRange")));
    // Any "payFlag" other than 1 falls to tab 0.
    const int tab = foundation::values::intValue(r.field("payFlag")) == 1 ? 1 : 0;
    const auto all = store_.list(user, tab);
    const std::string replyKey = HostCipher::shorten(pair_.second);
    json orders = json::array();
    // Page 2 of 10 starts at index 10 and stops after ten orders or at the end of the tab. A page
    // past the end answers "Y" with an empty list, and then no count either, as the count travels
    // only on the orders.
    for (std::size_t i = static_cast<std::size_t>(page - 1) * range; i < all.size() && orders.size() < static_cast<std::size_t>(range); ++i) {
        json o = servedOrder(all[i], cipher_, replyKey, true, r.field("lang"));
        // The size of the whole tab, not of this page.
        o["ticketOrderSum"] = std::to_string(all.size());
        orders.push_back(std::move(o));
    }
    return Reply::json({{"statusCode", "Y"}, {"orders", std::move(orders)}});
}

Reply OrderHost::detail(const Request& r) const {
    const std::string user = r.field("userId");
    if (user.empty()) return Reply::json(orderRefusal(r, kNotSignedInText));
    // The order screens seal the number under the field key and send "sortFlag"; the booking
    // confirmation sends it in clear.
    const bool orderScreens = r.form.count("sortFlag") > 0;
    std::string orderNo = r.field("queryInfo");
    // The same flag chooses how the number is read and how it is sent back: sealed in, sealed out.
    // A number that does not open gets the same refusal as an unknown order.
    if (orderScreens) {
        auto opened = cipher_.decryptField(orderNo);
        if (!opened) return Reply::json(orderRefusal(r, kNoOrderText));
        orderNo = *opened;
    }
    auto order = store_.find(user, orderNo);
    if (!order) return Reply::json(orderRefusal(r, kNoOrderText));
    const std::string firstAirport = order->value("firstOriginAirportCode", "");
    return Reply::json({{"statusCode", "Y"},
                        {"firstOriginAirportCode", firstAirport},
                        {"order", servedOrder(*order, cipher_, HostCipher::shorten(pair_.second), orderScreens, r.field("lang"))}});
}

// Quotes without changing the order. Number and ticket ids both arrive sealed here, whereas refund
// reads them as sent.
Reply OrderHost::refundFee(const Request& r) const {
    const std::string user = r.field("userId");
    auto orderNo = cipher_.decryptField(r.field("orderNo"));
    auto ids = cipher_.decryptField(r.field("orderheadId"));
    if (!orderNo || !ids) return Reply::json(orderRefusal(r, kNoOrderText));
    auto order = store_.find(user, *orderNo);
    if (!order) return Reply::json(orderRefusal(r, kNoOrderText));
    long long fare = 0, port = 0, fuel = 0, insurance = 0, products = 0, other = 0, kept = 0;
    const auto chosen = headIds(*ids);
    // Must stay ahead of the loop, which uses each ticket pointer without testing it.
    if (const std::string refused = refundRefusal(r, *order, chosen); !refused.empty()) return Reply::json(said(refused));
    for (const auto& id : chosen) {
        const json* ticket = sampleTicketOf(*order, id);
        // The fare, the airport fee and the fuel charge must be on every ticket, as a const lookup
        // does not allow for a missing key. The later amounts count as 0 when absent.
        fare += cents((*ticket)["tktPrice"]);
        port += cents((*ticket)["portPay"]);
        fuel += cents((*ticket)["fuelPrice"]);
        insurance += cents(ticket->value("insFee", json("0")));
        products += cents(ticket->value("xprodFee", json("0")));
        other += cents(ticket->value("otherFy", json("0")));
        kept += cents(ticket->value("_changeFee", json("0")));
    }
    const long long charge = refundCharge(fare), gateway = gatewayCharge(fare);
    // What the tickets cost is counted, their insurance and products too, and comes back less
    // the charges. A paid flight change's fee is counted among the other fees and kept: it
    // joins the refund charge, which the client deducts.
    const long long all = fare + port + fuel + insurance + products + other + kept;
    // A paid change fee is in both the total and the deduction and so cancels out. With a fare of
    // 1000, an airport fee of 50 and a change fee of 100, the total is 1150, the deduction 50 +
    // 100 = 150 and the gateway charge 6, which leaves 994.
    const long long deducted = charge + kept;
    const SampleMoney& currency = sampleMoney(order->value("moneyClassId", "0"));
    return Reply::json({{"statusCode", "Y"},
                        {"calcRetTktFeeDto",
                         {{"moneyClassId", currency.id},
                          {"allRetMoney", moneyText(all)},
                          {"retTktMoney", moneyText(fare)},
                          {"retPortMoney", moneyText(port)},
                          {"retFuelMoney", moneyText(fuel)},
                          {"retInsMoney", moneyText(insurance)},
                          {"retXFee", moneyText(products)},
                          {"retOtherFy", moneyText(other + kept)},
                          {"returnFy", moneyText(deducted)},
                          {"retTktFy", moneyText(charge)},
                          {"qxxFy", "0"},
                          {"notRefundOtherFy", moneyText(kept)},
                          {"retRealMoney", moneyText(all - deducted - gateway)},
                          {"payGateFy", moneyText(gateway)},
                          {"payGateFyRate", rateText(kGatewayChargePerMille)},
                          {"retNetMoney", moneyText(all - deducted - gateway)},
                          {"moneyClassCode", currency.code},
                          {"nowDate", ""},
                          {"moneyCodeDisplay", currency.symbol}}}});
}

Reply OrderHost::refund(const Request& r) const {
    const std::string user = r.field("userId");
    const auto chosen = headIds(r.field("orderheadId"));
    const std::set<std::string> ids(chosen.begin(), chosen.end());
    std::string refused;
    // Checked and changed in one store step: of refunds of a ticket sent at once, one is taken.
    // The tickets then take nothing more: the store withdraws their unpaid change and products.
    const bool found = store_.update(user, r.field("orderNo"), [&](json& o) {
        // Runs again on the stored order, whatever an earlier quote said, because a flight may
        // have left or a ticket been refunded since. Returning here leaves the order as it was.
        refused = refundRefusal(r, o, chosen);
        if (!refused.empty()) return;
        bool anyLeft = false, allGone = true;
        for (auto& t : o["tickets"]) {
            if (ids.count(t.value("orderHeadId", ""))) {
                t["ticketCanRefund"] = "false";
                t["canChangeFlight"] = "false";
                t["ticketStatusDescript"] = "退票中";
            }
            // Read after the flags above are changed, so the tickets refunded now no longer count.
            // If 101 is refunded and 102 still can be, the order stays refundable.
            anyLeft = anyLeft || t.value("ticketCanRefund", "") == "true";
            allGone = allGone && sampleTicketState(t) == SampleTicketState::Refunded;
        }
        o["canRefund"] = anyLeft ? "true" : "false";
        // The order as a whole changes its status only when no ticket outside the refunded state
        // remains, including those refunded by earlier requests.
        if (allGone) {
            o["orderStatusDescript"] = "退票中";
            o["canChangeFlight"] = "false";
            o["orderCanBuyXprod"] = "false";
        }
    });
    // Comes before the success answer because the callback has not judged an order that was not
    // found, and the empty refusal text would then pass for consent.
    if (!found) return Reply::json(orderRefusal(r, kNoOrderText));
    if (!refused.empty()) return Reply::json(said(refused));
    return Reply::json({{"statusCode", "Y"}});
}

Reply OrderHost::cancel(const Request& r) const {
    const std::string user = r.field("userId");
    const std::string orderNo = r.field("orderNo");
    bool cancellable = false;
    // Checked and changed in one store step, as a refund is.
    const bool found = store_.update(user, orderNo, [&](json& o) {
        // The flag is carried out of the callback so that an order that exists but cannot be
        // cancelled is told apart from an unknown one. This service answers with "ifSuccess" and
        // "message", not with the status fields of the others.
        cancellable = o.value("canCanCel", "") == "true";
        if (cancellable) markCancelled(o);
    });
    if (!found) return Reply::json({{"ifSuccess", "N"}, {"message", hostText(r, kNoOrderText)}});
    if (!cancellable) return Reply::json({{"ifSuccess", "N"}, {"message", hostText(r, kNotCancellableText)}});
    return Reply::json({{"ifSuccess", "Y"}});
}

Reply OrderHost::cancelChange(const Request& r) const {
    const std::string user = r.field("userId");
    // The request names only the change application, so the order holding it is looked up first,
    // among this user's.
    auto orderNo = store_.orderOfChange(user, r.field("flightBgAppId"));
    if (!orderNo) return Reply::json(orderRefusal(r, kNoOrderText));
    store_.update(user, *orderNo, [](json& o) { dropPendingChange(o); });
    return Reply::json({{"statusCode", "Y"}});
}

namespace {
// The refund rule as the airline's pages state it, with a worked example on a fare of 1000 yuan
// counted by the rule itself.
std::string refundRules() {
    // Worked out with the quote's own functions: 1000 yuan gives a charge of 50, a gateway charge
    // of 6 and 944 back. A new share in the header changes percentages and example together.
    const long long fare = 100000, charge = refundCharge(fare), gateway = gatewayCharge(fare);
    return std::string("<ol>") + "<li>退票须在所退机票的航班起飞前申请；航班起飞后，该机票不予退票。</li>" +
           "<li>退票手续费为票面价的" + percentText(OrderHost::kRefundChargePerMille) + "%，支付手续费为票面价的" +
           percentText(OrderHost::kGatewayChargePerMille) + "%，均按分计算，不足一分的部分不收。</li>" +
           "<li>机场建设费、燃油附加费、保险及增值服务费用全额退还。</li>" + "<li>已支付的航班变更手续费不予退还。</li>" +
           "<li>例：票面价" + moneyText(fare) + "元的机票，退票手续费" + moneyText(charge) + "元，支付手续费" +
           moneyText(gateway) + "元，退还票款" + moneyText(fare - charge - gateway) + "元及所付税费。</li></ol>";
}

// Title and body go in unescaped, so both must already be valid HTML.
Reply page(const std::string& title, const std::string& body) {
    return Reply::text(200, "<html><head><title>" + title + "</title></head><body><h1>" + title + "</h1>" + body + "</body></html>",
                       {{"Content-Type", "text/html; charset=utf-8"}});
}
} // namespace

Reply OrderHost::refundTerms(const Request&) { return page("退票规则", refundRules()); }

Reply OrderHost::serviceTerms(const Request&) {
    return page("岚羽航空服务条款", "<p>购票即表示您已阅读并接受以下条款。</p><h2>退票</h2>" + refundRules() +
                                        "<h2>航班变更</h2><p><a href=\"notice.do?action=cabinDescription1\">航班变更条款</a></p>");
}

std::shared_ptr<OrderHost> installOrderRoutes(FakeHost& host, OrderStore& store, CipherKeys keys,
                                              OrderHost::KeyPair pair) {
    auto orders = std::make_shared<OrderHost>(store, std::move(keys), std::move(pair));
    // Takes only const handlers with this one signature. The route's lambda holds the shared
    // pointer, so the OrderHost lives as long as its routes even if the caller drops the returned
    // one.
    auto serveOn = [&](const char* path, Reply (OrderHost::*answer)(const Request&) const) {
        host.route(path, [orders, answer](const Request& r) { return ((*orders).*answer)(r); });
    };
    serveOn(OrderHost::kListPath, &OrderHost::list);
    serveOn(OrderHost::kDetailPath, &OrderHost::detail);
    serveOn(OrderHost::kRefundFeePath, &OrderHost::refundFee);
    serveOn(OrderHost::kRefundPath, &OrderHost::refund);
    serveOn(OrderHost::kCancelPath, &OrderHost::cancel);
    serveOn(OrderHost::kCancelChangePath, &OrderHost::cancelChange);
    // The two pages are static functions that need no order or user, and are bound to GET
    // directly.
    host.route("GET", OrderHost::kRefundTermsPath, &OrderHost::refundTerms);
    host.route("GET", OrderHost::kServiceTermsPath, &OrderHost::serviceTerms);
    return orders;
}

} // namespace hostsim
