#include "hostsim/protocol/FlightChangeRoutes.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "hostsim/FakeHost.h"
#include "hostsim/Request.h"
#include "hostsim/sample/BookingSample.h"
#include "hostsim/sample/SampleLocale.h"
#include "hostsim/sample/SampleOrders.h"
#include "hostsim/sample/SampleTimetable.h"

namespace hostsim {

namespace {
using nlohmann::json;

const HostText kNotSignedIn = {"请先登录", "請先登錄", "Please sign in first", "ログインしてください"};
const HostText kNoOrder = {"订单不存在", "訂單不存在", "The order does not exist", "注文が見つかりません"};
const HostText kNoTickets = {"请选择需变更的机票", "請選擇需變更的機票", "Choose the tickets to change",
                             "変更する航空券を選択してください"};
const HostText kNotChangeable = {"所选机票不可变更", "所選機票不可變更", "The chosen tickets cannot be changed",
                                 "選択した航空券は変更できません"};
const HostText kBadDate = {"变更日期有误", "變更日期有誤", "The date of the change is wrong", "変更日が正しくありません"};
const HostText kFlightGone = {"航班信息已变更，请重新查询", "航班信息已變更，請重新查詢",
                              "The flight has changed, please search again", "便の情報が変更されました。もう一度検索してください"};
const HostText kNoApplication = {"变更申请不存在", "變更申請不存在", "The change application does not exist",
                                 "変更申請が見つかりません"};
const HostText kNoConflict = {"座位冲突不存在", "座位衝突不存在", "There is no such seat conflict", "その座席の競合はありません"};

// A form field, or for the clients' synchronous requests (every field in the query) the query's.
std::string param(const Request& r, const std::string& name) {
    const std::string v = r.field(name);
    if (!v.empty()) return v;
    auto it = r.query.find(name);
    return it == r.query.end() ? std::string() : it->second;
}

json refusal(const Request& r, const HostText& text) {
    return {{"statusCode", "N"}, {"statusDescription", hostText(r, text)}};
}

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

std::string money(double yuan) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", yuan);
    return buf;
}

// Percent-encodes a query value.
std::string encode(const std::string& s) {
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

struct Timetable {
    const char* flightNo;
    bool outbound;
    const char* takeOff;
    const char* arrive;
};
const Timetable kFlights[] = {
    {"LY1303", true, "10:00", "12:15"},
    {"LY1307", true, "15:30", "17:45"},
    {"LY1304", false, "11:00", "13:15"},
    {"LY1308", false, "19:00", "21:15"},
};

bool validDate(const std::string& date) {
    int y = 0, m = 0, d = 0;
    return date.size() == 10 && std::sscanf(date.c_str(), "%4d-%2d-%2d", &y, &m, &d) == 3 && m >= 1 && m <= 12 &&
           d >= 1 && d <= 31;
}

// A segment id is the flight number and the date: "LY1303-20261230".
std::string segmentId(const char* flightNo, const std::string& date) {
    return std::string(flightNo) + "-" + date.substr(0, 4) + date.substr(5, 2) + date.substr(8, 2);
}

struct Segment {
    const Timetable* flight = nullptr;
    std::string date; // "yyyy-MM-dd"
};
std::optional<Segment> segment(const std::string& id) {
    auto dash = id.find('-');
    if (dash == std::string::npos || id.size() != dash + 9) return std::nullopt;
    const std::string no = id.substr(0, dash), ymd = id.substr(dash + 1);
    for (const auto& f : kFlights)
        if (no == f.flightNo) {
            Segment s{&f, ymd.substr(0, 4) + "-" + ymd.substr(4, 2) + "-" + ymd.substr(6, 2)};
            if (!validDate(s.date)) return std::nullopt;
            return s;
        }
    return std::nullopt;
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
    const std::size_t language = sampleLanguageIndex(lang);
    const char* const* months = language == 2 ? englishMonths : language == 3 ? japaneseMonths : chineseMonths;
    const char* days[7];
    for (int i = 0; i < 7; ++i) days[i] = weekdays[i][language];
    int y = 0, m = 0, d = 0;
    std::sscanf(date.c_str(), "%d-%d-%d", &y, &m, &d);
    static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    const int yy = m < 3 ? y - 1 : y;
    const int week = (yy + yy / 4 - yy / 100 + yy / 400 + t[(m + 11) % 12] + d) % 7;
    return {{prefix + "OriDateBJ", date},
            {prefix + "OriMonthBJ", m >= 1 && m <= 12 ? months[m - 1] : ""},
            {prefix + "OriDayBJ", std::to_string(d)},
            {prefix + "OriWeekBJ", days[(week + 7) % 7]},
            {prefix + "OriHHMMBJ", time}};
}

// An item's keys of one leg left empty (the passenger does not change it).
json emptyLeg(const std::string& leg) {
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
    for (auto& item : scheme["flightChangeSchemeItems"])
        for (const char* key : {"firstOldFlightNo", "secondOldFlightNo", "firstOriCityName", "firstDestCityName",
                                "secondOriCityName", "secondDestCityName"})
            item.erase(key);
    return scheme;
}

const char* kSeatChoices[] = {"12C", "15C", "20A"};
} // namespace

FlightChangeHost::FlightChangeHost(OrderStore& store) : store_(store) {}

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
    bool outbound = true;
    for (const auto& id : ids) {
        auto t = ticket(user, id);
        if (!t) return Reply::json(refusal(r, kNoOrder));
        if (t->first.value("canChangeFlight", "") != "true") return Reply::json(refusal(r, kNotChangeable));
        outbound = t->first.value("ticketOrderType", "1") == "1";
    }
    json flights = json::array();
    for (const auto& f : kFlights)
        if (f.outbound == outbound && sampleOnSale(date, f.takeOff))
            flights.push_back({{"segHeadId", segmentId(f.flightNo, date)},
                               {"flightNo", f.flightNo},
                               {"oriTimeBJ", date + " " + f.takeOff + ":00"},
                               {"destTimeBJ", date + " " + f.arrive + ":00"},
                               {"oriTimeLocal", date + " " + f.takeOff + ":00"},
                               {"destTimeLocal", date + " " + f.arrive + ":00"}});
    return Reply::json({{"statusCode", "Y"}, {"statusDescription", ""}, {"fulfillChangeRulesFlightDTOs", flights}});
}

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
    auto order = store_.find(user, param(r, "queryFlag"));
    if (!order) return Reply::json(refusal(r, kNoOrder));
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
            json& first = scheme["flightChangeSchemeItems"][0];
            if (!tickets.empty()) {
                const json& t = tickets.front();
                first["guestName"] = t.value("displayFamilyName", "");
                first["firstOldFlightNo"] = t.value("flightNo", "");
                first.update(dateParts("firstOld", t.value("oriDate", ""), t.value("oriTime", ""), r.field("lang")));
            }
            // The flight it moves to, as paying it will make it.
            for (const auto& c : order->value("_pendingChange", json::array())) {
                first["firstNewFlightNo"] = c.value("flightNo", "");
                first.update(dateParts("firstNew", c.value("date", ""), c.value("takeOff", ""), r.field("lang")));
                break;
            }
            json stays = scheme["flightChangeSchemeItems"][0];
            stays["whichFlight"] = "-1";
            stays["subtotalFee"] = "￥0.0";
            scheme["flightChangeSchemeItems"].push_back(stays);
            list.push_back(scheme);
        }
    }
    return Reply::json({{"statusCode", "Y"}, {"statusDescription", ""}, {"flightChangeSchemes", list}});
}

