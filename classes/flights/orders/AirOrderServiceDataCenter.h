#pragma once
// The order screens' service: it checks the host's verdict on each order request, fetches a
// request key pair where the reply's fields are sealed, and turns replies into order records.
// One process-wide instance with one order engine and one key-pair engine, reused by every
// call; the key of a call lives only in that call's handlers. Every call ends in exactly one
// of its two handlers, once, on the main thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "classes/common/GetOrderSecretEngine.h"
#include "classes/flights/orders/AirOrder.h"
#include "classes/flights/orders/AirOrderEngine.h"
#include "classes/flights/orders/AirRefundOrder.h"

class AirOrderServiceDataCenter {
public:
    using TextHandler = std::function<void(const std::string&)>;
    using BodyHandler = AirOrderEngine::BodyHandler;

    AirOrderServiceDataCenter();
    static std::shared_ptr<AirOrderServiceDataCenter> sharedInstance();

    std::shared_ptr<AirOrderEngine> currentEngine() const { return currentEngine_; }
    std::shared_ptr<GetOrderSecretEngine> orderSecretEngine() const { return orderSecretEngine_; }

    // A page of one tab's orders (possibly none).
    void queryAirOrderList(int pageNo, int orderType, int pageSize,
                           std::function<void(std::vector<AirOrder>)> success, TextHandler error);
    // `queryInfo`: the order number sealed under the field key.
    void queryAirOrderDetail(const std::string& queryInfo, int type, std::function<void(AirOrder)> success,
                             TextHandler error);
    void calcRetTktFee(const std::string& orderHeadIds, const std::string& orderNo,
                       std::function<void(AirRefundOrder)> success, TextHandler error);
    // The rest hand over the accepting reply's body.
    void ticketOrderDishonour(const std::string& orderHeadIds, const std::string& orderNo, BodyHandler success,
                              TextHandler error);
    void cancelAirOrder(const std::string& orderNo, BodyHandler success, TextHandler error);
    void cancelFlightChange(const std::string& flightBgAppId, BodyHandler success, TextHandler error);

    // "数据格式有错": a reply that cannot be read.
    static std::string formatText();

private:
    // The reply key of a freshly fetched pair, then `use` with it.
    static void withReplyKey(const std::shared_ptr<GetOrderSecretEngine>& engine,
                             std::function<void(const std::string&)> use, TextHandler error);

    std::shared_ptr<AirOrderEngine> currentEngine_;
    std::shared_ptr<GetOrderSecretEngine> orderSecretEngine_;
};
