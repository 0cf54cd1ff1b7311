#include "hostsim/protocol/HotelRoutes.h"

#include <cstdio>

#include "hostsim/FakeHost.h"
#include "hostsim/Request.h"
#include "hostsim/sample/SampleHotels.h"
#include "hostsim/sample/SampleTimetable.h"

namespace hostsim {

namespace {
using nlohmann::json;

json hotelRefusal(const std::string& text) { return {{"statusCode", "N"}, {"errorDescription", text}}; }

int hotelNumber(const std::string& text, int fallback) {
    try {
        return text.empty() ? fallback : std::stoi(text);
    } catch (...) {
        return fallback;
    }
}

std::string htmlText(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// A page of the web application: its title, its lines of text, its links, and what its own
// script keeps (forms, functions). A line of `rows` is text and links in turn (a piece without an
// address is text), so that a link stands by what it is for.
struct HotelPage {
    using Links = std::vector<std::pair<std::string, std::string>>;
    HotelPage(std::string t, std::vector<std::string> l, Links a, std::string s)
        : title(std::move(t)), lines(std::move(l)), links(std::move(a)), script(std::move(s)) {}

    std::string title;
    std::vector<std::string> lines;
    Links links;
    std::string script;
    std::vector<Links> rows;
};

std::string hotelLink(const std::string& text, const std::string& href) {
    return "<a href=\"" + htmlText(href) + "\">" + htmlText(text) + "</a> ";
}

Reply hotelHtml(const HotelPage& p) {
    std::string html = "<html><head><title>" + htmlText(p.title) + "</title></head><body><p>" + htmlText(p.title) + "</p>";
    for (const auto& line : p.lines) html += "<p>" + htmlText(line) + "</p>";
    for (const auto& row : p.rows) {
        html += "<p>";
        for (const auto& [text, href] : row) html += href.empty() ? htmlText(text) + " " : hotelLink(text, href);
        html += "</p>";
    }
    for (const auto& [text, href] : p.links) html += hotelLink(text, href);
    html += p.script + "</body></html>";
    return Reply::text(200, html, {{"Content-Type", "text/html; charset=utf-8"}});
}

Reply hotelPage(const std::string& title, const std::vector<std::pair<std::string, std::string>>& links) {
    return hotelHtml({title, {}, links, {}});
}

// A form the site's script library caches, which the client reads back by script.
std::string hotelForm(const std::string& name, const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string html = "<form id=\"" + name + "\">";
    for (const auto& [field, value] : fields)
        html += "<input type=\"hidden\" name=\"" + field + "\" value=\"" + htmlText(value) + "\">";
    return html + "</form>";
}

// The current search's title, kept on its pages as the site keeps it.
const std::string kHotelSearchForm = hotelForm("QueryForm", {{"seachTitle", "酒店列表"}});

// "¥1,260" of a whole amount in yuan.
std::string yuanText(long long amount) {
    std::string digits = std::to_string(amount), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return "¥" + out;
}

std::string stayText(const std::string& checkIn, const std::string& checkOut, int nights) {
    return checkIn + " 至 " + checkOut + " 共" + std::to_string(nights) + "晚";
}

// The arrival day of the night in progress while the site still books it (until 06:00 the next
// morning): yesterday before 06:00, else nothing.
std::string nightInProgress() {
    const std::string today = sampleToday();
    return sampleHasLeft(today, "06:00") ? std::string() : sampleAddDays(today, -1);
}

// The stay a page's address names: the hotel, the room (when asked for) and the dates, tonight
// to tomorrow when it names none.
struct HotelStay {
    const SampleHotel* hotel = nullptr;
    const SampleRoom* room = nullptr;
    std::string checkIn, checkOut;
    int nights = 0;
    std::string refusal; // what is wrong, or empty

    std::string query(bool withRoom) const {
        std::string q = "hotelId=" + hotel->id;
        if (withRoom) q += "&roomId=" + room->id;
        return q + "&checkIn=" + checkIn + "&checkOut=" + checkOut;
    }
    long long price() const { return static_cast<long long>(room->price) * nights; }
};

HotelStay stayOf(const Request& r, bool needHotel, bool needRoom) {
    HotelStay s;
    s.checkIn = r.field("checkIn");
    s.checkOut = r.field("checkOut");
    if (s.checkIn.empty() && s.checkOut.empty()) {
        s.checkIn = sampleToday();
        s.checkOut = sampleAddDays(s.checkIn, 1);
    }
    s.nights = sampleStayNights(s.checkIn, s.checkOut);
    if (s.nights == 0) {
        s.refusal = "入住日期有误，请重新查找";
        return s;
    }
    if (s.checkIn < sampleToday() && s.checkIn != nightInProgress()) {
        s.refusal = kHotelPastStayText;
        return s;
    }
    if (!needHotel) return s;
    s.hotel = sampleHotel(r.field("hotelId"));
    if (!s.hotel) {
        s.refusal = "酒店不存在";
        return s;
    }
    if (!needRoom) return s;
    s.room = sampleRoom(*s.hotel, r.field("roomId"));
    if (!s.room) s.refusal = "所选房型不存在";
    return s;
}

// What stands in the way of paying an order; empty when it can be paid. An order keeps the offer
// it was made with; its rule is read on the host's clock, so that a closed one says the rule.
std::string payRefusal(const json& item) {
    if (!item.is_object()) return kHotelUnknownOrderText;
    if (item.value("canPay", "") == "true") {
        const std::string arrives = item.value("dateForClient", "").substr(0, 10);
        const std::string checkOut = sampleAddDays(arrives, 1);
        if (!checkOut.empty() && sampleHasLeft(checkOut, "12:00")) return kHotelPastPayText;
        return {};
    }
    const std::string status = item.value("orderStatus", "");
    if (status.rfind(kHotelCancelledStatus, 0) == 0) return "订单已取消，不能支付";
    return "订单" + status + "，无需支付";
}

// Whether the free cancel the stay's rule grants has run out: 18:00 on its arrival day (the
// first day of "dateForClient") has passed on the host's clock. A stay whose dates do not read
// keeps no rule.
bool pastFreeCancel(const json& item) {
    const std::string arrives = item.value("dateForClient", "").substr(0, 10);
    return sampleStayNights(arrives, sampleAddDays(arrives, 1)) == 1 && sampleHasLeft(arrives, "18:00");
}

// What stands in the way of cancelling an order; empty when it can be cancelled. A paid stay
// keeps the rule its detail shows; an unpaid one has nothing to lose.
std::string cancelRefusal(const json& item) {
    if (!item.is_object() || item.value("canCancel", "") != "true") return "订单不可取消";
    const bool paid = item.value("orderStatus", "") != kHotelUnpaidStatus;
    if (paid && pastFreeCancel(item)) return kHotelPastFreeCancelText;
    return {};
}

// The order's detail as it stands on the host's clock: paying and cancelling are offered only
// while their rules allow them, and the cancel rule reads as it applies now: once its hour has
// passed, the detail says so instead of promising a free cancel.
json detailNow(json detail) {
    json& item = detail["hotelOrderItem"];
    if (!item.is_object()) return detail;
    if (item.value("canPay", "") == "true" && !payRefusal(item).empty()) item["canPay"] = "false";
    if (item.value("canCancel", "") == "true" && !cancelRefusal(item).empty()) item["canCancel"] = "false";
    if (item.value("cancelPolicy", "") == kHotelCancelPolicy && pastFreeCancel(item))
        item["cancelPolicy"] = item.value("orderStatus", "") == kHotelUnpaidStatus ? kHotelPastFreeCancelUnpaidText
                                                                                   : kHotelPastFreeCancelText;
    return detail;
}

// What the booked page asks of the payment: before the arrival day, to pay before checking in;
// from then on the hour the payment closes (12:00 the day after the arrival).
std::string payAsk(const std::string& arrives) {
    if (sampleToday() < arrives) return "请在入住前支付";
    return "请在" + sampleAddDays(arrives, 1) + " 12:00前支付";
}

// The reservation a submission made, as its result page shows it; `again` when the same booking
// page was submitted once more.
HotelPage bookedPage(const json& order, bool again) {
    const json row = order.value("row", json::object());
    const json item = order.value("detail", json::object()).value("hotelOrderItem", json::object());
    const std::string reservationId = row.value("reservationId", "");
    HotelPage page{"预订成功",
                   {"订单号 " + reservationId, row.value("hotelName", "") + " " + item.value("roomTypeName", "") + " 1间",
                    item.value("dateForClient", "")},
                   {{"查看订单", "hotel-result.html?act=gotodetail"}},
                   hotelForm("BookingForm", {{"reservationId", reservationId}})};
    if (again) {
        page.lines.insert(page.lines.begin(), "此订单已提交，未重复预订");
        page.lines.push_back("订单状态 " + item.value("orderStatus", ""));
    } else {
        page.lines.push_back("房费 " + item.value("feeForClient", "") + "，" + payAsk(item.value("dateForClient", "").substr(0, 10)));
    }
    return page;
}
} // namespace

void HotelHost::addOrder(const std::string& userId, json row, json detail) {
    std::lock_guard lock(mutex_);
    orders_[userId].push_back({{"row", std::move(row)}, {"detail", std::move(detail)}});
}

void HotelHost::setCoupons(const std::string& userId, int count) {
    std::lock_guard lock(mutex_);
    coupons_[userId] = count;
}

int HotelHost::coupons(const std::string& userId) const {
    std::lock_guard lock(mutex_);
    auto it = coupons_.find(userId);
    return it == coupons_.end() ? 0 : it->second;
}

json* HotelHost::find(const std::string& userId, const std::string& reservationId) {
    auto it = orders_.find(userId);
    if (it == orders_.end()) return nullptr;
    for (auto& o : it->second)
        if (o["row"].value("reservationId", "") == reservationId) return &o;
    return nullptr;
}

std::string HotelHost::issueToken() { return "T" + std::to_string(nextToken_++); }

std::optional<long long> HotelHost::issued(const std::string& token) const {
    if (token.size() < 2 || token.size() > 19 || token[0] != 'T') return std::nullopt;
    long long n = 0;
    for (std::size_t i = 1; i < token.size(); ++i) {
        if (token[i] < '0' || token[i] > '9') return std::nullopt;
        n = n * 10 + (token[i] - '0');
    }
    if (n < 1 || n >= nextToken_) return std::nullopt;
    return n;
}

void HotelHost::noteVisitor(const Request& r) {
    if (r.field("userId").empty()) return;
    std::lock_guard lock(mutex_);
    visitor_ = {r.field("userId"), r.field("loginId")};
}

void HotelHost::setNames(std::function<std::string(const std::string& loginId)> nameOf) {
    std::lock_guard lock(mutex_);
    nameOf_ = std::move(nameOf);
}

std::string HotelHost::visitorName() const {
    std::string name = nameOf_ ? nameOf_(visitor_.loginId) : std::string();
    return name.empty() ? visitor_.loginId : name;
}

Reply HotelHost::list(const Request& r) {
    noteVisitor(r);
    if (auto s = scripted_.take(kHotelOrderListPath)) return *s;
    const int size = std::max(1, hotelNumber(r.field("pageRange"), 5));
    const int page = std::max(1, hotelNumber(r.field("pageNo"), 1));
    std::lock_guard lock(mutex_);
    const auto& all = orders_[r.field("userId")];
    json rows = json::array();
    const int total = static_cast<int>(all.size());
    for (int i = (page - 1) * size; i < total && i < page * size; ++i) rows.push_back(all[static_cast<std::size_t>(total - 1 - i)]["row"]);
    return Reply::json({{"statusCode", "Y"}, {"errorDescription", ""},
                        {"hotelOrderQuery", {{"total", std::to_string(total)}, {"hotelOrderList", rows}}}});
}

Reply HotelHost::detail(const Request& r) {
    noteVisitor(r);
    if (auto s = scripted_.take(kHotelOrderDetailPath)) return *s;
    std::lock_guard lock(mutex_);
    json* o = find(r.field("userId"), r.field("reservationId"));
    if (!o) return Reply::json(hotelRefusal(kHotelUnknownOrderText));
    json reply = detailNow((*o)["detail"]);
    reply["statusCode"] = "Y";
    reply["errorDescription"] = "";
    return Reply::json(reply);
}

Reply HotelHost::cancel(const Request& r) {
    noteVisitor(r);
    if (auto s = scripted_.take(kHotelCancelPath)) return *s;
    std::lock_guard lock(mutex_);
    json* o = find(r.field("userId"), r.field("orderId"));
    if (!o) return Reply::json(hotelRefusal(kHotelUnknownOrderText));
    auto& item = (*o)["detail"]["hotelOrderItem"];
    if (const std::string refusal = cancelRefusal(item); !refusal.empty()) return Reply::json(hotelRefusal(refusal));
    const bool paid = item.value("orderStatus", "") != kHotelUnpaidStatus;
    const std::string status = paid ? std::string(kHotelCancelledStatus) + "," + item.value("feeForClient", "") + "已退款"
                                    : std::string(kHotelCancelledStatus);
    item["canCancel"] = "false";
    item["canPay"] = "false";
    item["orderStatus"] = status;
    (*o)["row"]["orderStatus"] = status;
    return Reply::json({{"statusCode", "Y"}, {"errorDescription", ""}});
}

Reply HotelHost::couponCount(const Request& r) {
    noteVisitor(r);
    if (auto s = scripted_.take(kHotelCouponCountPath)) return *s;
    std::lock_guard lock(mutex_);
    return Reply::json({{"statusCode", "Y"}, {"errorDescription", ""}, {"totalNum", std::to_string(coupons_[r.field("userId")])}});
}

Reply HotelHost::claim(const Request& r) {
    noteVisitor(r);
    if (auto s = scripted_.take(kHotelCouponClaimPath)) return *s;
    const std::string user = r.field("userId");
    if (user.empty()) return Reply::json(hotelRefusal("请先登录"));
    std::lock_guard lock(mutex_);
    if (!claimed_.insert(user).second) return Reply::json(hotelRefusal(kHotelClaimedText));
    coupons_[user] += kHotelCouponsPerClaim;
    return Reply::json({{"statusCode", "Y"}, {"errorDescription", ""}, {"num", std::to_string(kHotelCouponsPerClaim)}});
}

Reply HotelHost::listPage(const Request& r) {
    const HotelStay stay = stayOf(r, false, false);
    if (!stay.refusal.empty()) return hotelHtml({"酒店列表", {stay.refusal}, {}, {}});
    HotelPage page{"酒店列表", {"入住 " + stayText(stay.checkIn, stay.checkOut, stay.nights)}, {}, kHotelSearchForm};
    // Before 06:00 the night in progress is booked still: the search for the coming night offers it.
    const std::string lateNight = nightInProgress(), today = sampleToday();
    if (!lateNight.empty() && stay.checkIn == today)
        page.rows.push_back({{kHotelLateNightLink, "hotel-list.html?checkIn=" + lateNight + "&checkOut=" + today},
                             {stayText(lateNight, today, 1) + "，6点前可订", ""}});
    for (const auto& h : sampleHotels()) {
        HotelStay at = stay;
        at.hotel = &h;
        page.rows.push_back({{h.name, "hotel-detail.html?" + at.query(false)}, {yuanText(h.rooms.front().price) + "起 " + h.address, ""}});
    }
    return hotelHtml(page);
}

Reply HotelHost::hotelDetailPage(const Request& r) {
    HotelStay stay = stayOf(r, true, false);
    if (!stay.refusal.empty()) return hotelHtml({"酒店详细", {stay.refusal}, {}, {}});
    const SampleHotel& h = *stay.hotel;
    HotelPage page{h.name, {h.address, "电话 " + h.telephone, stayText(stay.checkIn, stay.checkOut, stay.nights)}, {}, kHotelSearchForm};
    // One booking link a room type, in the order the rooms are listed, each with the token its
    // booking page submits once (so that going back to that page keeps it).
    std::lock_guard lock(mutex_);
    for (const auto& room : h.rooms) {
        stay.room = &room;
        page.rows.push_back({{room.name + " " + yuanText(room.price) + "/晚", ""},
                             {"预订", "hotel-booking.html?" + stay.query(true) + "&token=" + issueToken()}});
    }
    return hotelHtml(page);
}

Reply HotelHost::bookingPage(const Request& r) {
    const HotelStay stay = stayOf(r, true, true);
    if (!stay.refusal.empty()) return hotelHtml({"填写订单", {stay.refusal}, {}, {}});
    std::lock_guard lock(mutex_);
    // The coupon button of the client's screen asks the page for the traveller's coupons.
    HotelPage page{"填写订单",
                   {"酒店 " + stay.hotel->name, "入住 " + stayText(stay.checkIn, stay.checkOut, stay.nights),
                    "房型 " + stay.room->name + " 1间",
                    "房费 " + yuanText(stay.price()) + "（" + yuanText(stay.room->price) + " × " + std::to_string(stay.nights) + "晚）"},
                   {},
                   kHotelSearchForm + "<script>function openYhq(userId) { location.href = 'hotel-coupon.html'; }</script>"};
    if (visitor_.userId.empty()) {
        page.lines.push_back("请先登录");
        return hotelHtml(page);
    }
    page.lines.push_back("入住人 " + visitorName());
    const auto given = issued(r.field("token"));
    const std::string token = given ? "T" + std::to_string(*given) : issueToken();
    page.links.emplace_back("提交订单", "hotel-submit.html?" + stay.query(true) + "&token=" + token);
    return hotelHtml(page);
}

Reply HotelHost::submitPage(const Request& r) {
    const HotelStay stay = stayOf(r, true, true);
    if (!stay.refusal.empty()) return hotelHtml({"预订失败", {stay.refusal}, {}, {}});
    std::lock_guard lock(mutex_);
    if (visitor_.userId.empty()) return hotelHtml({"预订失败", {"请先登录"}, {}, {}});
    // One reading of a token, for taking it and for knowing it taken: "T01" is "T1".
    const auto token = issued(r.field("token"));
    if (!token) return hotelHtml({"预订失败", {"请从填写订单页面提交订单"}, {}, {}});
    // The same page submitted again: the reservation it made, not another.
    if (auto made = submitted_.find({visitor_.userId, *token}); made != submitted_.end())
        if (const json* o = find(visitor_.userId, made->second)) return hotelHtml(bookedPage(*o, true));
    const SampleHotel& h = *stay.hotel;
    // Numbered in the year it is booked on the host's clock.
    char number[16];
    std::snprintf(number, sizeof number, "%s%04d", sampleToday().substr(0, 4).c_str(), nextNumber_++);
    const std::string reservationId = std::string("R") + number, amount = yuanText(stay.price()), name = visitorName();
    const bool byMail = visitor_.loginId.find('@') != std::string::npos;
    json row = {{"orderId", std::string("H") + number}, {"orderStatus", kHotelUnpaidStatus},
                {"resvDate", sampleClockText(sampleAirlineNow()).substr(0, 16)}, {"reservationId", reservationId},
                {"marketingChannel", "APP"}, {"hotelName", h.name}, {"totalAmountShow", amount}};
    json detail = {
        {"hotelOrderItem",
         {{"roomTypeName", stay.room->name},
          {"dateForClient", stayText(stay.checkIn, stay.checkOut, stay.nights)},
          {"roomCount", "1"},
          {"feeForClient", amount},
          {"couponInfoForClient", "无"},
          {"orderStatus", kHotelUnpaidStatus},
          {"hotelStar", h.star},
          {"hotelAddress", h.address},
          {"cancelPolicy", kHotelCancelPolicy},
          {"guestList", json::array({{{"firstName", name}}})},
          {"customerFirstName", name},
          {"customerPhone", byMail ? "" : visitor_.loginId},
          {"customerEmail", byMail ? visitor_.loginId : ""},
          {"canComment", "false"},
          {"canPay", "true"},
          {"canCancel", "true"},
          {"mapUrl", "tour3g/hotel-map.html?reservationId=" + reservationId},
          {"payUrl", "tour3g/hotel-paylist.html?reservationId=" + reservationId},
          {"addCommentUrl", "tour3g/hotel-comment.html?reservationId=" + reservationId},
          {"cancelUrl", ""},
          {"hotelId", h.id}}},
        {"hotelAddressInfomations",
         {{"name", h.name}, {"logo", ""}, {"longitude", h.longitude}, {"latitude", h.latitude},
          {"telephone", h.telephone}, {"telephoneList", json::array({h.telephone})}}}};
    auto& orders = orders_[visitor_.userId];
    orders.push_back({{"row", std::move(row)}, {"detail", std::move(detail)}});
    submitted_[{visitor_.userId, *token}] = reservationId;
    return hotelHtml(bookedPage(orders.back(), false));
}

Reply HotelHost::payStep(const Request& r, const char* title, const char* linkText, const char* nextPage) {
    std::lock_guard lock(mutex_);
    const std::string reservationId = r.field("reservationId");
    json* o = find(visitor_.userId, reservationId);
    if (!o) return hotelHtml({title, {kHotelUnknownOrderText}, {}, {}});
    const json& item = (*o)["detail"]["hotelOrderItem"];
    const std::string amount = item.value("feeForClient", "");
    if (const std::string refusal = payRefusal(item); !refusal.empty()) return hotelHtml({title, {refusal}, {}, {}});
    return hotelHtml({title, {"订单号 " + reservationId, "应付 " + amount},
                      {{linkText, std::string(nextPage) + "?reservationId=" + reservationId}}, {}});
}

Reply HotelHost::payListPage(const Request& r) { return payStep(r, "支付银行选择", "银行卡支付", "hotel-dcpay.html"); }

Reply HotelHost::cardPayPage(const Request& r) { return payStep(r, "银行卡支付", "确认支付", "hotel-payresult.html"); }

Reply HotelHost::payResultPage(const Request& r) {
    std::lock_guard lock(mutex_);
    const std::string reservationId = r.field("reservationId");
    json* o = find(visitor_.userId, reservationId);
    if (!o) return hotelHtml({"支付失败", {kHotelUnknownOrderText}, {}, {}});
    json& item = (*o)["detail"]["hotelOrderItem"];
    if (const std::string refusal = payRefusal(item); !refusal.empty()) return hotelHtml({"支付失败", {refusal}, {}, {}});
    // Paid as the paid samples stand: awaiting the hotel's confirmation, still free to cancel.
    item["canPay"] = "false";
    item["orderStatus"] = kHotelPaidStatus;
    (*o)["row"]["orderStatus"] = kHotelPaidStatus;
    return hotelHtml({"支付成功", {"订单号 " + reservationId, "已支付 " + item.value("feeForClient", "")}, {}, {}});
}

Reply HotelHost::couponPage(const Request&) {
    std::lock_guard lock(mutex_);
    if (visitor_.userId.empty()) return hotelHtml({"我的优惠券", {"请先登录"}, {}, {}});
    const int count = coupons_[visitor_.userId];
    // The client opens the site's "coupons received" box once a claim is answered: here it
    // reads the page again, so that the count shown is the one after the claim.
    return hotelHtml({"我的优惠券",
                      {"您有" + std::to_string(count) + "张酒店优惠券，每张" + yuanText(50)},
                      {{"领取优惠券", "index.html?act=gotogetyhqUrl"}},
                      "<script>function OpenJ_ArchBox() { location.href = 'hotel-coupon.html'; }</script>"});
}

Reply HotelHost::mapPage(const Request& r) {
    std::lock_guard lock(mutex_);
    const json* o = find(visitor_.userId, r.field("reservationId"));
    if (!o) return hotelHtml({"地图", {kHotelUnknownOrderText}, {}, {}});
    const json detail = o->value("detail", json::object());
    return hotelHtml({"地图",
                      {detail.value("hotelAddressInfomations", json::object()).value("name", ""),
                       detail.value("hotelOrderItem", json::object()).value("hotelAddress", "")},
                      {},
                      {}});
}

std::shared_ptr<HotelHost> installHotel(FakeHost& host) {
    auto hotel = std::make_shared<HotelHost>();
    host.route(kHotelOrderListPath, [hotel](const Request& r) { return hotel->list(r); });
    host.route(kHotelOrderDetailPath, [hotel](const Request& r) { return hotel->detail(r); });
    host.route(kHotelCancelPath, [hotel](const Request& r) { return hotel->cancel(r); });
    host.route(kHotelCouponCountPath, [hotel](const Request& r) { return hotel->couponCount(r); });
    host.route(kHotelCouponClaimPath, [hotel](const Request& r) { return hotel->claim(r); });
    // The web application's pages, each linking on as the real one would.
    // The search offers tonight's stay from the day it is asked.
    host.route("GET", "tour3g/index.html", [](const Request&) {
        const std::string today = sampleToday();
        return hotelPage("酒店预订", {{"查找酒店", "hotel-list.html?checkIn=" + today + "&checkOut=" + sampleAddDays(today, 1)},
                                  {"领取优惠券", "index.html?act=gotogetyhqUrl"},
                                  {"我的优惠券", "index.html?act=gotomyyhqUrl"}});
    });
    const std::pair<const char*, Reply (HotelHost::*)(const Request&)> pages[] = {
        {"tour3g/hotel-list.html", &HotelHost::listPage},       {"tour3g/hotel-detail.html", &HotelHost::hotelDetailPage},
        {"tour3g/hotel-booking.html", &HotelHost::bookingPage}, {"tour3g/hotel-submit.html", &HotelHost::submitPage},
        {"tour3g/hotel-paylist.html", &HotelHost::payListPage}, {"tour3g/hotel-dcpay.html", &HotelHost::cardPayPage},
        {"tour3g/hotel-payresult.html", &HotelHost::payResultPage}, {"tour3g/hotel-coupon.html", &HotelHost::couponPage},
        {"tour3g/hotel-map.html", &HotelHost::mapPage},
    };
    for (const auto& [path, page] : pages)
        host.route("GET", path, [hotel, page = page](const Request& r) { return ((*hotel).*page)(r); });
    host.route("GET", "tour3g/hotel-comment.html", hotelPage("评论", {}));
    return hotel;
}

void fillSampleHotelOrders(HotelHost& hotel, const std::string& userId) {
    struct Sample {
        const char* id;
        const char* hotel;
        const char* status;
        const char* amount;
        double star;
        int rooms;
        std::vector<std::string> guests;
        std::vector<std::string> phones;
        const char *canPay, *canComment, *canCancel;
        int booked, arrives, nights; // days from today on the host's clock
    };
    // Booked in the order listed, the stays after: the one stayed at lies behind, the unpaid and
    // the confirmed ones ahead.
    const std::vector<Sample> samples = {
        {"H1001", "蓝屿商务酒店", "已入住", "¥380", 3, 1, {"王芳"}, {"010-64561234"}, "false", "true", "false", -40, -30, 1},
        {"H1002", "云端花园酒店", "已支付,确认中", "¥1,260", 3.5, 2, {"张晓岚", "李云飞"}, {"010-64560001", "010-64560002"}, "false", "false", "true", -20, 12, 1},
        {"H1003", "海湾度假酒店", "已取消", "¥540", 4.5, 1, {"张晓岚"}, {"0898-88881234"}, "false", "false", "false", -15, -5, 1},
        {"H1004", "城南快捷酒店", "已确认", "¥199", 2, 1, {"张晓岚"}, {}, "false", "false", "true", -8, 6, 1},
        {"H1005", "蓝屿国际酒店", "未支付", "¥760", 3.7, 2, {"张晓岚", "李云飞"}, {"021-50501234", "021-50505678", "400-800-9999"}, "true", "false", "true", -2, 14, 2},
        {"H1006", "机场假日酒店", "未支付", "¥458", 3, 1, {"张晓岚"}, {"010-64569999"}, "true", "false", "true", -1, 21, 1},
    };
    const std::string today = sampleToday();
    int day = 1;
    for (const auto& s : samples) {
        const std::string res = std::string("R") + (s.id + 1);
        json guests = json::array();
        for (const auto& g : s.guests) guests.push_back({{"firstName", g}});
        const std::string arrives = sampleAddDays(today, s.arrives);
        json row = {{"orderId", s.id},       {"orderStatus", s.status}, {"resvDate", sampleAddDays(today, s.booked) + " 10:30"},
                    {"reservationId", res},  {"marketingChannel", "APP"}, {"hotelName", s.hotel},
                    {"totalAmountShow", s.amount}};
        json detail = {
            {"hotelOrderItem",
             {{"roomTypeName", s.rooms > 1 ? "高级双床房" : "标准大床房"},
              {"dateForClient", arrives + " 至 " + sampleAddDays(arrives, s.nights) + " 共" + std::to_string(s.nights) + "晚"},
              {"roomCount", std::to_string(s.rooms)},
              {"feeForClient", s.amount},
              {"couponInfoForClient", "无"},
              {"orderStatus", s.status},
              {"hotelStar", std::to_string(s.star).substr(0, 3)},
              {"hotelAddress", "北京市朝阳区机场路" + std::to_string(day) + "号"},
              {"cancelPolicy", kHotelCancelPolicy},
              {"guestList", guests},
              {"customerFirstName", "张晓岚"},
              {"customerPhone", "13800138000"},
              {"customerEmail", "xiaolan@example.com"},
              {"canComment", s.canComment},
              {"canPay", s.canPay},
              {"canCancel", s.canCancel},
              {"mapUrl", "tour3g/hotel-map.html?reservationId=" + res},
              {"payUrl", "tour3g/hotel-paylist.html?reservationId=" + res},
              {"addCommentUrl", "tour3g/hotel-comment.html?reservationId=" + res},
              {"cancelUrl", ""},
              {"hotelId", std::string("HT0") + std::to_string(day)}}},
            {"hotelAddressInfomations",
             {{"name", s.hotel}, {"logo", ""}, {"longitude", "116.5871"}, {"latitude", "40.0799"},
              {"telephone", s.phones.empty() ? "" : s.phones.front()}, {"telephoneList", s.phones}}}};
        hotel.addOrder(userId, std::move(row), std::move(detail));
        ++day;
    }
}

} // namespace hostsim
