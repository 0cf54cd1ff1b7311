#include "classes/common/GetSecretUtil.h"

#include "classes/common/HttpRequest.h"
#include "classes/common/NamedException.h"
#include "classes/common/RequestKeyPair.h"
#include "classes/common/RequestResult.h"
#include "classes/common/Url.h"

std::vector<std::string> GetSecretUtil::fetch(const std::string& exceptionName,
                                              const std::string& reason) {
    HttpRequest request(Url::appendToTovane3GRootUrl(RequestKeyPair::kPath));
    request.setNoTags(true); // a key pair is never kept
    const auto body = request.doRequest();
    // As the tagged transport raised it: no body is the network's fault.
    if (!body || body->empty()) throw NamedException("", RequestResult::networkMessage());
    // No body is a failure too: a caller going on would encipher with no key.
    auto reply = RequestKeyPair::examine(body.value_or(std::string()), reason, reason);
    if (!reply) throw NamedException(exceptionName, reason);
    return *RequestKeyPair::usableTexts(*reply);
}

std::vector<std::string> GetSecretUtil::getSecretFromTovane3g() {
    return fetch("GetSecretUtil|querySecret:", RequestResult::noReplyText());
}
