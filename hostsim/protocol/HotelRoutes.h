#pragma once
// The hotel site on the fake host: a user's hotel orders five to a page (newest first), one
// order's detail, cancelling an order, the user's coupon count and the coupon claim, and the
// web application's stub pages. Orders belong to the request's "userId"; another user's order
// is refused. A claim is idempotent: the first claim of a user adds the coupons, every claim
// answers the coupons that claim gives ("num"), so a repeated claim changes nothing. A test can
// make the next reply on a path anything a real host sends.
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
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

private:
    nlohmann::json* find(const std::string& userId, const std::string& reservationId);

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
