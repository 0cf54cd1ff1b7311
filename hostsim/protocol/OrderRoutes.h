#pragma once
// The air orders on the fake host, served from an order store: the order list page by page
// (each order repeating its tab's count in "ticketOrderSum"), the order detail in both forms
// the clients send (the order screens' with the number sealed under the field key and
// "sortFlag", the booking confirmation's with the number in clear), the refund fee of chosen
// tickets, the refund application, the refund and service terms pages, the cancelling of an
// unpaid order and of an unpaid flight change. The quote and the pages follow one refund rule
// (below), so the pages state what the quote charges. Contact and passenger fields go out
// sealed under the reply text of the one key pair the host hands out, as the clients fetch that
// pair only after such a reply. A request only reaches orders of its own "userId".
#include <memory>
#include <string>
#include <utility>

#include "hostsim/Reply.h"
#include "hostsim/protocol/HostCipher.h"
#include "hostsim/sample/SampleLocale.h"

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
    // The refund terms page, and the service terms a booking accepts (the refund rule among
    // them), on the mobile web root.
    static constexpr const char* kRefundTermsPath = "order/dishonourRulesMApp.jsp";
    static constexpr const char* kServiceTermsPath = "remote/notice.do?action=notice";

    // The refund rule. A ticket is refunded before its flight leaves, never after. The refund
    // keeps a charge and the payment gateway's charge, each a share of the fare in per mille
    // (whole cents, a part of a cent dropped), and any flight change fee paid; the fare, taxes,
    // insurance and products paid come back less those.
    static constexpr int kRefundChargePerMille = 50;
    static constexpr int kGatewayChargePerMille = 6;

    // Refusal texts.
    static constexpr const char* kNotSignedInText = "请先登录";
    static constexpr const char* kNoOrderText = "订单不存在";
    static constexpr const char* kNotCancellableText = "该订单不可取消";
    static constexpr const char* kNotRefundableText = "所选机票不可退票";
    static constexpr HostText kDepartedText = {"航班已起飞，机票不可退票", "航班已起飛，機票不可退票",
                                               "The flight has left; the ticket can no longer be refunded",
                                               "便が出発したため、払い戻しできません"};

    OrderHost(OrderStore& store, CipherKeys keys, KeyPair pair);

    Reply list(const Request& r) const;
    Reply detail(const Request& r) const;
    Reply refundFee(const Request& r) const;
    Reply refund(const Request& r) const;
    Reply cancel(const Request& r) const;
    Reply cancelChange(const Request& r) const;
    // The refund terms page and the service terms page, in simplified Chinese (the pages' own).
    static Reply refundTerms(const Request& r);
    static Reply serviceTerms(const Request& r);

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
