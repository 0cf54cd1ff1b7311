/*
 * Sends both coupon requests through one private method, which builds the request and sorts the
 * finished operation into an error text or a success reply. The two public calls differ only in
 * path and fields.
 */
#include "classes/services/hotel/HotleYhqEngine.h"

#include "classes/common/InternationalUtil.h"
#include "classes/common/ReplyExamination.h"
#include "classes/common/RequestResult.h"
#include "classes/common/Url.h"

std::string HotleYhqEngine::networkText() {
    return localized("hotel_yhq_engine_01001", "网络连接失败，请重新尝试连接！");
}

void HotleYhqEngine::post(const char* path, const Params& fields, Success success, Error error) {
    RequestDict dict;
    dict.URL = Url::appendToTour3gRootUrl(path);
    dict.IsFullURL = "Yes";
    dict.Params = fields;
    dict.NoTags = true; // the traveller's own coupons
    // Copied rather than moved, because the response block below captures the same callback.
    dict.ErrorBlock = error;
    dict.ResponeseBlock = [success, error](const OperationPtr& op) {
        const std::string* body = op->responseBody();
        auto reply = body ? parseReplyBody(*body) : std::nullopt;
        // A missing or unparsed body, null, "", {} and [] all count as empty; a bare 0 or false
        // still passes as a reply.
        const bool empty = !reply || reply->is_null() || (reply->is_string() && reply->get<std::string>().empty()) ||
                           (reply->is_structured() && reply->empty());
        if (empty) {
            if (error) error(networkText());
            return;
        }
        // A body of {"statusCode":1} reaches the caller as {"ResponeseData":{"statusCode":1}}.
        if (success) success(nlohmann::json{{RequestResult::kDataKey, *reply}});
    };
    requestWithParams(dict);
}

void HotleYhqEngine::queryCoupon(Success success, Error error) { post(kQueryPath, {}, std::move(success), std::move(error)); }

void HotleYhqEngine::getYHQ(const std::string& actType, const std::string& orderNo, Success success, Error error) {
    post(kClaimPath, {{"actType", actType}, {"orderNo", orderNo}}, std::move(success), std::move(error));
}
