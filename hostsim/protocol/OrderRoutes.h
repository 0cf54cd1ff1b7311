#pragma once
// The air orders on the fake host, served from an order store: the order list page by page
// (each order repeating its tab's count in "ticketOrderSum"), the order detail in both forms
// the clients send (the order screens' with the number sealed under the field key and
// "sortFlag", the booking confirmation's with the number in clear), the refund fee of chosen
// tickets, the refund application, the cancelling of an unpaid order and of an unpaid flight
// change. Contact and passenger fields go out sealed under the reply text of the one key pair
// the host hands out, as the clients fetch that pair only after such a reply. A request only
// reaches orders of its own "userId".
#include <memory>
#include <string>
#include <utility>

#include "hostsim/Reply.h"
#include "hostsim/protocol/HostCipher.h"

namespace hostsim {

class FakeHost;
class OrderStore;
struct Request;

class OrderHost {
public:
    using KeyPair = std::pair<std::string, std::string>;

    static constexpr const char* kListPath =
        "tovane3g/remote/wr/queryOrderListService.wr?action=processQueryOrderList_G_500_I_400";
    static constexpr const char* kDetailPath =
        "tovane3g/remote/wr/queryOrderDetailService.wr?action=processQueryOrderDetail";
    static constexpr const char* kRefundFeePath = "tovane3g/remote/wr/calcRetTktFeeService.wr?action=processCalcRetTktFee";
    static constexpr const char* kRefundPath =
        "tovane3g/remote/wr/applyReturnTicketBatchService.wr?action=processApplyReturnTicketBatch";
    static constexpr const char* kCancelPath = "tovane3g/remote/order.do?method=orderCancel";
    static constexpr const char* kCancelChangePath = "tovane3g/remote/ws/flightChangeService.ws?action=cancelFlightChange";

    // Refusal texts.
    static constexpr const char* kNotSignedInText = "请先登录";
    static constexpr const char* kNoOrderText = "订单不存在";
    static constexpr const char* kNotCancellableText = "该订单不可取消";
    static constexpr const char* kNotRefundableText = "所选机票不可退票";

    OrderHost(OrderStore& store, CipherKeys keys, KeyPair pair);

    Reply list(const Request& r) const;
    Reply detail(const Request& r) const;
    Reply refundFee(const Request& r) const;
    Reply refund(const Request& r) const;
    Reply cancel(const Request& r) const;
    Reply cancelChange(const Request& r) const;

private:
    OrderStore& store_;
    HostCipher cipher_;
    KeyPair pair_;
};

// Serves the orders of `store` on `host` (the store must outlive the host's routes). The key
// pair route is not installed here: the flight search's serves the same fixed pair.
std::shared_ptr<OrderHost> installOrderRoutes(FakeHost& host, OrderStore& store, CipherKeys keys,
                                              OrderHost::KeyPair pair);

} // namespace hostsim