Reply FlightChangeHost::calc(const Request& r) {
    const std::string user = param(r, "userId");
    if (user.empty()) return Reply::json(refusal(r, kNotSignedIn));
    const std::string pairs = param(r, "flightBgPairList"), orderType = param(r, "orderType");
    // Passengers in the order of their first pair, each with the legs they change.
    struct Change {
        json ticket;
        Segment to;
        std::string oldHeadId;
    };
    std::vector<std::pair<std::string, std::map<std::string, Change>>> passengers; // cardNo -> leg -> change
    std::string orderNo;
    for (const auto& pair : split(pairs, '|')) {
        if (pair == "null") continue;
        const auto parts = split(pair, ',');
        if (parts.size() != 3 || (parts[2] != "1" && parts[2] != "2")) return Reply::json(refusal(r, kNoTickets));
        auto t = ticket(user, parts[0]);
        if (!t) return Reply::json(refusal(r, kNoOrder));
        if (t->first.value("canChangeFlight", "") != "true" || (!orderNo.empty() && orderNo != t->second))
            return Reply::json(refusal(r, kNotChangeable));
        orderNo = t->second;
        auto to = segment(parts[1]);
        if (!to || to->flight->outbound != (parts[2] == "1")) return Reply::json(refusal(r, kFlightGone));
        if (!sampleOnSale(to->date, to->flight->takeOff)) return Reply::json(refusal(r, kSampleSaleClosedText));
        const std::string card = t->first.value("cardNo", "");
        auto at = std::find_if(passengers.begin(), passengers.end(), [&](const auto& p) { return p.first == card; });
        if (at == passengers.end()) at = passengers.insert(passengers.end(), {card, {}});
        at->second[parts[2]] = Change{t->first, *to, parts[0]};
    }
    if (passengers.empty()) return Reply::json(refusal(r, kNoTickets));

    std::lock_guard lock(mutex_);
    std::string appId;
    for (const auto& [id, app] : applications_)
        if (app.userId == user && app.pairs == pairs && app.orderType == orderType) appId = id;
    if (appId.empty()) appId = "FC6000" + std::to_string(1000 + nextApp_++);
    Application& app = applications_[appId];
    app.userId = user;
    app.orderNo = orderNo;
    app.pairs = pairs;
    app.orderType = orderType;
    app.pending = json::array();
    json items = json::array();
    double total = 0;
    for (const auto& [card, legs] : passengers) {
        json item = {{"guestName", legs.begin()->second.ticket.value("displayFamilyName", "")}};
        double subtotal = 0;
        for (const char* leg : {"1", "2"}) {
            const std::string prefix = std::string(leg) == "1" ? "first" : "second";
            auto change = legs.find(leg);
            if (change == legs.end()) {
                item.update(emptyLeg(prefix));
                continue;
            }
            const json& t = change->second.ticket;
            const Segment& to = change->second.to;
            const std::string headId = appId + "-" + change->second.oldHeadId;
            item[prefix + "OriTimeLocalSys"] = "0";
            item[prefix + "OldFlightNo"] = t.value("flightNo", "");
            item.update(dateParts(prefix + "Old", t.value("oriDate", ""), t.value("oriTime", ""), r.field("lang")));
            item[prefix + "NewFlightNo"] = to.flight->flightNo;
            item.update(dateParts(prefix + "New", to.date, to.flight->takeOff, r.field("lang")));
            item[prefix + "DiffPrice"] = "0.0";
            item[prefix + "GateFee"] = money(kLegFee);
            item[prefix + "FlightBgAppHeadId"] = headId;
            item[prefix + "OriCityName"] = hostText(r, t.value("originCity", ""));
            item[prefix + "DestCityName"] = hostText(r, t.value("destCity", ""));
            app.pending.push_back({{"orderHeadId", change->second.oldHeadId},
                                   {"flightNo", to.flight->flightNo},
                                   {"date", to.date},
                                   {"takeOff", to.flight->takeOff},
                                   {"arrive", to.flight->arrive},
                                   {"fee", kLegFee}});
            if (app.conflictHeadId.empty()) app.conflictHeadId = headId;
            if (app.conflictHeadId == headId) {
                item["servicesList"] = json::array(
                    {{{"description", hostText(r, "座位") + " " + to.flight->flightNo + " (" + kConflictSeat + ")"},
                      {"helpDescription", hostText(r, "新航班上原座位已不可用，请重新选座或随机调配")},
                      {"showFlag", "N"},
                      {"flightBgAppHeadId", headId},
                      {"addInfo", std::string(to.flight->flightNo) + "|" + item.value("guestName", "")}},
                     {{"description", hostText(r, "餐食已随航班保留")}, {"showFlag", "Y"}}});
            }
            subtotal += kLegFee;
        }
        item["whichFlight"] = legs.size() == 2 ? "0" : legs.begin()->first;
        item["subtotalFee"] = "￥" + money(subtotal);
        item["subtotalFeeDouble"] = money(subtotal);
        if (!item.contains("servicesList")) item["servicesList"] = json::array();
        total += subtotal;
        items.push_back(item);
    }
    app.scheme = {{"flightBgAppId", appId}, {"totalFee", "￥" + money(total)}, {"moneyClassId", "0"},
                  {"flightChangeSchemeItems", items}};
    // The calculation shows no conflicts; they come with the submission.
    json shown = app.scheme;
    for (auto& item : shown["flightChangeSchemeItems"]) item["servicesList"] = json::array();
    return Reply::json({{"statusCode", "Y"}, {"statusDescription", ""}, {"flightChangeScheme", shown}});
}

