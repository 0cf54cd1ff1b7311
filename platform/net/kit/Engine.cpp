#include "platform/net/kit/Engine.h"

#include "platform/foundation/Dispatch.h"
#include "platform/net/Reachability.h"
#include "platform/net/kit/OperationQueue.h"

namespace net::kit {

Engine::Engine(std::string hostName, HeaderMap defaultHeaders)
    : hostName_(std::move(hostName)), defaultHeaders_(std::move(defaultHeaders)) {}

bool Engine::isReachable() const { return Reachability::forHost(hostName_).isReachable(); }

void Engine::prepareHeaders(Operation& op) const {
    op.applyDefaultHeaders(defaultHeaders_);
    op.setShouldSendAcceptLanguageHeader(true);
}

void Engine::enqueueOperation(std::shared_ptr<Operation> op, bool) {
    if (!op) return;
    // A later turn of the main loop: no thread hop, and the caller still returns before
    // anything about the operation happens.
    foundation::Dispatch::mainAsync([op = std::move(op)]() mutable { OperationQueue::shared()->addOperation(std::move(op)); });
}

} // namespace net::kit
