/*
 * Sits between the order screens and the order engine and turns reply bodies into order objects or
 * an error text. Each reply is first examined for the host's verdict; a refusal ends the call with
 * the host's text. For the list and the detail, a second request then fetches the key with which
 * the order fields are read, so success comes after two exchanges. The refund fee is parsed
 * straight from its reply, and the refund and cancel calls pass the accepted body on unchanged.
 * Handlers capture the secret engine, not the center.
 */
#include "classes/flights/orders/AirOrderServiceDataCenter.h"

#include "classes/common/InternationalUtil.h"
#include "classes/common/ReplyExamination.h"
#include "classes/common/RequestKeyPair.h"
#include "classes/common/RequestResult.h"
#include "classes/common/SharedInstance.h"
#include "platform/foundation/Values.h"

namespace {
SharedInstance<AirOrderServiceDataCenter> airOrderCenterHolder;

// The host's verdict: `statusKey` "Y", else the text under `messageKey`. A body that is no JSON
// dictionary cannot carry a verdict and reads as a format fault.
Result<nlohmann::json> airOrderVerdict(const std::string& body, const char* statusKey, const char* messageKey) {
    ReplyTexts texts;
    texts.noBody = AirOrderServiceDataCenter::formatText();
    texts.notJson = AirOrderServiceDataCenter::formatText();
    texts.notObject = AirOrderServiceDataCenter::formatText();
    texts.statusKey = statusKey;
    texts.messageKeys = {messageKey};
    return examineBody(body, texts);
}

Result<nlohmann::json> airOrderMainVerdict(const std::string& body) {
    return airOrderVerdict(body, "statusCode", "statusDescription");
}

// A field moved out of the reply, shared: it waits for the key pair in handlers that are
// copied on the way, and a copy of a large reply costs more than its parse.
std::shared_ptr<const nlohmann::json> takenField(nlohmann::json& reply, const char* key) {
    // A missing key, or a reply that is no object, gives a pointer to JSON null and not a null
    // pointer, so the handlers can dereference it without a check. The field in the reply is left
    // moved-from and must not be read again.
    auto it = reply.is_object() ? reply.find(key) : reply.end();
    return std::make_shared<const nlohmann::json>(it == reply.end() ? nlohmann::json() : std::move(*it));
}

// Wraps an error handler that may be empty, because calling an empty std::function throws. Code
// below can then call the wrapper without testing it.
template <class Handler>
auto airOrderFail(const Handler& error) {
    return [error](const std::string& text) {
        if (error) error(text);
    };
}
} // namespace

AirOrderServiceDataCenter::AirOrderServiceDataCenter()
    : currentEngine_(AirOrderEngine::initWithDefaultSetting()),
      orderSecretEngine_(GetOrderSecretEngine::initWithDefaultSetting()) {}

std::shared_ptr<AirOrderServiceDataCenter> AirOrderServiceDataCenter::sharedInstance() {
    return airOrderCenterHolder.get();
}

std::string AirOrderServiceDataCenter::formatText() {
    return localized("airorder_service_datacenter_01001", "数据格式有错");
}

// Fetches the key pair and hands the shortened second entry to `use`. One of the two handlers is
// called: `use` with a key, or the error handler when the request fails or the pair cannot be
// read.
void AirOrderServiceDataCenter::withReplyKey(const std::shared_ptr<GetOrderSecretEngine>& engine,
                                             std::function<void(const std::string&)> use, TextHandler error) {
    auto fail = airOrderFail(error);
    engine->getSecretFromTovane3g(
        [use, fail](const nlohmann::json& result) {
            const auto& pair = foundation::values::field(result, RequestResult::kDataKey);
            std::optional<std::string> key;
            // The key is the second of at least two entries and must be a string: ["a", "b"]
            // yields the shortened "b", while ["a"] ends in the parse-failed text.
            if (pair.is_array() && pair.size() >= 2 && pair[1].is_string())
                key = RequestKeyPair::shorten(pair[1].get<std::string>());
            if (!key) return fail(RequestResult::parseFailedText());
            use(*key);
        },
        fail);
}

