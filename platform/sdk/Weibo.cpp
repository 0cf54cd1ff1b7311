/*
 * Keeps the registered key, the installed flag and the accepted messages in one process-wide
 * state, and turns reply URLs into delegate calls. sendRequest needs a registered key and the
 * installed flag. replyURL and handleOpenURL are the writing and reading ends of one JSON format,
 * and both derive the URL scheme from the current key, so the key must be the same for both.
 */
#include "platform/sdk/Weibo.h"

#include <mutex>

#include <nlohmann/json.hpp>

#include "platform/sdk/ReplyUrl.h"

namespace sdk {
namespace {
struct State {
    std::mutex lock;
    std::string appKey;
    bool installed = true;
    std::vector<Weibo::SendMessageRequest> sent;
};
// Built on first use; its mutex is not recursive, so it must not be held while calling another
// locking method.
State& state() {
    static State s;
    return s;
}

// Key "123" gives "wb123"; with no key the result is empty, not a bare "wb".
std::string scheme(const std::string& appKey) { return appKey.empty() ? std::string() : "wb" + appKey; }

const char* kindName(WeiboResponse::Kind k) {
    switch (k) {
    case WeiboResponse::Kind::SendMessage: return "send";
    case WeiboResponse::Kind::Authorize: return "authorize";
    case WeiboResponse::Kind::Other: break;
    }
    return "other";
}
} // namespace

bool Weibo::registerApp(const std::string& appKey) {
    if (appKey.empty()) return false;
    std::lock_guard g(state().lock);
    state().appKey = appKey;
    return true;
}

std::string Weibo::registeredAppKey() {
    std::lock_guard g(state().lock);
    return state().appKey;
}

bool Weibo::isWeiboAppInstalled() {
    std::lock_guard g(state().lock);
    return state().installed;
}

void Weibo::setInstalled(bool installed) {
    std::lock_guard g(state().lock);
    state().installed = installed;
}

bool Weibo::sendRequest(const SendMessageRequest& request) {
    std::lock_guard g(state().lock);
    if (state().appKey.empty() || !state().installed) return false;
    state().sent.push_back(request);
    return true;
}

std::vector<Weibo::SendMessageRequest> Weibo::sentRequests() {
    std::lock_guard g(state().lock);
    return state().sent;
}

bool Weibo::handleOpenURL(const std::string& url, const std::shared_ptr<WeiboDelegate>& delegate) {
    // The lock is free again once the key is copied, so the delegate may call Weibo methods.
    auto reply = replyurl::parse(url, scheme(registeredAppKey()));
    if (!reply) return false;
    WeiboResponse r;
    try {
        // A missing or unknown kind becomes Other. A value of the wrong type throws, and the URL
        // is refused before the delegate hears of it.
        const std::string kind = reply->value("kind", "");
        r.kind = kind == "send"        ? WeiboResponse::Kind::SendMessage
                 : kind == "authorize" ? WeiboResponse::Kind::Authorize
                                       : WeiboResponse::Kind::Other;
        r.statusCode = reply->value("statusCode", 0);
    } catch (const nlohmann::json::exception&) {
        return false; // not a reply this library wrote
    }
    // A null delegate gets no call, yet the URL counts as handled.
    if (delegate) delegate->didReceiveWeiboResponse(r);
    return true;
}

std::string Weibo::replyURL(const WeiboResponse& response) {
    return replyurl::make(scheme(registeredAppKey()),
                          {{"kind", kindName(response.kind)}, {"statusCode", response.statusCode}});
}

void Weibo::reset() {
    std::lock_guard g(state().lock);
    state().appKey.clear();
    state().installed = true;
    state().sent.clear();
}

} // namespace sdk
