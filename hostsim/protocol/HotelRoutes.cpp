#include "hostsim/protocol/HotelRoutes.h"

#include "hostsim/FakeHost.h"
#include "hostsim/Request.h"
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

// A stub page of the web application: its title, a line of text and its links.
Reply hotelPage(const std::string& title, const std::vector<std::pair<std::string, std::string>>& links) {
    std::string html = "<html><head><title>" + title + "</title></head><body><p>" + title + "</p>";
    for (const auto& [text, href] : links) html += "<a href=\"" + href + "\">" + text + "</a> ";
    html += "</body></html>";
    return Reply::text(200, html, {{"Content-Type", "text/html; charset=utf-8"}});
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

Reply HotelHost::list(const Request& r) {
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
    if (auto s = scripted_.take(kHotelOrderDetailPath)) return *s;
    std::lock_guard lock(mutex_);
    json* o = find(r.field("userId"), r.field("reservationId"));
    if (!o) return Reply::json(hotelRefusal(kHotelUnknownOrderText));
    json reply = (*o)["detail"];
    reply["statusCode"] = "Y";
    reply["errorDescription"] = "";
    return Reply::json(reply);
}

Reply HotelHost::cancel(const Request& r) {
    if (auto s = scripted_.take(kHotelCancelPath)) return *s;
    std::lock_guard lock(mutex_);
    json* o = find(r.field("userId"), r.field("orderId"));
    if (!o) return Reply::json(hotelRefusal(kHotelUnknownOrderText));
    auto& item = (*o)["detail"]["hotelOrderItem"];
    if (item.value("canCancel", "") != "true") return Reply::json(hotelRefusal("订单不可取消"));
    item["canCancel"] = "false";
    item["canPay"] = "false";
    item["orderStatus"] = "已取消";
    (*o)["row"]["orderStatus"] = "已取消";
    return Reply::json({{"statusCode", "Y"}, {"errorDescription", ""}});
}

Reply HotelHost::couponCount(const Request& r) {
    if (auto s = scripted_.take(kHotelCouponCountPath)) return *s;
    std::lock_guard lock(mutex_);
    return Reply::json({{"statusCode", "Y"}, {"errorDescription", ""}, {"totalNum", std::to_string(coupons_[r.field("userId")])}});
}

Reply HotelHost::claim(const Request& r) {
    if (auto s = scripted_.take(kHotelCouponClaimPath)) return *s;
    const std::string user = r.field("userId");
    if (user.empty()) return Reply::json(hotelRefusal("请先登录"));
    std::lock_guard lock(mutex_);
    if (claimed_.insert(user).second) coupons_[user] += kHotelCouponsPerClaim;
    return Reply::json({{"statusCode", "Y"}, {"errorDescription", ""}, {"num", std::to_string(kHotelCouponsPerClaim)}});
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
        return hotelPage("酒店预订", {{"查找酒店", "hotel-list.html#北京?" + today + "?" + sampleAddDays(today, 1)},
                                  {"领取优惠券", "index.html?act=gotogetyhqUrl"},
                                  {"我的优惠券", "index.html?act=gotomyyhqUrl"}});
    });
    host.route("GET", "tour3g/hotel-list.html", hotelPage("酒店列表", {{"蓝屿大酒店", "hotel-detail.html?hotelId=HT01"}}));
    host.route("GET", "tour3g/hotel-detail.html", hotelPage("蓝屿大酒店", {{"预订", "hotel-booking.html?hotelId=HT01"}}));
    host.route("GET", "tour3g/hotel-booking.html", hotelPage("填写订单", {{"提交订单", "hotel-result.html?act=gotodetail"}}));
    host.route("GET", "tour3g/hotel-coupon.html", hotelPage("我的优惠券", {}));
    host.route("GET", "tour3g/hotel-paylist.html", hotelPage("支付银行选择", {{"银行卡支付", "hotel-dcpay.html"}}));
    host.route("GET", "tour3g/hotel-dcpay.html", hotelPage("银行卡支付", {}));
    host.route("GET", "tour3g/hotel-comment.html", hotelPage("评论", {}));
    host.route("GET", "tour3g/hotel-map.html", hotelPage("地图", {}));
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
              {"cancelPolicy", "入住当日18点前可免费取消。"},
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
