/*
 * Turns order calls into named text fields and passes them through one private sender to the base
 * engine's untagged request. The sender settles the outcome: a reply body goes to the success
 * handler as it came, and a missing one becomes an error text. Judging what the body says is left
 * to the caller.
 */
#include "classes/flights/orders/AirOrderEngine.h"

#include "classes/common/DESEncrytion.h"
#include "classes/common/RequestResult.h"

void AirOrderEngine::send(const char* path, Params fields, BodyHandler success, TextHandler error) {
    // The error handler is used twice: the base gets it for its own failures, and the completion
    // keeps a copy for an exchange that ended without a body. Either handler may be empty.
    requestUntagged(
        path, std::move(fields),
        [success, error](const OperationPtr& done) {
            const std::string* body = done->responseBody();
            if (!body) {
                if (error) error(RequestResult::connectFailedOrderText());
                return;
            }
            if (success) success(*body);
        },
        error);
}

void AirOrderEngine::queryAirOrderList(int pageNo, int orderType, int pageSize, BodyHandler success,
                                       TextHandler error) {
    // Page 2 of the finished orders, five to a page, goes out as pageNo=2, pageRange=5, payFlag=1.
    send(kListPath,
         {{"pageNo", std::to_string(pageNo)}, {"pageRange", std::to_string(pageSize)},
          {"payFlag", std::to_string(orderType)}},
         std::move(success), std::move(error));
}

void AirOrderEngine::queryAirOrderDetail(const std::string& queryInfo, int type, BodyHandler success,
                                         TextHandler error) {
    send(kDetailPath,
         {{"queryInfo", queryInfo}, {"queryType", "0"}, {"sortFlag", "1"}, {"payFlag", std::to_string(type)}},
         std::move(success), std::move(error));
}

void AirOrderEngine::calcRetTktFee(const std::string& orderHeadIds, const std::string& orderNo, BodyHandler success,
                                   TextHandler error) {
    // A field whose encryption yields no value is sent as empty text, and the request still goes
    // out.
    send(kRefundFeePath,
         {{"orderNo", DESEncrytion::encryptWithText(orderNo).value_or(std::string())},
          {"orderheadId", DESEncrytion::encryptWithText(orderHeadIds).value_or(std::string())}},
         std::move(success), std::move(error));
}

void AirOrderEngine::ticketOrderDishonour(const std::string& orderHeadIds, const std::string& orderNo,
                                          BodyHandler success, TextHandler error) {
    send(kRefundPath, {{"orderNo", orderNo}, {"orderheadId", orderHeadIds}}, std::move(success), std::move(error));
}

void AirOrderEngine::cancelAirOrder(const std::string& orderNo, BodyHandler success, TextHandler error) {
    send(kCancelPath, {{"orderNo", orderNo}}, std::move(success), std::move(error));
}

void AirOrderEngine::cancelFlightChange(const std::string& flightBgAppId, BodyHandler success, TextHandler error) {
    send(kCancelChangePath, {{"flightBgAppId", flightBgAppId}}, std::move(success), std::move(error));
}