Reply FlightChangeHost::submit(const Request& r) {
    const std::string user = param(r, "userId");
    if (user.empty()) return Reply::json(refusal(r, kNotSignedIn));
    std::unique_lock lock(mutex_);
    auto it = applications_.find(param(r, "flightBgAppId"));
    if (it == applications_.end() || it->second.userId != user || it->second.pairs != param(r, "flightBgPairList") ||
        it->second.orderType != param(r, "orderType"))
        return Reply::json(refusal(r, kNoApplication));
    Application& app = it->second;
    ++app.submissions;
    auto seat = seats_.find(app.conflictHeadId);
    if (seat == seats_.end()) {
        if (app.submissions == 1) return Reply::json(conflictFixture(submitted(app.scheme)));
        return Reply::json(failedFixture(app.conflictHeadId, submitted(app.scheme)));
    }
    // Settled: the conflict line reads the seat, and the application waits for its payment.
    for (auto& item : app.scheme["flightChangeSchemeItems"])
        for (auto& service : item["servicesList"])
            if (service.value("flightBgAppHeadId", "") == app.conflictHeadId) {
                std::string text = service.value("description", "");
                text = text.substr(0, text.find('(') + 1) + (seat->second.empty() ? hostText(r, "随机调配") : seat->second) + ")";
                service["description"] = text;
                service["showFlag"] = "Y";
                service["helpDescription"] = "";
            }
    const json reply = payFixture(submitted(app.scheme));
    const std::string orderNo = app.orderNo, appId = it->first;
    // Paying puts the passenger whose seat conflicted in the seat settled here, or in none.
    json pending = app.pending;
    for (auto& c : pending)
        if (appId + "-" + c.value("orderHeadId", "") == app.conflictHeadId) c["seat"] = seat->second;
    lock.unlock();
    store_.update(user, orderNo, [&](json& o) {
        o["existNotPayFlightChange"] = "true";
        o["_changeAppId"] = appId;
        o["_pendingChange"] = pending;
    });
    return Reply::json(reply);
}

