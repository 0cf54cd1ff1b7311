/*
 * Five thin calls each pick a path and its fields and hand them to one private sender, which
 * queues a single operation and sorts its outcome. A finished transfer with a usable body goes to
 * the success handler, and everything else goes to the error handler with the same text. The
 * ticket call also edits the caller's query before it is sent.
 */
#include "classes/flights/special/SpecialNetRequest.h"

#include "classes/common/HNNetworkOperation.h"
#include "classes/common/RequestResult.h"
#include "classes/common/StringUtil.h"
#include "classes/common/Url.h"

void SpecialNetRequest::send(const std::string& path, const Params& fields, Success success, Error error) {
    // Drops the cause on purpose of one text: a transfer error and an empty body look alike to the
    // caller. A null handler is allowed.
    auto fail = [error] {
        if (error) error(RequestResult::networkMessage());
    };
    auto op = operationWithURLString(Url::appendToTovane3GRootUrl(path), fields);
    op->addCompletionHandler(
        [success, fail](const OperationPtr& done) {
            // The reply is tested for presence before it is dereferenced, then moved, so the
            // operation's own result must not be read afterwards.
            auto reply = done->responseJSON();
            if (!reply || StringUtil::isObjectEmpty(*reply)) return fail();
            if (success) success(std::move(*reply));
        },
        [fail](const OperationPtr&, const net::NetError&) { fail(); });
    enqueueOperation(op, true);
}

void SpecialNetRequest::getSpecialCityListWithsuccess(Success success, Error error) {
    send(kCityListPath, {}, std::move(success), std::move(error));
}

void SpecialNetRequest::getThemeDestWithsuccess(Success success, Error error) {
    send(kThemePath, {}, std::move(success), std::move(error));
}

void SpecialNetRequest::getTemplateCodeWithsuccess(Success success, Error error) {
    send(kBannerPath, {{"adTemplateCode", kBannerTemplate}}, std::move(success), std::move(error));
}

void SpecialNetRequest::getSpecialCityKeyWithsuccess(Success success, Error error) {
    send(kKeyPairPath, {}, std::move(success), std::move(error));
}

void SpecialNetRequest::getSpecialDetaileListWithDic(std::map<std::string, std::string>& dic,
                                                     const std::string& dateRange, Success success, Error error) {
    // Both writes come before the range is copied into the fields; later changes to the caller's
    // map do not reach this request.
    dic["dateRange"] = StringUtil::convertEmpty(dateRange);
    dic["isnew"] = "y";
    send(kTicketListPath, Params(dic.begin(), dic.end()), std::move(success), std::move(error));
}
