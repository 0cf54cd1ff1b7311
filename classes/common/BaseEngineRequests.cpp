// BaseEngine's request side: operation builders, dictionary forms, cancelling and the key pair.
// (The base parameters are built in BaseEngine.cpp.)
#include "classes/common/BaseEngine.h"

#include "classes/common/RequestKeyPair.h"
#include "classes/common/RequestResult.h"
#include "classes/common/Url.h"
#include "platform/foundation/Bundle.h"
#include "platform/net/kit/OperationQueue.h"

// The bundle's name and version are read once, here, and the header then stands as a default of
// this engine.
BaseEngine::BaseEngine() : net::kit::Engine(Url::appendToTovane3GRootUrl("")) {
    auto bundle = foundation::Bundle::main();
    setDefaultHeader("User-Agent", bundle->bundleName() + "/" + bundle->version());
}

std::shared_ptr<BaseEngine> BaseEngine::initWithDefaultSetting() {
    return std::make_shared<BaseEngine>();
}

// The builders all end here. `set` picks the base fields, the caller's fields are laid over them,
// and only then is the operation made and given its headers. It is not enqueued, so the caller can
// still add handlers, a reply limit or the tag choice.
BaseEngine::OperationPtr BaseEngine::build(const std::string& url, FieldSet set,
                                           const std::optional<Params>& params,
                                           const std::string& method) const {
    std::optional<Params> fields;
    // Simple leaves the fields unset, and empty `params` keep them so: a picture's GET reaches the
    // operation with no field set at all rather than with an empty one.
    if (set != FieldSet::Simple) fields = set == FieldSet::Full ? addBaseParams() : addClearBaseParams();
    if (params && !params->empty()) {
        if (!fields) fields = Params{};
        // With the full set, a given "lang" replaces the base one and the other twelve base fields
        // stay.
        for (const auto& [k, v] : *params) fields->insert_or_assign(k, v);
    }
    auto op = HNNetworkOperation::initWithURLString(url, std::move(fields), method);
    prepareHeaders(*op);
    return op;
}

BaseEngine::OperationPtr BaseEngine::operationWithURLString(const std::string& url) const {
    return build(url, FieldSet::Full, std::nullopt, "POST");
}

BaseEngine::OperationPtr BaseEngine::operationWithURLString(const std::string& url,
                                                            const Params& params) const {
    return build(url, FieldSet::Full, params, "POST");
}

BaseEngine::OperationPtr BaseEngine::clearOperationWithURLString(const std::string& url) const {
    return build(url, FieldSet::Clear, std::nullopt, "POST");
}

BaseEngine::OperationPtr BaseEngine::clearOperationWithURLString(const std::string& url,
                                                                 const Params& params) const {
    return build(url, FieldSet::Clear, params, "POST");
}

BaseEngine::OperationPtr BaseEngine::simpleOperationWithURLString(const std::string& url,
                                                                  const Params& params) const {
    return build(url, FieldSet::Simple, params, "POST");
}

BaseEngine::OperationPtr BaseEngine::operationWithImageURLString(const std::string& url) const {
    auto op = build(url, FieldSet::Simple, std::nullopt, "GET");
    // Set here and not in build, so the POST builders are left with the operation's own limit.
    op->setReplyLimit(net::URLRequest::kPageReplyLimit);
    return op;
}

// The common path of the four dictionary forms that POST; they differ only in the root and the
// field set they pass.
void BaseEngine::request(const RequestDict& dict, const std::string& root, FieldSet set) {
    // Neither handler is called on this return, so a caller waiting for an outcome must fill both
    // members.
    if (!dict.URL || dict.URL->empty() || !dict.ResponeseBlock) return;
    // Only the exact text counts: with "yes" or "YES" the URL is taken as a path and gets the root
    // in front.
    const bool full = dict.IsFullURL && *dict.IsFullURL == "Yes";
    const std::string url = full ? *dict.URL : root + *dict.URL;
    auto op = build(url, set, dict.Params, "POST");
    if (dict.NoTags) op->withoutTags();
    // Copied out so that the handler owns the block; `dict` is a reference that may be gone when
    // the reply comes.
    auto errorBlock = dict.ErrorBlock;
    op->addCompletionHandler(dict.ResponeseBlock,
                             [errorBlock](const OperationPtr&, const net::NetError& e) {
                                 // The block takes a plain text, so only the error's domain is
                                 // passed on.
                                 if (errorBlock) errorBlock(e.domain);
                             });
    enqueueOperation(op, true);
}

