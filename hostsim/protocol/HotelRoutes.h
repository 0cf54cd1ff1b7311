#pragma once
// The hotel site on the fake host: a user's hotel orders five to a page (newest first), one
// order's detail, cancelling an order, the user's coupon count and the coupon claim, and the
// web application's pages. Orders belong to the request's "userId"; another user's order
// is refused. A user claims the coupons once: the first claim adds them and answers how many it
// gave ("num"); a later one is refused as already claimed and changes nothing. A test can make
// the next reply on a path anything a real host sends.
//
// The pages carry a stay from the search to a reservation: the search lists the site's hotels
// for a stay (tonight to tomorrow on the host's clock unless the address names one), a hotel's
// page its rooms, the booking page the hotel, dates, room and price, and the submission keeps
// the reservation, unpaid, numbered in the host's year, and hands its number to the client in
// the booking form the site's script library caches. A search asked before 06:00 also offers the
// night in progress, which the site books until then. A booking page submits once: each carries
// a one-time token (from the hotel page's 预订 link, else its own) that its submission link
// passes on; a token submitted again, however its number is written, shows the reservation it
// made, and a submission without a token the host gave out is refused. A reservation's map page
// names its hotel and address. The payment pages pay an order that can be paid (a cancelled one
// cannot). An order's detail offers paying and cancelling only while their rules allow them, on
// the host's clock; a pay or cancel refused by a rule says the rule. A page load carries no user: the pages act for the
// traveller whose phone last called the site's services, as the client hands that traveller to
// the pages' scripts, which a stand-in page cannot run.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "hostsim/Reply.h"
#include "hostsim/protocol/ScriptedReplies.h"

namespace hostsim {

class FakeHost;
struct Request;

inline constexpr const char* kHotelOrderListPath = "tour3g/rest/hotelOrder/queryHotelOrderList";
inline constexpr const char* kHotelOrderDetailPath = "tour3g/rest/hotelOrder/queryHotelOrderDetail";
inline constexpr const char* kHotelCancelPath = "tour3g/rest/hotelOrder/cancelHotelOrder";
inline constexpr const char* kHotelCouponCountPath = "tour3g/rest/coupon/queryCoupon";
inline constexpr const char* kHotelCouponClaimPath = "tour3g/rest/coupon/requestCoupon";
inline constexpr const char* kHotelUnknownOrderText = "订单不存在";
inline constexpr int kHotelCouponsPerClaim = 3;
inline constexpr const char* kHotelClaimedText = "您已领取过酒店优惠劵，每位用户限领一次";
// The status of an order booked and not yet paid, and of one paid and not yet confirmed.
inline constexpr const char* kHotelUnpaidStatus = "未支付";
inline constexpr const char* kHotelPaidStatus = "已支付,确认中";
// Every stay's cancel rule, which the host keeps: a paid stay cancels free until 18:00 (Beijing)
// on its arrival day, its amount refunded ("已取消,¥398已退款"); later it is refused with the
// reason. An unpaid stay cancels at any time ("已取消"). From 18:00 on its arrival day, a stay's
// detail states the rule as it then applies instead of the free cancel.
inline constexpr const char* kHotelCancelPolicy = "入住当日18点前可免费取消。";
inline constexpr const char* kHotelCancelledStatus = "已取消";
inline constexpr const char* kHotelPastFreeCancelText = "已过免费取消时间（入住当日18点前），已支付的订单不能取消";
inline constexpr const char* kHotelPastFreeCancelUnpaidText = "已过免费取消时间（入住当日18点前），支付后不能取消";
// A night that is over is neither booked nor paid: the night in progress books until 06:00 the
// next morning, and a stay is paid until 12:00 on the day after its arrival (its first night's
// check-out). Its booked page asks for the payment before the arrival ("请在入住前支付") until
// the arrival day, and from then names the hour the payment closes ("请在2026-12-18 12:00前支付").
inline constexpr const char* kHotelPastStayText = "入住日期已过（当晚入住可订至次日6点），请重新查找";
inline constexpr const char* kHotelPastPayText = "已过支付时间（入住次日12点前），未支付的订单不能支付";
// The search's link to the night in progress, offered before 06:00.
inline constexpr const char* kHotelLateNightLink = "今天凌晨入住";

class HotelHost {
public:
    // An order: its list row ("orderId", "orderStatus", ... "reservationId") and its detail
    // ("hotelOrderItem", "hotelAddressInfomations"). Added last = listed first.
    void addOrder(const std::string& userId, nlohmann::json row, nlohmann::json detail);
    void setCoupons(const std::string& userId, int count);
    int coupons(const std::string& userId) const;
    // The next request on `path` gets `reply` as it stands (one per call, in order).
    void failNext(const std::string& path, Reply reply) { scripted_.push(path, std::move(reply)); }

    Reply list(const Request& r);
    Reply detail(const Request& r);
    Reply cancel(const Request& r);
    Reply couponCount(const Request& r);
    Reply claim(const Request& r);

    // The name a traveller books under, by login id (the account's); without one, or when it
    // gives nothing, the login id itself.
    void setNames(std::function<std::string(const std::string& loginId)> nameOf);

    // The site's pages ("hotelId", "roomId", "checkIn", "checkOut", "reservationId" in the query).
    Reply listPage(const Request& r);
    Reply hotelDetailPage(const Request& r);
    Reply bookingPage(const Request& r);
    Reply submitPage(const Request& r);
    Reply payListPage(const Request& r);
    Reply cardPayPage(const Request& r);
    Reply payResultPage(const Request& r);
    Reply couponPage(const Request& r);
    Reply mapPage(const Request& r);

private:
    struct Visitor {
        std::string userId, loginId;
    };
    nlohmann::json* find(const std::string& userId, const std::string& reservationId);
    void noteVisitor(const Request& r); // a service's caller; takes mutex_
    std::string visitorName() const;    // under mutex_
    // A pay page for the visitor's order named in the query, or the page's refusal.
    Reply payStep(const Request& r, const char* title, const char* linkText, const char* nextPage);
    std::string issueToken(); // under mutex_
    // The number of a token the host gave out ("T" and its digits, leading zeros or not), else
    // nothing; under mutex_.
    std::optional<long long> issued(const std::string& token) const;

    Visitor visitor_;
    std::function<std::string(const std::string&)> nameOf_;
    int nextNumber_ = 1;
    long long nextToken_ = 1;
    std::map<std::pair<std::string, long long>, std::string> submitted_; // (userId, token number) -> reservationId

    mutable std::mutex mutex_;
    std::map<std::string, std::vector<nlohmann::json>> orders_; // oldest first; {"row", "detail"}
    std::map<std::string, int> coupons_;
    std::set<std::string> claimed_;
    ScriptedReplies scripted_;
};

std::shared_ptr<HotelHost> installHotel(FakeHost& host);

// Six orders of `userId`: stars 3, 3.5 and 3.7 among them, two rooms with two guests, several
// telephones, each mix of the pay, comment and cancel flags. Newest first: "H1006" ... "H1001".
// Dated from today on the host's clock: booked in the last weeks, the stay at "H1001" behind,
// the unpaid, paid and confirmed stays ahead.
void fillSampleHotelOrders(HotelHost& hotel, const std::string& userId);

} // namespace hostsim
