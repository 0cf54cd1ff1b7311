/*
 * Both public forms share one fetch, which reports through a single Outcome: a pointer to the
 * texts on success, or null with a message on failure. Each form then translates that into its own
 * handlers and supplies its own text for an empty reply.
 */
#include "classes/common/GetOrderSecretRequest.h"

#include "classes/common/RequestKeyPair.h"
#include "classes/common/RequestResult.h"
#include "classes/common/Url.h"

void GetOrderSecretRequest::fetch(const std::string& emptyText, Outcome outcome) {
    auto op = operationWithURLString(Url::appendToTovane3GRootUrl(RequestKeyPair::kPath));
    op->withoutTags(); // a key pair is never served twice
    op->addCompletionHandler(
        [emptyText, outcome](const OperationPtr& done) {
            const std::string* body = done->responseBody();
            auto reply = RequestKeyPair::examine(body ? *body : std::string_view(), emptyText,
                                                 RequestResult::parseFailedText());
            if (!reply) return outcome(nullptr, reply.error());
            const auto texts = RequestKeyPair::usableTexts(*reply);
            // The pointer refers to a local, so it is valid only during this call; a handler that
            // needs the texts later must copy them.
            outcome(&*texts, {});
        },
        [outcome](const OperationPtr&, const net::NetError& e) { outcome(nullptr, e.domain); });
    enqueueOperation(op, true);
}

void GetOrderSecretRequest::getSecretFromTovane3g(
    std::function<void(const nlohmann::json&)> finish) {
    fetch(RequestResult::emptyReplyText(),
          [finish](const std::vector<std::string>* texts, const std::string& message) {
              // An empty handler is tolerated only here, so the request is still sent.
              if (!finish) return;
              finish(texts ? RequestResult::success(nlohmann::json(*texts))
                           : RequestResult::failure(message));
          });
}

void GetOrderSecretRequest::getSecretFromTovane3g(
    std::function<void(const std::vector<std::string>&)> success,
    std::function<void(const std::string&)> error) {
    fetch(RequestResult::connectFailedOrderText(),
          [success, error](const std::vector<std::string>* texts, const std::string& message) {
              // The pointer, not the message, tells success from failure.
              if (texts) {
                  if (success) success(*texts);
              } else if (error) {
                  error(message);
              }
          });
}