void BaseEngine::requestWithParams(const RequestDict& dict) {
    request(dict, Url::appendToTovane3GRootUrl(""), FieldSet::Full);
}

// Packs its arguments into a dictionary and goes the way of requestWithParams, so an empty path or
// an empty `response` sends nothing and calls neither handler.
void BaseEngine::requestUntagged(const std::string& path, Params fields,
                                 std::function<void(const OperationPtr&)> response,
                                 std::function<void(const std::string&)> error) {
    RequestDict dict;
    dict.URL = path;
    dict.Params = std::move(fields);
    dict.NoTags = true;
    dict.ErrorBlock = std::move(error);
    dict.ResponeseBlock = std::move(response);
    requestWithParams(dict);
}

void BaseEngine::requestWithParamsForeEBusiness(const RequestDict& dict) {
    request(dict, Url::appendToEBusiness3gRootUrl(""), FieldSet::Full);
}

void BaseEngine::requestWithClearParamsForEBusiness(const RequestDict& dict) {
    request(dict, Url::appendToEBusiness3gRootUrl(""), FieldSet::Clear);
}

void BaseEngine::requestWithSimpleParamsForeEBusiness(const RequestDict& dict) {
    request(dict, Url::appendToEBusiness3gRootUrl(""), FieldSet::Simple);
}

// Takes "URL" as it stands and does not read IsFullURL, Params or NoTags, so setting them has no
// effect here.
void BaseEngine::requestImageWithParams(const RequestDict& dict) {
    if (!dict.URL || dict.URL->empty() || !dict.ResponeseBlock) return;
    auto op = operationWithImageURLString(*dict.URL);
    auto errorBlock = dict.ErrorBlock;
    op->addCompletionHandler(dict.ResponeseBlock,
                             [errorBlock](const OperationPtr&, const net::NetError& e) {
                                 if (errorBlock) errorBlock(e.domain);
                             });
    enqueueOperation(op, false);
}

// Searches the kit's shared queue, whichever engine put the operation there, and returns what the
// queue reports for the match.
std::size_t BaseEngine::cancelOperationsContainingURLString(const std::string& url,
                                                            const Params& params) {
    return net::kit::OperationQueue::shared()->cancelOperationsMatching([&](net::kit::Operation& o) {
        // An operation of another class does not match and is left alone.
        auto* op = dynamic_cast<HNNetworkOperation*>(&o);
        if (!op) return false;
        const std::string& full = op->postFullURL();
        // An operation without a full URL does not match. An empty `url` is found in every other
        // one, so the fields alone then decide, and with no fields either, each of those matches.
        if (full.empty() || full.find(url) == std::string::npos) return false;
        for (const auto& [k, v] : params)
            if (full.find(k + "=" + v) == std::string::npos) return false;
        return true;
    });
}

// Failures reach `error` by two ways: a network error through the dictionary's error block, with
// its domain as text, and a reply that arrives but is refused through the response block, with the
// text that examine gives.
void BaseEngine::requestSecret(std::function<void(const std::vector<std::string>&)> success,
                               std::function<void(const std::string&)> error) {
    RequestDict dict;
    dict.URL = RequestKeyPair::kPath;
    // Keeps the request outside the tag protocol, so the pair is not answered from a copy kept
    // under a tag.
    dict.NoTags = true;
    dict.ErrorBlock = error;
    dict.ResponeseBlock = [success, error](const OperationPtr& op) {
        const std::string* body = op->responseBody();
        // A reply without a body is examined as an empty text. Otherwise the view points into the
        // operation's own body, which `op` keeps alive during this call.
        auto reply = RequestKeyPair::examine(body ? *body : std::string_view(), RequestResult::networkMessage(),
                                             RequestResult::noReplyText());
        if (!reply) {
            if (error) error(reply.error());
            return;
        }
        if (success) success(*RequestKeyPair::usableTexts(*reply));
    };
    requestWithParams(dict);
}
