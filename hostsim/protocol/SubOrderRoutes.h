#pragma once
// Products bought for a paid order, on the fake host: the offers of an order's tickets (per
// passenger and segment: an insurance, switched on by default for the outbound flight, a seat on the seat map page,
// extra baggage by weight, a meal page and a lounge page with a notice; PNG icons, the lounge's
// icon a body that is no picture), the batch booking of chosen products (priced here from the
// host's own catalogue, never from the client; it makes an unpaid sub-order that the order
// detail then reports; none for a ticket whose flight has left or whose refund is asked, and
// the unpaid products of such a ticket are withdrawn, as are those of a ticket a paid change
// moved; a ticket takes one seat, paid once, and a seat on a flight one ticket, whichever order
// holds it; a payment checks its tickets and seats in the step of the store that charges them),
// the seats held on a segment, the unpaid sub-orders of an order (its number sealed under the
// field key) and their cancelling, and the seat map (each seat held on the flight shown taken,
// or as the seat of the segment's passenger who holds it) and product pages, whose links are the
// pages' commands on this host; a ticket holding a seat is offered no other. A request only reaches orders of its own
// "userId". A test can make the next answer on a path anything a real host sends.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hostsim/Reply.h"
#include "hostsim/protocol/HostCipher.h"

namespace hostsim {

class FakeHost;
class OrderStore;
class PaymentHost;
struct StoredOrder;
struct Request;

class SubOrderHost {
public:
    static constexpr const char* kOffersPath = "tovane3g/remote/wr/queryXprod.wr?action=getXprod";
    static constexpr const char* kBookPath = "tovane3g/remote/wr/bookSubProdBatchService.wr?action=processBookSubProdBatch";
    static constexpr const char* kSeatsPath =
        "tovane3g/remote/wr/querySeamFlightSeatsByOrder.wr?action=querySeamFlightSeatsByOrder";
    static constexpr const char* kListPath = "tovane3g/remote/wr/getSubOrderService.wr?action=processGetSubOrder_G_500_I_400";
    static constexpr const char* kCancelPath =
        "tovane3g/remote/wr/delOtherOrderHeadService.wr?action=processDelOtherOrderHead";
    static constexpr const char* kSeatMapPath = "xprod/seatmap";
    static constexpr const char* kMealPath = "xprod/meal";
    static constexpr const char* kLoungePath = "xprod/lounge";
    static constexpr const char* kIconPath = "xprod/icons/";
    // Refusal texts.
    static constexpr const char* kNoOrderText = "订单不存在";
    static constexpr const char* kNotPaidText = "订单未支付，不能购买增值服务";
    static constexpr const char* kCancelledOrderText = "订单已取消，不能购买增值服务";
    // A paid order on which the airline sells no products.
    static constexpr const char* kNotOnSaleText = "该订单不提供增值服务";
    // Products are sold for a ticket until its flight leaves.
    static constexpr const char* kDepartedText = "航班已起飞，不能购买增值服务";
    // ... and until a refund of it is asked.
    static constexpr const char* kRefundedText = "该机票已申请退票，不能购买增值服务";
    static constexpr const char* kNoProductText = "所选增值服务产品不存在";
    // A seat bought again for the ticket that holds it would be paid twice for nothing.
    static constexpr const char* kSeatHeldText = "该座位已是您的座位，无需重复购买";
    // A ticket holds one seat: a second is refused while it holds one paid, has one waiting
    // for its payment, or is named twice in one booking.
    static constexpr const char* kSeatPaidText = "该机票已购买座位，不能重复购买座位";
    static constexpr const char* kSeatUnpaidText = "该机票已有待支付的座位，请先支付或取消";
    static constexpr const char* kSeatTwiceText = "每张机票只能选择一个座位";
    // A seat holds one traveller on a flight: one another ticket holds, paid or waiting for its
    // payment, is refused, and so is one seat named for two tickets.
    static constexpr const char* kSeatTakenText = "该座位已被占用，请选择其他座位";
    // Products bought for a flight the ticket no longer flies (a paid change moved it).
    static constexpr const char* kFlightChangedText = "航班已变更，原航班的增值服务已取消";
    static constexpr const char* kCancelledText = "增值服务订单已取消";
    static constexpr const char* kNoSubOrderText = "增值服务订单不存在";

    SubOrderHost(OrderStore& store, CipherKeys keys, std::function<std::string()> baseUrl);

    Reply offers(const Request& r);
    Reply book(const Request& r);
    Reply seats(const Request& r);
    Reply list(const Request& r);
    Reply cancel(const Request& r);
    Reply seatMap(const Request& r) const;
    Reply productPage(const Request& r) const;