Reply FlightChangeHost::reselectSeat(const Request& r) {
    const std::string user = param(r, "userId"), id = param(r, "schemeId");
    std::lock_guard lock(mutex_);
    for (const auto& [appId, app] : applications_)
        if (app.userId == user && !id.empty() && app.conflictHeadId == id) {
            seats_[id] = param(r, "seatId");
            return Reply::json({{"statusCode", "Y"}, {"statusDescription", ""}});
        }
    return Reply::json(refusal(r, kNoConflict));
}

Reply FlightChangeHost::rules(const Request& r) {
    if (param(r, "userId").empty()) return Reply::json(refusal(r, kNotSignedIn));
    return Reply::json({{"statusCode", "Y"}, {"statusDescription", ""}});
}

Reply FlightChangeHost::seatPage(const Request& r) {
    const std::string user = param(r, "userId"), id = param(r, "flightBgAppHeadId"), addInfo = param(r, "addInfo");
    std::string chosen = param(r, "seat");
    {
        std::lock_guard lock(mutex_);
        bool known = false;
        for (const auto& [appId, app] : applications_)
            if (app.userId == user && !id.empty() && app.conflictHeadId == id) known = true;
        bool offered = false;
        for (const char* s : kSeatChoices) offered = offered || chosen == s;
        if (known && offered) seats_[id] = chosen;
        else chosen.clear();
    }
    const std::string back = std::string("reXuanZuo.html?flightBgAppHeadId=") + encode(id) + "&addInfo=" +
                             encode(addInfo) + "&userId=" + encode(user) +
                             sampleLangQuery(r.field("lang")) + "&seat=";
    auto say = [&](const char* simplified) { return hostText(r, simplified); };
    std::string body = "<p>" + say("重新选座") + " " + addInfo + "</p>";
    for (const char* s : kSeatChoices) body += "<a href=\"" + back + s + "\">" + s + "</a> ";
    body += "<p>" + say("已选座位") + ": " + (chosen.empty() ? say("无") : chosen) + "</p>";
    body += "<input id=\"newXuanZuo\" type=\"hidden\" value=\"" + chosen + "\">";
    return Reply::text(200, "<html><head><title>" + say("重新选座") + "</title></head><body>" + body + "</body></html>",
                       {{"Content-Type", "text/html; charset=utf-8"}});
}

