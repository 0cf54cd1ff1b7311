#include "classes/common/GetOrderSecretEngine.h"

#include "classes/common/RequestKeyPair.h"
#include "classes/common/RequestResult.h"
#include "classes/common/Url.h"

void GetOrderSecretEngine::getSecretFromTovane3g(
    std::function<void(const nlohmann::json&)> success,
    std::function<void(const std::string&)> error) {
    auto op = operationWithURLString(Url::appendToTovane3GRootUrl(RequestKeyPair::kPath));
    op->addCompletionHandler(
        [success, error](const OperationPtr& done) {
            auto body = done->responseData();
            if (!body || body->empty()) {
                if (error) error(RequestResult::emptyReplyText());
                return;
            }
            auto json = done->responseJSON();
            // Checked before any caller shortens or uses the texts.
            if (!json || !RequestKeyPair::usableTexts(*json, true)) {
                if (error) error(RequestResult::parseFailedText());
                return;
            }
            if (success) success(nlohmann::json{{RequestResult::kDataKey, *json}});
        },
        [error](const OperationPtr&, const net::NetError& e) {
            if (error) error(e.domain);
        });
    enqueueOperation(op, true);
}