    // Marks the owner's unpaid sub-order paid, its products then booked on the tickets (a seat
    // becomes the ticket's "seatNo"); false when the number is no unpaid sub-order of that owner,
    // or one it refuses (payRefusal).
    bool pay(const std::string& userId, const std::string& subOrderNo);
    // Why the owner's unpaid sub-order can no longer be paid: it was cancelled, every product of
    // it was withdrawn (its ticket's flight having left, its refund asked or a paid change having
    // moved it), or a seat of it is for a ticket that holds a paid seat. Empty while it can be,
    // or when the number is no unpaid sub-order of that owner.
    std::string payRefusal(const std::string& userId, const std::string& subOrderNo);
    // The owner's unpaid sub-orders of an order (each {"otherOrderNo", "lines", ...}).
    std::vector<nlohmann::json> unpaid(const std::string& userId, const std::string& orderNo);
    // The air order the owner's sub-order of this number belongs to, and whether it is paid.
    struct Owner {
        std::string orderNo;
        bool paid = false;
    };
    std::optional<Owner> ownerOf(const std::string& userId, const std::string& subOrderNo);

    // The next request on `path` gets `reply` as it stands (one per call, in order).
    void failNext(const std::string& path, Reply reply);

private:
    struct SubOrder {
        std::string userId, orderNo, number;
        nlohmann::json lines = nlohmann::json::array();
        long long cents = 0;
        bool paid = false;
        std::string withdrawn; // why all its products were withdrawn, or it was cancelled; it is then no longer listed
    };
    // Withdraws the unpaid products of the order's tickets that can no longer take them, and
    // those for a flight their ticket no longer flies.
    void withdrawClosed(const std::string& userId, const std::string& orderNo);
    // Why a seat of `lines` is not sold to its ticket of `order`: the ticket holds a paid seat,
    // in the order or in a paid sub-order. Null when none does (under the lock).
    const char* seatHeld(const std::string& userId, const nlohmann::json& order, const nlohmann::json& lines) const;
    // Whether a ticket given a seat in `lines` has one waiting for its payment (under the lock).
    bool seatWaiting(const std::string& userId, const nlohmann::json& order, const nlohmann::json& lines) const;
    // Why the seats of a booking are not sold: a ticket named with two, one holding a paid seat
    // (seatHeld), one with a seat waiting for its payment, or a seat another ticket holds on the
    // flight. Null when they are (under the lock, in a step of the store over `orders`).
    const char* seatRefusal(const std::string& userId, const nlohmann::json& order, const nlohmann::json& lines,
                            const std::vector<StoredOrder>& orders) const;
    // Why products of `lines` are not charged now: a ticket of theirs can no longer take them or
    // flies on another flight, or a seat of theirs is held (seatHeld, or by another ticket). Null
    // when they are (as seatRefusal).
    const char* payBlocked(const std::string& userId, const nlohmann::json& order, const nlohmann::json& lines,
                           const std::vector<StoredOrder>& orders) const;
    // The seats the sub-orders of these numbers waited for leave the order's "_unpaidSeats".
    static void releaseSeats(nlohmann::json& order, const std::set<std::string>& subOrders);
    std::optional<Reply> takeFault(const std::string& path);
    std::optional<nlohmann::json> order(const Request& r, const std::string& orderNo) const;
    // An order the sample store says has unpaid products gets one, made from its first ticket
    // (under the lock).
    void seedUnpaid(const std::string& userId, const nlohmann::json& order);
    void refreshFlags(const std::string& userId, const std::string& orderNo);
    // The offers of the order's tickets, no seat for those of `seated`.
    nlohmann::json offersOf(const nlohmann::json& order, const std::string& lang, const std::set<std::string>& seated) const;

    OrderStore& store_;
    HostCipher cipher_;
    std::function<std::string()> baseUrl_;
    std::mutex mutex_;
    std::vector<SubOrder> subOrders_;
    std::set<std::string> seeded_; // orders given their sample unpaid sub-order
    std::map<std::string, std::deque<Reply>> faults_;
    int next_ = 1;
};

// Serves products after booking on `host` for the orders of `store` (which must outlive the
// routes); page and icon addresses name the host's own base address.
std::shared_ptr<SubOrderHost> installSubOrderRoutes(FakeHost& host, OrderStore& store, CipherKeys keys);
// Pays the sub-orders through `payment`'s gateways: refused with the reason, a paid one shown
// paid when its page is asked again, its pages' links naming the air order it belongs to.
void payThrough(PaymentHost& payment, const std::shared_ptr<SubOrderHost>& subOrders);

} // namespace hostsim