void AirOrderServiceDataCenter::queryAirOrderList(int pageNo, int orderType, int pageSize,
                                                  std::function<void(std::vector<AirOrder>)> success,
                                                  TextHandler error) {
    auto fail = airOrderFail(error);
    currentEngine_->queryAirOrderList(
        pageNo, orderType, pageSize,
        [secret = orderSecretEngine_, success, fail, error](const std::string& body) {
            // The verdict comes before the key request, so a refused reply costs no second
            // exchange.
            auto reply = airOrderMainVerdict(body);
            if (!reply) return fail(reply.error());
            auto orders = takenField(*reply, "orders");
            withReplyKey(
                secret,
                [success, orders](const std::string& key) {
                    // Orders that are missing or not an array give an empty list and still count
                    // as success; the list screen then shows its no-orders text.
                    std::vector<AirOrder> list;
                    if (orders->is_array())
                        for (const auto& o : *orders) list.push_back(AirOrder::initAirOrderWithDic(o, key));
                    if (success) success(std::move(list));
                },
                error);
        },
        fail);
}

void AirOrderServiceDataCenter::queryAirOrderDetail(const std::string& queryInfo, int type,
                                                    std::function<void(AirOrder)> success, TextHandler error) {
    auto fail = airOrderFail(error);
    currentEngine_->queryAirOrderDetail(
        queryInfo, type,
        [secret = orderSecretEngine_, success, fail, error](const std::string& body) {
            auto reply = airOrderMainVerdict(body);
            if (!reply) return fail(reply.error());
            // A reply without "order" still goes on to the key request, and the order is then
            // built from JSON null.
            auto order = takenField(*reply, "order");
            withReplyKey(
                secret,
                [success, order](const std::string& key) {
                    if (success) success(AirOrder::initAirOrderWithDic(*order, key));
                },
                error);
        },
        fail);
}

// Needs no key request: the ids are sealed on the way out by the engine, and the fee data is read
// from the reply as it stands.
void AirOrderServiceDataCenter::calcRetTktFee(const std::string& orderHeadIds, const std::string& orderNo,
                                              std::function<void(AirRefundOrder)> success, TextHandler error) {
    auto fail = airOrderFail(error);
    currentEngine_->calcRetTktFee(
        orderHeadIds, orderNo,
        [success, fail](const std::string& body) {
            auto reply = airOrderMainVerdict(body);
            if (!reply) return fail(reply.error());
            if (success)
                success(AirRefundOrder::initAirRefundOrderWithDic(foundation::values::field(*reply, "calcRetTktFeeDto")));
        },
        fail);
}

namespace {
// Builds the body handler for calls whose answer is just a verdict: a refusal goes to `fail`, an
// acceptance passes the whole body to `success`. The two key names are kept as bare pointers until
// the reply comes, so they must outlive the request, as the string literals passed below do.
AirOrderEngine::BodyHandler airOrderAccepted(const char* statusKey, const char* messageKey,
                                             AirOrderEngine::BodyHandler success,
                                             std::function<void(const std::string&)> fail) {
    return [statusKey, messageKey, success, fail](const std::string& body) {
        auto reply = airOrderVerdict(body, statusKey, messageKey);
        if (!reply) return fail(reply.error());
        if (success) success(body);
    };
}
} // namespace

void AirOrderServiceDataCenter::ticketOrderDishonour(const std::string& orderHeadIds, const std::string& orderNo,
                                                     BodyHandler success, TextHandler error) {
    auto fail = airOrderFail(error);
    // `fail` is given twice: inside the handler for a refusal by the host, and directly for an
    // exchange that brought no body.
    currentEngine_->ticketOrderDishonour(orderHeadIds, orderNo,
                                         airOrderAccepted("statusCode", "statusDescription", success, fail), fail);
}

void AirOrderServiceDataCenter::cancelAirOrder(const std::string& orderNo, BodyHandler success, TextHandler error) {
    auto fail = airOrderFail(error);
    // This reply carries its verdict under "ifSuccess" and its text under "message", unlike the
    // other order calls, so the shared main verdict cannot judge it.
    currentEngine_->cancelAirOrder(orderNo, airOrderAccepted("ifSuccess", "message", success, fail), fail);
}

void AirOrderServiceDataCenter::cancelFlightChange(const std::string& flightBgAppId, BodyHandler success,
                                                   TextHandler error) {
    auto fail = airOrderFail(error);
    currentEngine_->cancelFlightChange(flightBgAppId,
                                       airOrderAccepted("statusCode", "statusDescription", success, fail), fail);
}
