/*
 * Sends the two tip queries through request(), which wraps the caller's handlers into one
 * RequestDict. Its response block sorts a reply by body, then by JSON, and calls one handler.
 */
#include "classes/travel/TRNetwork.h"

#include "classes/common/InternationalUtil.h"

void TRNetwork::getTravelPromptList(const std::string& destCity, Success success, Failure errorHandler) {
    request(kListPath, {{"destCity", destCity}, {"etag", "10"}}, std::move(success), std::move(errorHandler));
}

void TRNetwork::getTravelPromptContent(const std::string& tipId, Success success, Failure errorHandler) {
    request(kContentPath, {{"tipId", tipId}, {"etag", "10"}}, std::move(success), std::move(errorHandler));
}

void TRNetwork::request(const std::string& path, BaseEngine::Params fields, Success success, Failure errorHandler) {
    RequestDict dict;
    dict.URL = path;
    dict.Params = std::move(fields);
    dict.ResponeseBlock = [success, errorHandler](const OperationPtr& op) {
        // Tested before parsing, so that a missing body is reported as a connection problem and
        // not as bad data.
        if (!op->responseData()) {
            errorHandler(localized("trip_taxi_infrastructure_TaxiNetwork_04001", "网络连接异常,请稍后再试"));
            return;
        }
        auto json = op->responseJSON();
        // An empty object is refused too, so the success handler can count on at least one member.
        if (!json || !json->is_object() || json->empty()) {
            errorHandler(localized("trip_taxi_infrastructure_TaxiNetwork_04000", "返回数据格式错误"));
            return;
        }
        success(*json);
    };
    dict.ErrorBlock = errorHandler;
    requestWithClearParamsForEBusiness(dict);
}
