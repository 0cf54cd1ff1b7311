/*
 * Plays the host's side of changing a ticket to another flight. A client lists the flights of a
 * day, has a change calculated, and submits it; calc stores an application that submit finds again
 * by its id, passenger pairs and order type. A seat bought on the old flight becomes a conflict,
 * which reselectSeat or the seat page settles before a further submission can pass. An accepted
 * submission writes the planned change into the order store, where it waits for payment.
 * Applications and settled seats are shared between requests under one mutex, and code run inside
 * a store transaction does not take that mutex.
 */
#include "hostsim/protocol/FlightChangeRoutes.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <set>

#include "hostsim/FakeHost.h"
#include "hostsim/Request.h"
#include "hostsim/sample/BookingSample.h"
#include "hostsim/sample/SampleLocale.h"
#include "hostsim/sample/SampleOrders.h"
#include "hostsim/sample/SampleTimetable.h"

namespace hostsim {

namespace {
using nlohmann::json;

// The four texts of a message stand in a fixed order: simplified Chinese, traditional Chinese,
// English, Japanese. dateParts relies on the same order when it takes index 2 for English and 3
// for Japanese, so a text put in the wrong place would show in the wrong language.
const HostText kNotSignedIn = {"请先登录", "請先登錄", "Please sign in first", "ログインしてください"};
const HostText kNoOrder = {"订单不存在", "訂單不存在", "The order does not exist", "注文が見つかりません"};
// Also the answer to a malformed pair in calc, not only to an empty choice.
const HostText kNoTickets = {"请选择需变更的机票", "請選擇需變更的機票", "Choose the tickets to change",
                             "変更する航空券を選択してください"};
// Also the answer when the pairs of one calculation belong to different orders.
const HostText kNotChangeable = {"所选机票不可变更", "所選機票不可變更", "The chosen tickets cannot be changed",
                                 "選択した航空券は変更できません"};
const HostText kChangeDeparted = {"航班已起飞，机票不可变更", "航班已起飛，機票不可變更",
                            "The flight has left; the ticket can no longer be changed", "便が出発したため、変更できません"};
const HostText kChangeUsedOnce = {"每张机票限变更一次，该机票已变更", "每張機票限變更一次，該機票已變更",
                               "A ticket changes only once, and this one has been changed",
                               "航空券の変更は1回限りです。この航空券は変更済みです"};
const HostText kChangeRefunding = {"该机票已申请退票，不可变更", "該機票已申請退票，不可變更",
                             "A refund has been asked for this ticket; it cannot be changed",
                             "払い戻しを申請した航空券は変更できません"};
const HostText kBadDate = {"变更日期有误", "變更日期有誤", "The date of the change is wrong", "変更日が正しくありません"};
// Shared by several cases: a segment id that names no flight of the route, a pair whose leg is not
// the ticket's, a flight with no seats left, and a ticket that already has the flight.
const HostText kFlightGone = {"航班信息已变更，请重新查询", "航班信息已變更，請重新查詢",
                              "The flight has changed, please search again", "便の情報が変更されました。もう一度検索してください"};
const HostText kNoApplication = {"变更申请不存在", "變更申請不存在", "The change application does not exist",
                                 "変更申請が見つかりません"};
const HostText kBreaksTrip = {"变更后去程航班将晚于回程航班起飞，请选择其他航班", "變更後去程航班將晚於回程航班起飛，請選擇其他航班",
                              "After the change the outbound flight would land after the return flight leaves; please "
                              "choose another flight",
                              "変更後の往路便が復路便の出発までに到着しません。別の便をお選びください"};
const HostText kSeatNotOffered = {"该座位不可选，请重新选座", "該座位不可選，請重新選座", "That seat cannot be chosen; please choose again",
                                  "その座席は選択できません。もう一度お選びください"};
const HostText kSeatTaken = {"该座位已被占用，请选择其他座位", "該座位已被佔用，請選擇其他座位", "This seat is taken; please choose another",
                             "この座席は使用中です。別の座席をお選びください"};
const HostText kNoConflict = {"座位冲突不存在", "座位衝突不存在", "There is no such seat conflict", "その座席の競合はありません"};

// A form field, or for the clients' synchronous requests (every field in the query) the query's.
std::string param(const Request& r, const std::string& name) {
    // An empty form field counts as absent, so the query's value is used even when the form names
    // the field. A field missing from both comes back as an empty string, which the callers test
    // for.
    const std::string v = r.field(name);
    if (!v.empty()) return v;
    auto it = r.query.find(name);
    return it == r.query.end() ? std::string() : it->second;
}

// The refusal of a request as such, with statusCode "N". The outcomes of a submission that was
// understood but not accepted use the fixtures further down, which say "Y" and put the failure in
// ifSuccess.
json refusal(const Request& r, const HostText& text) {
    return {{"statusCode", "N"}, {"statusDescription", hostText(r, text)}};
}

// Keeps empty pieces: "a,,b" gives three and "a," gives two, so calc can tell a malformed pair by
// its number of parts. Empty text gives no pieces at all, which is how flightList sees that no
// ticket was chosen.
std::vector<std::string> split(const std::string& text, char by) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    std::size_t start = 0;
    for (;;) {
        auto at = text.find(by, start);
        out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

// One decimal, without a currency sign: 50 becomes "50.0". Callers that show the amount put the
// sign in front themselves.
std::string money(double yuan) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", yuan);
    return buf;
}

// Percent-encodes a query value.
std::string encode(const std::string& s) {
    // Bytes are read as unsigned because std::isalnum is undefined for negative values, which the
    // bytes of UTF-8 Chinese text would be where char is signed. Each other byte becomes three
    // characters, so the "|" inside an addInfo turns into "%7C".
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

// Adding no days changes nothing; the call is made for its empty result, which is taken to mean
// that the date could not be read.
bool validDate(const std::string& date) { return !sampleAddDays(date, 0).empty(); }

// A segment id is the search's: the flight number and the day, "LY1791-2026-12-30".
std::string segmentId(const SampleFlight& f) { return f.no + "-" + f.date; }

// The timetable's flight a segment id names on the ticket's route; none when the id names no
// flight of that route.
std::optional<SampleFlight> segment(const json& ticket, const std::string& id) {
    // The id is cut from its end, where the date has a fixed ten characters. "LY1791-2026-12-30"
    // has 17, so the dash must be at index 6 and the number is the first six. Twelve is the least
    // that leaves a number of one character, and testing it first keeps the subtraction from
    // wrapping below zero.
    if (id.size() < 12 || id[id.size() - 11] != '-') return std::nullopt;
    const std::string no = id.substr(0, id.size() - 11), date = id.substr(id.size() - 10);
    for (auto& f : sampleFlights(ticket.value("originCityCode", ""), ticket.value("destCityCode", ""), date))
        if (f.no == no) return f;
    return std::nullopt;
}

// Whether the ticket already flies on that flight: a change to it would change nothing.
bool holds(const json& ticket, const std::string& flightNo, const std::string& date) {
    // Both must match: the same flight number on another day is a real change.
    return ticket.value("flightNo", "") == flightNo && ticket.value("oriDate", "") == date;
}

// Why the ticket may not change now, by the rule that closes it: a refund of it is asked for,
// its flight has left (the terms ask for a change before it leaves), it has been changed once,
// or the airline does not change it. Null when it may.
const HostText* unchangeable(const json& ticket) {
    // The order decides which reason the traveller reads when several apply: a refunded ticket
    // whose flight has also left is refused for the refund.
    if (sampleTicketState(ticket) == SampleTicketState::Refunded) return &kChangeRefunding;
    if (sampleTicketHasLeft(ticket)) return &kChangeDeparted;
    // A fee above zero is the mark of an earlier change. A ticket without the field reads as "0",
    // so it counts as never changed.
    if (moneyCents(ticket.value("_changeFee", json("0"))) > 0) return &kChangeUsedOnce;
    // The flag is the text "true", not a JSON boolean. A ticket without it may not be changed.
    return ticket.value("canChangeFlight", "") == "true" ? nullptr : &kNotChangeable;
}

// What stands in the way of a change planned (each "orderHeadId", "flightNo", "date") now, as a
// change paid or a flight left since its calculation may have it: a ticket it moves to the flight
// the ticket has, or one that may no longer change. Null when nothing does.
const HostText* staleChange(const json& order, const json& changes) {
    // Tickets that the plan does not name are passed over. The flight is compared before the
    // ticket's own state, so a ticket that a paid change has already put on the planned flight is
    // answered with kFlightGone rather than with the rule of one change.
    for (const auto& t : order.value("tickets", json::array()))
        for (const auto& c : changes) {
            if (c.value("orderHeadId", "") != t.value("orderHeadId", "")) continue;
            if (holds(t, c.value("flightNo", ""), c.value("date", ""))) return &kFlightGone;
            if (const HostText* closed = unchangeable(t)) return closed;
        }
    return nullptr;
}

// A moment on the airline's clock, "yyyy-MM-dd HH:mm", so that two compare as text.
std::string moment(const std::string& date, const std::string& time) { return date + " " + time; }

// When a ticket's flight lands: its arrival time, the next day when that reads earlier than its
// departure.
std::string landsAt(const json& ticket) {
    // The times compare as text, which works because "HH:mm" is zero-padded. A flight of
    // 2026-12-30 leaving at 23:10 and arriving at 01:25 lands at "2026-12-31 01:25", since "01:25"
    // sorts before "23:10".
    const std::string date = ticket.value("oriDate", ""), takeOff = ticket.value("oriTime", ""),
                      arrive = ticket.value("destTime", "");
    return moment(arrive < takeOff ? sampleAddDays(date, 1) : date, arrive);
}

// Whether the changes (each "orderHeadId", "date", "takeOff", "arriveDate", "arrive") would have
// a passenger of the order land on the outbound leg when the return has left, or left before.
bool breaksTrip(const json& order, const json& changes) {
    // Passengers are told apart by document number, and each starts with both moments empty. A leg
    // in the plan uses the new flight's times and one that stays uses the ticket's, so moving both
    // legs at once is judged on the result and not leg by leg.
    std::map<std::string, std::pair<std::string, std::string>> legs; // cardNo -> lands, leaves
    for (const auto& t : order.value("tickets", json::array())) {
        // Only tickets with this status, meaning issued, count as legs of the trip; one in another
        // state must not block a change.
        if (t.value("ticketStatusDescript", "") != "已出票") continue;
        const json* moved = nullptr;
        for (const auto& c : changes)
            if (c.value("orderHeadId", "") == t.value("orderHeadId", "")) moved = &c;
        auto& [lands, leaves] = legs[t.value("cardNo", "")];
        // Type "1" is the outbound leg, also assumed when the field is missing, and it gives the
        // landing. Any other type gives the departure of the return.
        if (t.value("ticketOrderType", "1") == "1")
            lands = moved ? moment(moved->value("arriveDate", ""), moved->value("arrive", "")) : landsAt(t);
        else
            leaves = moved ? moment(moved->value("date", ""), moved->value("takeOff", ""))
                           : moment(t.value("oriDate", ""), t.value("oriTime", ""));
    }
    // A passenger with only one of the two legs has an empty moment and cannot break the trip.
    // Equal moments do: landing at 10:00 is refused when the return leaves at 10:00.
    for (const auto& [card, leg] : legs)
        if (!leg.first.empty() && !leg.second.empty() && leg.first >= leg.second) return true;
    return false;
}

// Month, day, weekday of a "yyyy-MM-dd" date as the host writes them.
json dateParts(const std::string& prefix, const std::string& date, const std::string& time, const std::string& lang = "") {
    static const char* chineseMonths[] = {"一月", "二月", "三月", "四月", "五月", "六月",
                                          "七月", "八月", "九月", "十月", "十一月", "十二月"};
    static const char* englishMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    static const char* japaneseMonths[] = {"1月", "2月", "3月", "4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月"};
    static const HostText weekdays[] = {{"星期日", "星期日", "Sunday", "日曜日"},    {"星期一", "星期一", "Monday", "月曜日"},
                                        {"星期二", "星期二", "Tuesday", "火曜日"},   {"星期三", "星期三", "Wednesday", "水曜日"},
                                        {"星期四", "星期四", "Thursday", "木曜日"},  {"星期五", "星期五", "Friday", "金曜日"},
                                        {"星期六", "星期六", "Saturday", "土曜日"}};
    // Month names have one table for both Chinese scripts, so indexes 0 and 1 share it, while
    // weekdays are looked up by the exact language index.
    const std::size_t language = sampleLanguageIndex(lang);
    const char* const* months = language == 2 ? englishMonths : language == 3 ? japaneseMonths : chineseMonths;
    const char* days[7];
    for (int i = 0; i < 7; ++i) days[i] = weekdays[i][language];
    int y = 0, m = 0, d = 0;
    std::sscanf(date.c_str(), "%d-%d-%d", &y, &m, &d);
    // Month offsets of the well-known weekday formula that counts January and February to the year
    // before, so that a leap day falls at that year's end. The result is 0 for Sunday, matching
    // the order of the weekdays table.
    static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    const int yy = m < 3 ? y - 1 : y;
    // For 2026-12-30 the sum is 2026 + 506 - 20 + 5 + 4 + 30 = 2551, which leaves 3, Wednesday.
    // Adding 11 to the month keeps the index valid for month 0, which an empty date gives.
    const int week = (yy + yy / 4 - yy / 100 + yy / 400 + t[(m + 11) % 12] + d) % 7;
    return {{prefix + "OriDateBJ", date},
            {prefix + "OriMonthBJ", m >= 1 && m <= 12 ? months[m - 1] : ""},
            {prefix + "OriDayBJ", std::to_string(d)},
            {prefix + "OriWeekBJ", days[(week + 7) % 7]},
            {prefix + "OriHHMMBJ", time}};
}

// An item's keys of one leg left empty (the passenger does not change it).
json emptyLeg(const std::string& leg) {
    // The keys must still be present for a leg that stays, so they are written with empty values.
    // dateParts cannot be left to do this alone: for an empty date it gives day "0" and, by its
    // arithmetic, a Wednesday, which is why day, weekday and month are blanked after it.
    json out;
    for (const char* side : {"Old", "New"}) {
        out[leg + side + "FlightNo"] = "";
        out.update(dateParts(leg + side, "", ""));
        out[leg + side + "OriMonthBJ"] = "";
        out[leg + side + "OriDayBJ"] = "";
        out[leg + side + "OriWeekBJ"] = "";
    }
    out[leg + "DiffPrice"] = "";
    out[leg + "GateFee"] = "";
    out[leg + "FlightBgAppHeadId"] = "";
    out[leg + "OriCityName"] = "";
    out[leg + "DestCityName"] = "";
    out[leg + "OriTimeLocalSys"] = "0";
    return out;
}

// The submission's copy of a scheme: only what a submission reply carries of its items.
json submitted(json scheme) {
    // The scheme comes in by value, so the stored application keeps these keys for the scheme list
    // and for later submissions. Erasing a key that an item lacks does nothing.
    for (auto& item : scheme["flightChangeSchemeItems"])
        for (const char* key : {"firstOldFlightNo", "secondOldFlightNo", "firstOriCityName", "firstDestCityName",
                                "secondOriCityName", "secondDestCityName"})
            item.erase(key);
    return scheme;
}

// The seats offered on whatever flight the change goes to. The seat page lists them and
// seatRefused turns down all others, so both read this one table.
const char* kSeatChoices[] = {"12C", "15C", "20A"};
} // namespace

FlightChangeHost::FlightChangeHost(OrderStore& store) : store_(store) {}

// Finds a ticket by its id across both order tabs and returns a copy with its order's number. Only
// the given user's orders are searched, so another traveller's ticket is answered like one that
// does not exist.
std::optional<std::pair<json, std::string>> FlightChangeHost::ticket(const std::string& userId,
                                                                     const std::string& orderHeadId) const {
    for (int tab : {0, 1})
        for (const auto& order : store_.list(userId, tab))
            for (const auto& t : order.value("tickets", json::array()))
                if (t.value("orderHeadId", "") == orderHeadId) return std::make_pair(t, order.value("orderNo", ""));
    return std::nullopt;
}

Reply FlightChangeHost::flightList(const Request& r) {
    const std::string user = param(r, "userId");
    if (user.empty()) return Reply::json(refusal(r, kNotSignedIn));
    const auto ids = split(param(r, "orderHeadId"), ',');
    if (ids.empty()) return Reply::json(refusal(r, kNoTickets));
    const std::string date = param(r, "dateOfFlightChangeTo");
    if (!validDate(date)) return Reply::json(refusal(r, kBadDate));
    std::vector<json> held;
    for (const auto& id : ids) {
        auto t = ticket(user, id);
        if (!t) return Reply::json(refusal(r, kNoOrder));
        // One ticket that may not change refuses the whole list, with that ticket's reason.
        if (const HostText* closed = unchangeable(t->first)) return Reply::json(refusal(r, *closed));
        held.push_back(t->first);
    }
    // The list of ids is not empty here and each id either added a ticket or returned, so there is
    // a last one. Its route alone is searched.
    const json& route = held.back();
    // The flights the search offers on the tickets' route that day, with seats left, but for a
    // flight one of them already has.
    auto heldByOne = [&](const SampleFlight& f) {
        // A flight held by one of the chosen tickets is left out for all of them, in keeping with
        // calc, which refuses to move a ticket to the flight it has.
        return std::any_of(held.begin(), held.end(), [&](const json& t) { return holds(t, f.no, f.date); });
    };
    json flights = json::array();
    for (const auto& f : sampleFlights(route.value("originCityCode", ""), route.value("destCityCode", ""), date))
        if (sampleOnSale(f.date, f.takeoff) && f.cheapest() && !heldByOne(f))
            flights.push_back({{"segHeadId", segmentId(f)},
                               {"flightNo", f.no},
                               {"oriTimeBJ", f.date + " " + f.takeoff + ":00"},
                               {"destTimeBJ", f.arrivalDate + " " + f.arrival + ":00"},
                               {"oriTimeLocal", f.date + " " + f.takeoff + ":00"},
                               {"destTimeLocal", f.arrivalDate + " " + f.arrival + ":00"}});
    return Reply::json({{"statusCode", "Y"}, {"statusDescription", ""}, {"fulfillChangeRulesFlightDTOs", flights}});
}

// Builds a complete scheme for one passenger who changes the outbound leg only. It has the same
// keys as a calculated one, which lets schemes() fill in an order's own data over the fixed
// values. Its dates carry no language and so use the default of sampleLanguageIndex.
json FlightChangeHost::sampleScheme(const std::string& appId, json services) {
    json item = {{"guestName", "张晓岚"},
                 {"firstOriTimeLocalSys", "0"},
                 {"firstOldFlightNo", "LY1305"},
                 {"firstNewFlightNo", "LY1307"},
                 {"firstDiffPrice", "0.0"},
                 {"firstGateFee", money(kLegFee)},
                 {"whichFlight", "1"},
                 {"subtotalFee", "￥" + money(kLegFee)},
                 {"subtotalFeeDouble", money(kLegFee)},
                 {"servicesList", std::move(services)},
                 {"firstFlightBgAppHeadId", appId + "-1"},
                 {"firstOriCityName", "上海"},
                 {"firstDestCityName", "北京"}};
    item.update(dateParts("firstOld", "2027-03-06", "18:30"));
    item.update(dateParts("firstNew", "2027-03-07", "15:30"));
    item.update(emptyLeg("second"));
    return {{"flightBgAppId", appId}, {"totalFee", "￥" + money(kLegFee)}, {"moneyClassId", "0"},
            {"flightChangeSchemeItems", json::array({item})}};
}

Reply FlightChangeHost::schemes(const Request& r) {
    const std::string user = param(r, "userId");
    if (user.empty()) return Reply::json(refusal(r, kNotSignedIn));
    // Despite its name, "queryFlag" carries the order number here: it goes to the same store
    // lookup that calc and submit call with one.
    auto order = store_.find(user, param(r, "queryFlag"));
    if (!order) return Reply::json(refusal(r, kNoOrder));
    // Set on the order by a submission. Without it the answer is still a success, with an empty
    // list of schemes.
    const std::string appId = order->value("_changeAppId", "");
    json list = json::array();
    if (!appId.empty()) {
        std::lock_guard lock(mutex_);
        auto it = applications_.find(appId);
        if (it != applications_.end()) {
            list.push_back(it->second.scheme);
        } else {
            // An application made before this host started: one passenger's outbound change and
            // a line for the leg that stays.
            json scheme = sampleScheme(appId);
            const auto tickets = order->value("tickets", json::array());
            // A reference into the array: the lines below change the scheme itself. It must not be
            // used after the push_back further down, which may move the items.
            json& first = scheme["flightChangeSchemeItems"][0];
            if (!tickets.empty()) {
                const json& t = tickets.front();
                first["guestName"] = t.value("displayFamilyName", "");
                first["firstOldFlightNo"] = t.value("flightNo", "");
                first.update(dateParts("firstOld", t.value("oriDate", ""), t.value("oriTime", ""), r.field("lang")));
            }
            // The flight it moves to, as paying it will make it.
            for (const auto& c : order->value("_pendingChange", json::array())) {
                // Only the first planned change is shown, as this scheme has a single changed leg;
                // hence the break.
                first["firstNewFlightNo"] = c.value("flightNo", "");
                first.update(dateParts("firstNew", c.value("date", ""), c.value("takeOff", ""), r.field("lang")));
                break;
            }
            // Copied once the first item has been filled, so the line that stays names the same
            // passenger. It differs by whichFlight "-1" and a fee of zero.
            json stays = scheme["flightChangeSchemeItems"][0];
            stays["whichFlight"] = "-1";
            stays["subtotalFee"] = "￥0.0";
            scheme["flightChangeSchemeItems"].push_back(stays);
            list.push_back(scheme);
        }
    }
    return Reply::json({{"statusCode", "Y"}, {"statusDescription", ""}, {"flightChangeSchemes", list}});
}

// Prices the change and stores it as an application. The pairs read "ticket id,segment id,leg"
// joined by "|", with leg "1" for outbound and "2" for return. All pairs are checked before
// anything is stored, so a refused calculation leaves no application and no altered one.
Reply FlightChangeHost::calc(const Request& r) {
    const std::string user = param(r, "userId");
    if (user.empty()) return Reply::json(refusal(r, kNotSignedIn));
    const std::string pairs = param(r, "flightBgPairList"), orderType = param(r, "orderType");
    // Passengers in the order of their first pair, each with the legs they change.
    struct Change {
        json ticket;
        SampleFlight to;
        std::string oldHeadId;
    };
    // A vector keeps the passengers in the order of the request. The inner map sorts by leg, so
    // begin() is the outbound leg when there is one and otherwise the return.
    std::vector<std::pair<std::string, std::map<std::string, Change>>> passengers; // cardNo -> leg -> change
    std::string orderNo;
    // breaksTrip, staleChange, submit and the scheme list read these entries by key, so a renamed
    // key would silently read as an empty value there.
    json planned = json::array(); // what paying it will do to the tickets
    for (const auto& pair : split(pairs, '|')) {
        // A piece reading "null" stands for no pair and is skipped. If all pieces are such, no
        // passenger remains and the request is refused after the loop.
        if (pair == "null") continue;
        const auto parts = split(pair, ',');
        if (parts.size() != 3 || (parts[2] != "1" && parts[2] != "2")) return Reply::json(refusal(r, kNoTickets));
        auto t = ticket(user, parts[0]);
        if (!t) return Reply::json(refusal(r, kNoOrder));
        if (const HostText* closed = unchangeable(t->first)) return Reply::json(refusal(r, *closed));
        // An application holds one order number and submit updates that one order, so pairs from
        // two orders cannot share it.
        if (!orderNo.empty() && orderNo != t->second) return Reply::json(refusal(r, kNotChangeable));
        orderNo = t->second;
        // Looked up on the ticket's own route, so a flight number that exists only between other
        // cities is not found.
        auto to = segment(t->first, parts[1]);
        // The list offers no flight the ticket has: a change to it would cost a fee for nothing.
        if (!to || t->first.value("ticketOrderType", "1") != parts[2] || holds(t->first, to->no, to->date))
            return Reply::json(refusal(r, kFlightGone));
        if (!sampleOnSale(to->date, to->takeoff)) return Reply::json(refusal(r, kSampleSaleClosedText));
        if (!to->cheapest()) return Reply::json(refusal(r, kFlightGone));
        if (documentFlying(t->first, to->no, to->date)) return Reply::json(refusal(r, kSampleDocumentFlyingText));
        const std::string card = t->first.value("cardNo", "");
        // Two pairs with the same document number become one passenger's item with two legs,
        // rather than two items.
        auto at = std::find_if(passengers.begin(), passengers.end(), [&](const auto& p) { return p.first == card; });
        if (at == passengers.end()) at = passengers.insert(passengers.end(), {card, {}});
        at->second[parts[2]] = Change{t->first, *to, parts[0]};
        planned.push_back({{"orderHeadId", parts[0]},
                           {"flightNo", to->no},
                           {"date", to->date},
                           {"takeOff", to->takeoff},
                           {"arrive", to->arrival},
                           {"arriveDate", to->arrivalDate},
                           {"fee", kLegFee}});
    }
    if (passengers.empty()) return Reply::json(refusal(r, kNoTickets));
    // Tested after the loop, on the whole plan: a passenger moving both legs may pass through a
    // combination that would fail if only the first pair were looked at.
    if (const auto order = store_.find(user, orderNo); order && breaksTrip(*order, planned))
        return Reply::json(refusal(r, kBreaksTrip));

    // Taken after the last use of the store in this method, so the mutex is not held during the
    // checks. From here to the end the application is filled in under one lock, and no other
    // request sees it half written.
    std::lock_guard lock(mutex_);
    std::string appId;
    // The same calculation asked again gets the same application, refreshed. Its count of
    // submissions and the seats already settled under its id are kept, so a client that
    // recalculates halfway need not choose its seats again.
    for (const auto& [id, app] : applications_)
        if (app.userId == user && app.pairs == pairs && app.orderType == orderType) appId = id;
    // With the counter at 5 the id is "FC60001005", and the counter then moves on.
    if (appId.empty()) appId = "FC6000" + std::to_string(1000 + nextApp_++);
    Application& app = applications_[appId];
    app.userId = user;
    app.orderNo = orderNo;
    app.pairs = pairs;
    app.orderType = orderType;
    app.pending = planned;
    // The loop below adds the conflicts afresh; without this a repeated calculation would list
    // each one twice.
    app.conflicts.clear();
    json items = json::array();
    double total = 0;
    for (const auto& [card, legs] : passengers) {
        json item = {{"guestName", legs.begin()->second.ticket.value("displayFamilyName", "")}};
        json services = json::array();
        double subtotal = 0;
        for (const char* leg : {"1", "2"}) {
            const std::string prefix = std::string(leg) == "1" ? "first" : "second";
            auto change = legs.find(leg);
            if (change == legs.end()) {
                item.update(emptyLeg(prefix));
                continue;
            }
            const json& t = change->second.ticket;
            const SampleFlight& to = change->second.to;
            // This id is the key for conflicts and for seats_ alike. submit rebuilds it from the
            // same two parts and conflictOf cuts it apart again, so its form must stay the same in
            // all three.
            const std::string headId = appId + "-" + change->second.oldHeadId;
            item[prefix + "OriTimeLocalSys"] = "0";
            item[prefix + "OldFlightNo"] = t.value("flightNo", "");
            item.update(dateParts(prefix + "Old", t.value("oriDate", ""), t.value("oriTime", ""), r.field("lang")));
            item[prefix + "NewFlightNo"] = to.no;
            item.update(dateParts(prefix + "New", to.date, to.takeoff, r.field("lang")));
            item[prefix + "DiffPrice"] = "0.0";
            item[prefix + "GateFee"] = money(kLegFee);
            item[prefix + "FlightBgAppHeadId"] = headId;
            item[prefix + "OriCityName"] = hostText(r, t.value("originCity", ""));
            item[prefix + "DestCityName"] = hostText(r, t.value("destCity", ""));
            // What the ticket holds on its old flight: a seat bought must be chosen again on the
            // new one, a meal goes with it.
            std::string seat;
            bool meal = false;
            for (const auto& line : t.value("xprodBeanOfGetSubProdBooked3s", json::array())) {
                if (line.value("subProdTypeId", "") == "3" && !line.value("seatName", "").empty()) seat = line.value("seatName", "");
                meal = meal || line.value("subProdTypeId", "") == "5";
            }
            // Only a line with a seat name makes a conflict. The description must hold no "("
            // before the seat, because submit replaces the text from the first one on. showFlag
            // stays "N" until the seat is settled.
            if (!seat.empty()) {
                app.conflicts.push_back(headId);
                services.push_back({{"description", hostText(r, "座位") + " " + to.no + " (" + seat + ")"},
                                    {"helpDescription", hostText(r, "新航班上原座位已不可用，请重新选座或随机调配")},
                                    {"showFlag", "N"},
                                    {"flightBgAppHeadId", headId},
                                    {"addInfo", to.no + "|" + item.value("guestName", "")}});
            }
            if (meal) services.push_back({{"description", hostText(r, "餐食已随航班保留")}, {"showFlag", "Y"}});
            subtotal += kLegFee;
        }
        // "0" means both legs change; otherwise the value is the code of the one leg that does. A
        // passenger changing both pays twice the leg fee.
        item["whichFlight"] = legs.size() == 2 ? "0" : legs.begin()->first;
        item["subtotalFee"] = "￥" + money(subtotal);
        item["subtotalFeeDouble"] = money(subtotal);
        item["servicesList"] = std::move(services);
        total += subtotal;
        items.push_back(item);
    }
    app.scheme = {{"flightBgAppId", appId}, {"totalFee", "￥" + money(total)}, {"moneyClassId", "0"},
                  {"flightChangeSchemeItems", items}};
    // The calculation shows no conflicts; they come with the submission.
    json shown = app.scheme;
    // Emptied in the copy only: the stored scheme keeps its service lines for submit.
    for (auto& item : shown["flightChangeSchemeItems"]) item["servicesList"] = json::array();
    return Reply::json({{"statusCode", "Y"}, {"statusDescription", ""}, {"flightChangeScheme", shown}});
}

// Takes an application to the point of payment. It may be sent repeatedly: first it reports the
// conflicts, then names one still open, and once all are settled it writes the pending change to
// the order. The mutex is held throughout, so no seat choice can slip in between the check and the
// write.
Reply FlightChangeHost::submit(const Request& r) {
    const std::string user = param(r, "userId");
    if (user.empty()) return Reply::json(refusal(r, kNotSignedIn));
    std::lock_guard lock(mutex_);
    auto it = applications_.find(param(r, "flightBgAppId"));
    // Pairs and order type must equal the calculated ones as text; the same pairs in another order
    // do not match. An application of another user is answered like an unknown one.
    if (it == applications_.end() || it->second.userId != user || it->second.pairs != param(r, "flightBgPairList") ||
        it->second.orderType != param(r, "orderType"))
        return Reply::json(refusal(r, kNoApplication));
    Application& app = it->second;
    const std::string orderNo = app.orderNo, appId = it->first;
    // A change paid since the calculation may have moved the trip's other leg.
    if (const auto order = store_.find(user, orderNo); order && breaksTrip(*order, app.pending))
        return Reply::json(refusedFixture(hostText(r, kBreaksTrip)));
    else if (const HostText* stale = order ? staleChange(*order, app.pending) : nullptr)
        return Reply::json(refusedFixture(hostText(r, *stale)));
    // Counted after the two checks above, so a submission they refuse does not use up the first
    // one, which reports the conflicts.
    ++app.submissions;
    for (const auto& id : app.conflicts)
        if (!seats_.count(id)) {
            // A conflict is open as long as seats_ has no entry for it; an entry with an empty
            // seat is settled, left to chance. The first submission returns the scheme without
            // naming a passenger, later ones name the first conflict still open.
            if (app.submissions == 1) return Reply::json(conflictFixture(submitted(app.scheme)));
            return Reply::json(failedFixture(id, submitted(app.scheme)));
        }
    // Paying puts each passenger whose seat conflicted in the seat settled here, or in none
    // (the seat bought then stays paid, allotted at random).
    json pending = app.pending;
    // Seats go into a copy of the plan, so a submission that fails below leaves the application's
    // plan without them and the next one reads seats_ anew.
    for (auto& c : pending) {
        auto seat = seats_.find(appId + "-" + c.value("orderHeadId", ""));
        // An entry in seats_ can outlast its conflict, since a recalculation rebuilds the
        // conflicts but not the seats. Such a seat must not be put in the plan.
        if (seat == seats_.end() || !app.conflicting(seat->first)) continue;
        c["seat"] = seat->second;
        if (seat->second.empty()) c["chance"] = hostText(r, "随机调配");
    }
    // The seats settled wait for the payment from the step of the store that checks them free:
    // another ticket may have taken one since it was chosen.
    std::string taken;
    store_.transact([&](std::vector<StoredOrder>& orders) {
        // Catches two passengers of this very application in the same seat, which the orders
        // cannot show yet. The key joins flight, day and seat, as in "LY1307|2027-03-07|12C", so
        // the same seat on another flight or day is no clash.
        std::set<std::string> named;
        for (const auto& c : pending) {
            const std::string seat = c.value("seat", ""), head = c.value("orderHeadId", "");
            if (seat.empty()) continue;
            if (sampleSeatHeldByOther(sampleSeatsHeld(orders, c.value("flightNo", ""), c.value("date", "")), seat, head) ||
                !named.insert(c.value("flightNo", "") + "|" + c.value("date", "") + "|" + seat).second) {
                // Returning here ends the step before the loop that writes, so the orders stay as
                // they were. The id is built like the key in seats_, to be erased below.
                taken = appId + "-" + head;
                return;
            }
        }
        for (auto& e : orders) {
            if (e.userId != user || e.order.value("orderNo", "") != orderNo) continue;
            json& o = e.order;
            // The change waiting before is replaced: its payment is then refused.
            if (o.value("_changeAppId", "") != appId) dropPendingChange(o);
            // An application submitted again after another had replaced it waits for payment once
            // more, so its id has to leave the list of dropped ones.
            if (o.contains("_droppedChanges")) {
                auto& dropped = o["_droppedChanges"];
                dropped.erase(std::remove(dropped.begin(), dropped.end(), json(appId)), dropped.end());
            }
            o["existNotPayFlightChange"] = "true";
            o["_changeAppId"] = appId;
            o["_pendingChange"] = pending;
        }
    });
    // With the entry gone the conflict is open again, and a further submission keeps failing on it
    // until a new seat is chosen.
    if (!taken.empty()) {
        // That seat is to be chosen again.
        seats_.erase(taken);
        return Reply::json(failedFixture(taken, submitted(app.scheme)));
    }
    // Settled (or nothing held to settle): each conflict line reads its seat, and the
    // application waits for its payment.
    for (auto& item : app.scheme["flightChangeSchemeItems"])
        for (auto& service : item["servicesList"]) {
            // A meal line has no id and so finds no seat, which leaves it untouched.
            auto seat = seats_.find(service.value("flightBgAppHeadId", ""));
            if (seat == seats_.end() || !app.conflicting(seat->first)) continue;
            std::string text = service.value("description", "");
            // Keeps the text up to and including "(" and puts the settled seat after it: "座位
            // LY1307 (12C)" with seat 15C becomes "座位 LY1307 (15C)". The bracket survives, so a
            // repeated submission can rewrite the line again. The stored scheme is changed, so the
            // scheme list shows the new seat too.
            text = text.substr(0, text.find('(') + 1) + (seat->second.empty() ? hostText(r, "随机调配") : seat->second) + ")";
            service["description"] = text;
            service["showFlag"] = "Y";
            service["helpDescription"] = "";
        }
    return Reply::json(payFixture(submitted(app.scheme)));
}

// "schemeId" carries the id of one conflict, not of a whole application. A later choice replaces
// the earlier one. Nothing reaches the order here; the seat takes effect with the next submission.
Reply FlightChangeHost::reselectSeat(const Request& r) {
    const std::string user = param(r, "userId"), id = param(r, "schemeId"), seat = param(r, "seatId");
    std::lock_guard lock(mutex_);
    const auto conflict = conflictOf(user, id);
    if (!conflict) return Reply::json(refusal(r, kNoConflict));
    // Left to chance (no seat), or a seat the seat page offers and no other ticket holds.
    if (!seat.empty())
        if (const HostText* refused = seatRefused(*conflict, seat)) return Reply::json(refusal(r, *refused));
    seats_[id] = seat;
    return Reply::json({{"statusCode", "Y"}, {"statusDescription", ""}});
}

Reply FlightChangeHost::rules(const Request& r) {
    if (param(r, "userId").empty()) return Reply::json(refusal(r, kNotSignedIn));
    return Reply::json({{"statusCode", "Y"}, {"statusDescription", ""}});
}

Reply FlightChangeHost::seatPage(const Request& r) {
    const std::string user = param(r, "userId"), id = param(r, "flightBgAppHeadId"), addInfo = param(r, "addInfo");
    const std::string asked = param(r, "seat");
    // Set only by a seat that this request settles. Opening the page without "seat" shows none,
    // even if one was chosen before.
    std::string chosen;
    const HostText* refused = nullptr;
    std::set<std::string> taken; // the offered seats no longer free on the new flight
    {
        // The lock covers reading the conflict and storing the seat, since the conflict points
        // into the application. It ends with this block, and the page is built from local copies.
        std::lock_guard lock(mutex_);
        const auto conflict = conflictOf(user, id);
        for (const char* s : kSeatChoices)
            if (conflict && seatRefused(*conflict, s)) taken.insert(s);
        if (conflict && !asked.empty()) refused = seatRefused(*conflict, asked);
        // Stores the seat under the conflict's id, just as reselectSeat does, so submit need not
        // know which way it was chosen.
        if (conflict && !asked.empty() && !refused) chosen = seats_[id] = asked;
    }
    // Each link leads back to this same page with its seat added at the very end, which is why
    // "&seat=" comes last. Following one is what makes the choice.
    const std::string back = std::string("reXuanZuo.html?flightBgAppHeadId=") + encode(id) + "&addInfo=" +
                             encode(addInfo) + "&userId=" + encode(user) +
                             sampleLangQuery(r.field("lang")) + "&seat=";
    auto say = [&](const char* simplified) { return hostText(r, simplified); };
    std::string body = "<p>" + say("重新选座") + " " + addInfo + "</p>";
    for (const char* s : kSeatChoices)
        body += taken.count(s) ? std::string(s) + " " + say("已占用") + " " : "<a href=\"" + back + s + "\">" + s + "</a> ";
    if (refused) body += "<p>" + hostText(r, *refused) + "</p>";
    body += "<p>" + say("已选座位") + ": " + (chosen.empty() ? say("无") : chosen) + "</p>";
    // Carries the same seat in a hidden field, empty when this request settled none.
    body += "<input id=\"newXuanZuo\" type=\"hidden\" value=\"" + chosen + "\">";
    return Reply::text(200, "<html><head><title>" + say("重新选座") + "</title></head><body>" + body + "</body></html>",
                       {{"Content-Type", "text/html; charset=utf-8"}});
}

// Tells whether the ticket's document, by type and number together, is already on that flight and
// day. The transaction is used only to read the orders; calc calls this without holding the mutex.
bool FlightChangeHost::documentFlying(const json& ticket, const std::string& flightNo, const std::string& date) const {
    bool flying = false;
    store_.transact([&](std::vector<StoredOrder>& orders) {
        flying = sampleDocumentFlying(orders, sampleDocumentKey(ticket.value("cardTypeId", ""), ticket.value("cardNo", "")),
                                      flightNo, date) != nullptr;
    });
    return flying;
}

// The caller must hold the mutex and keep it while using the result, which points into
// applications_. It is not taken here because a std::mutex may not be locked twice by one thread.
std::optional<FlightChangeHost::Conflict> FlightChangeHost::conflictOf(const std::string& userId, const std::string& id) const {
    for (const auto& [appId, app] : applications_) {
        if (app.userId != userId || !app.conflicting(id)) continue;
        // Drops the application id and the dash: "FC60001001-T7" leaves "T7", the ticket's id, by
        // which the planned change is then found.
        const std::string head = id.substr(appId.size() + 1);
        for (const auto& c : app.pending)
            if (c.value("orderHeadId", "") == head) return Conflict{&app, appId, head, c.value("flightNo", ""), c.value("date", "")};
    }
    return std::nullopt;
}

// Tests a seat in three steps: whether it is offered at all, whether another conflict of this
// application has settled on it, and whether the orders show another ticket holding it. Null means
// it may be chosen. The answer can age, so submit checks again in the step that writes. The caller
// holds the mutex.
const HostText* FlightChangeHost::seatRefused(const Conflict& conflict, const std::string& seat) const {
    if (std::none_of(std::begin(kSeatChoices), std::end(kSeatChoices), [&](const char* s) { return seat == s; }))
        return &kSeatNotOffered;
    // Another conflict of the application settled on it, on the same flight.
    for (const auto& other : conflict.app->conflicts) {
        const auto settled = seats_.find(other);
        // Passes over the conflict being settled, so choosing the same seat again is allowed, and
        // those with no seat yet or a different one.
        if (other == conflict.appId + "-" + conflict.headId || settled == seats_.end() || settled->second != seat) continue;
        // The other passenger's flight comes from the plan: the same seat number on another flight
        // or day does not count as taken.
        for (const auto& c : conflict.app->pending)
            if (conflict.appId + "-" + c.value("orderHeadId", "") == other && c.value("flightNo", "") == conflict.flightNo &&
                c.value("date", "") == conflict.date)
                return &kSeatTaken;
    }
    const HostText* taken = nullptr;
    store_.transact([&](std::vector<StoredOrder>& orders) {
        if (sampleSeatHeldByOther(sampleSeatsHeld(orders, conflict.flightNo, conflict.date), seat, conflict.headId))
            taken = &kSeatTaken;
    });
    return taken;
}

std::string FlightChangeHost::seatOf(const std::string& flightBgAppHeadId) const {
    std::lock_guard lock(mutex_);
    auto it = seats_.find(flightBgAppHeadId);
    return it == seats_.end() ? std::string("<none>") : it->second;
}

// A final refusal, marked by resubmitFlag "2" and sent without a scheme. Here errorCode holds the
// readable text in the client's language rather than a code.
json FlightChangeHost::refusedFixture(const std::string& errorCode) {
    return {{"statusCode", "Y"}, {"ifSuccess", "N"}, {"resubmitFlag", "2"}, {"errorCode", errorCode}};
}

// resubmitFlag "1" marks the case that choosing seats and submitting again can resolve, so the
// scheme with its open conflict lines goes along.
json FlightChangeHost::conflictFixture(json scheme) {
    return {{"statusCode", "Y"}, {"ifSuccess", "N"}, {"resubmitFlag", "1"}, {"flightChangeSchemeDTO", std::move(scheme)}};
}

// payFlag "1" is the answer of an accepted submission, whose change then waits for payment.
json FlightChangeHost::payFixture(json scheme) {
    return {{"statusCode", "Y"}, {"ifSuccess", "Y"}, {"payFlag", "1"}, {"flightChangeSchemeDTO", std::move(scheme)}};
}

// The same as payFixture but for payFlag "0".
json FlightChangeHost::successFixture(json scheme) {
    return {{"statusCode", "Y"}, {"ifSuccess", "Y"}, {"payFlag", "0"}, {"flightChangeSchemeDTO", std::move(scheme)}};
}

// conflictFixture plus the id of the passenger's leg at fault. submit passes the conflict's id,
// application id included, and not the bare ticket id that the key suggests.
json FlightChangeHost::failedFixture(const std::string& failedOrderHeadId, json scheme) {
    return {{"statusCode", "Y"},
            {"ifSuccess", "N"},
            {"resubmitFlag", "1"},
            {"failedOrderHeadId", failedOrderHeadId},
            {"flightChangeSchemeDTO", std::move(scheme)}};
}

// Each bound route holds its own shared pointer, so the change host lives as long as the routes
// do, even if the caller drops the one returned here. The caller can use that one to look at the
// state, as with seatOf.
std::shared_ptr<FlightChangeHost> installFlightChangeRoutes(FakeHost& host, OrderStore& store) {
    auto change = std::make_shared<FlightChangeHost>(store);
    auto bind = [change](Reply (FlightChangeHost::*fn)(const Request&)) {
        return [change, fn](const Request& r) { return ((*change).*fn)(r); };
    };
    host.route(FlightChangeHost::kFlightListPath, bind(&FlightChangeHost::flightList));
    host.route(FlightChangeHost::kSchemesPath, bind(&FlightChangeHost::schemes));
    host.route(FlightChangeHost::kCalcPath, bind(&FlightChangeHost::calc));
    host.route(FlightChangeHost::kSubmitPath, bind(&FlightChangeHost::submit));
    host.route(FlightChangeHost::kReselectSeatPath, bind(&FlightChangeHost::reselectSeat));
    host.route(FlightChangeHost::kRulesPath, bind(&FlightChangeHost::rules));
    host.route("GET", FlightChangeHost::kSeatPagePath, bind(&FlightChangeHost::seatPage));
    // Needs no change host, only constants: the fee comes from the same kLegFee that calc charges,
    // turned into cents for moneyText, and the minutes from the sales limit, so the terms follow
    // when either is altered.
    host.route("GET", FlightChangeHost::kTermsPath, [](const Request& r) {
        const std::string title = hostText(r, "航班变更条款");
        return Reply::text(200,
                           "<html><head><title>" + title + "</title></head><body><h1>" + title + "</h1><p>" +
                               hostText(r, "变更须在原航班起飞前申请，航班起飞后不可变更；每张机票限变更一次。变更手续费每位旅客每个航段") +
                               moneyText(static_cast<long long>(FlightChangeHost::kLegFee * 100)) +
                               hostText(r, "元，差价多退少补。变更申请须在原航班起飞前、且新航班停止售票（起飞前") +
                               std::to_string(kSampleSalesClose.count()) + hostText(r, "分钟）前支付，逾期不能支付。") +
                               "</p></body></html>",
                           {{"Content-Type", "text/html; charset=utf-8"}});
    });
    return change;
}

} // namespace hostsim
