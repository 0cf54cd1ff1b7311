#include "classes/common/GetSecretUtil.h"

#include <nlohmann/json.hpp>

#include "classes/common/HttpRequest.h"
#include "classes/common/NamedException.h"
#include "classes/common/RequestKeyPair.h"
#include "classes/common/RequestResult.h"
#include "classes/common/Url.h"

std::vector<std::string> GetSecretUtil::fetch(const std::string& exceptionName,
                                              const std::string& reason) {
    HttpRequest request(Url::appendToTovane3GRootUrl(RequestKeyPair::kPath));
    const auto body = request.doRequest();
    // No body is a failure too: a caller going on would encipher with no key.
    if (!body || body->empty()) throw NamedException(exceptionName, reason);
    const auto json = nlohmann::json::parse(*body, nullptr, false);
    auto texts = json.is_discarded() ? std::nullopt : RequestKeyPair::usableTexts(json);
    if (!texts) throw NamedException(exceptionName, reason);
    return *texts;
}

std::vector<std::string> GetSecretUtil::getSecretFromTovane3g() {
    return fetch("GetSecretUtil|querySecret:", RequestResult::noReplyText());
}
