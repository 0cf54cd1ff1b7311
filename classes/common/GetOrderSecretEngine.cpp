/*
 * Queues a key-pair request and ends it in one of two handlers, either of which may be empty. A
 * reply must pass RequestKeyPair's check before the success handler sees it; a refused reply or a
 * failed request gives the error handler its text.
 */
#include "classes/common/GetOrderSecretEngine.h"

#include "classes/common/RequestKeyPair.h"
#include "classes/common/RequestResult.h"
#include "classes/common/Url.h"

void GetOrderSecretEngine::getSecretFromTovane3g(
    std::function<void(const nlohmann::json&)> success,
    std::function<void(const std::string&)> error) {
    auto op = operationWithURLString(Url::appendToTovane3GRootUrl(RequestKeyPair::kPath));
    op->withoutTags(); // a key pair is never served twice
    op->addCompletionHandler(
        [success, error](const OperationPtr& done) {
            // A null body is examined as an empty view, so it takes the same path as an empty
            // reply.
            const std::string* body = done->responseBody();
            // Checked before any caller shortens or uses the texts.
            auto reply = RequestKeyPair::examine(body ? *body : std::string_view(), RequestResult::emptyReplyText(),
                                                 RequestResult::parseFailedText(), true);
            if (!reply) {
                if (error) error(reply.error());
                return;
            }
            if (success) success(nlohmann::json{{RequestResult::kDataKey, std::move(*reply)}});
        },
        [error](const OperationPtr&, const net::NetError& e) {
            if (error) error(e.domain);
        });
    enqueueOperation(op, true);
}