std::string FlightChangeHost::seatOf(const std::string& flightBgAppHeadId) const {
    std::lock_guard lock(mutex_);
    auto it = seats_.find(flightBgAppHeadId);
    return it == seats_.end() ? std::string("<none>") : it->second;
}

json FlightChangeHost::refusedFixture(const std::string& errorCode) {
    return {{"statusCode", "Y"}, {"ifSuccess", "N"}, {"resubmitFlag", "2"}, {"errorCode", errorCode}};
}

json FlightChangeHost::conflictFixture(json scheme) {
    return {{"statusCode", "Y"}, {"ifSuccess", "N"}, {"resubmitFlag", "1"}, {"flightChangeSchemeDTO", std::move(scheme)}};
}

json FlightChangeHost::payFixture(json scheme) {
    return {{"statusCode", "Y"}, {"ifSuccess", "Y"}, {"payFlag", "1"}, {"flightChangeSchemeDTO", std::move(scheme)}};
}

json FlightChangeHost::successFixture(json scheme) {
    return {{"statusCode", "Y"}, {"ifSuccess", "Y"}, {"payFlag", "0"}, {"flightChangeSchemeDTO", std::move(scheme)}};
}

json FlightChangeHost::failedFixture(const std::string& failedOrderHeadId, json scheme) {
    return {{"statusCode", "Y"},
            {"ifSuccess", "N"},
            {"resubmitFlag", "1"},
            {"failedOrderHeadId", failedOrderHeadId},
            {"flightChangeSchemeDTO", std::move(scheme)}};
}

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
    host.route("GET", FlightChangeHost::kTermsPath, [](const Request& r) {
        const std::string title = hostText(r, "航班变更条款");
        return Reply::text(200,
                           "<html><head><title>" + title + "</title></head><body><h1>" + title + "</h1><p>" +
                               hostText(r, "变更须在原航班起飞前申请；变更手续费按舱位规则收取，差价多退少补。") +
                               "</p></body></html>",
                           {{"Content-Type", "text/html; charset=utf-8"}});
    });
    return change;
}

} // namespace hostsim
