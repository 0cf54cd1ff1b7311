#pragma once
// The order requests on the main service: the order list, the detail of one order, the refund
// fee and the refund application, cancelling an unpaid order and an unpaid flight change. Each
// hands its handler the reply body unread (a body of zero bytes included) or a text: the
// network message for a transport or HTTP failure, the order screens' connection message when
// the exchange ended with no body at all. Replies are never kept under a tag: an order's state
// must be the host's of the moment, and some fields are sealed under a one-time key pair.
#include <functional>
#include <memory>
#include <string>

#include "classes/common/BaseEngine.h"

class AirOrderEngine : public BaseEngine {
public:
    static constexpr const char* kListPath =
        "tovane3g/remote/wr/queryOrderListService.wr?action=processQueryOrderList_G_500_I_400";
    static constexpr const char* kDetailPath =
        "tovane3g/remote/wr/queryOrderDetailService.wr?action=processQueryOrderDetail";
    static constexpr const char* kRefundFeePath = "tovane3g/remote/wr/calcRetTktFeeService.wr?action=processCalcRetTktFee";
    static constexpr const char* kRefundPath =
        "tovane3g/remote/wr/applyReturnTicketBatchService.wr?action=processApplyReturnTicketBatch";
    static constexpr const char* kCancelPath = "tovane3g/remote/order.do?method=orderCancel";
    static constexpr const char* kCancelChangePath = "tovane3g/remote/ws/flightChangeService.ws?action=cancelFlightChange";

    using BodyHandler = std::function<void(const std::string& body)>;
    using TextHandler = std::function<void(const std::string&)>;

    static std::shared_ptr<AirOrderEngine> initWithDefaultSetting() { return std::make_shared<AirOrderEngine>(); }

    // "pageNo", "pageRange", "payFlag" (0 unfinished, 1 finished).
    void queryAirOrderList(int pageNo, int orderType, int pageSize, BodyHandler success, TextHandler error);
    // `queryInfo` is the order number already sealed under the field key; "queryType" is always
    // "0" and "sortFlag" "1", the type goes as "payFlag".
    void queryAirOrderDetail(const std::string& queryInfo, int type, BodyHandler success, TextHandler error);
    // Both fields sealed under the field key.
    void calcRetTktFee(const std::string& orderHeadIds, const std::string& orderNo, BodyHandler success,
                       TextHandler error);
    // Both fields in clear.
    void ticketOrderDishonour(const std::string& orderHeadIds, const std::string& orderNo, BodyHandler success,
                              TextHandler error);
    void cancelAirOrder(const std::string& orderNo, BodyHandler success, TextHandler error);
    void cancelFlightChange(const std::string& flightBgAppId, BodyHandler success, TextHandler error);

private:
    void send(const char* path, Params fields, BodyHandler success, TextHandler error);
};
