/*
 * Sends the weather and food queries through one shared helper, which reports each finished
 * operation to either the success or the error block. Both blocks may be empty and are tested
 * before use.
 */
#include "classes/voice/VAHttpRequest.h"

#include "classes/common/RequestResult.h"
#include "classes/common/Url.h"

void VAHttpRequest::searchWeatherWithCity(const std::string& city, const std::string& lang, Success success,
                                          Error error) {
    post(kWeatherPath, {{"cityName", city}, {"lang", lang}}, std::move(success), std::move(error));
}

void VAHttpRequest::searchFoodWithParam(const Params& form, Success success, Error error) {
    post(kFoodPath, form, std::move(success), std::move(error));
}

void VAHttpRequest::post(const char* path, const Params& fields, Success success, Error error) {
    auto op = clearOperationWithURLString(Url::appendToEBusiness3gRootUrl(path), fields);
    // The handlers are attached before the operation is queued, so a quick reply cannot be missed.
    op->addCompletionHandler(
        [success, error](const OperationPtr& done) {
            auto text = done->responseString();
            if (!text) {
                if (error) error(RequestResult::networkMessage());
                return;
            }
            if (success) success(*text);
        },
        [error](const OperationPtr&, const net::NetError& e) {
            // The error's domain is what callers receive as the message.
            if (error) error(e.domain);
        });
    enqueueOperation(op, true);
}
