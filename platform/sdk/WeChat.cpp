/*
 * Keeps the registration, the installed flag and the accepted requests in one process-wide state,
 * and turns reply URLs into delegate calls. The send methods append a request only once
 * registerApp has stored a non-empty identifier and while the installed flag is set. replyURL
 * writes a response as JSON and handleOpenURL reads it back, each using the identifier registered
 * at the time of its call, so registration comes first.
 */
#include "platform/sdk/WeChat.h"

#include <mutex>

#include <nlohmann/json.hpp>

#include "platform/sdk/ReplyUrl.h"

namespace sdk {
namespace {
struct State {
    std::mutex lock;
    std::string appId;
    bool installed = true;
    std::vector<WeChat::SendMessageRequest> sent;
    std::vector<WeChat::PayReq> paid;
    std::vector<WeChat::SendAuthReq> auths;
};
// Built on first use. The mutex inside is not recursive, so a method holding it must not call
// another public method that locks.
State& state() {
    static State s;
    return s;
}

// These names are the format kindFrom reads; change both together.
const char* kindName(WeChatResponse::Kind k) {
    switch (k) {
    case WeChatResponse::Kind::SendMessage: return "send";
    case WeChatResponse::Kind::Auth: return "auth";
    case WeChatResponse::Kind::Pay: return "pay";
    case WeChatResponse::Kind::Other: break;
    }
    return "other";
}

// An unknown name becomes Other instead of failing, so such a reply still reaches the delegate.
WeChatResponse::Kind kindFrom(const std::string& name) {
    if (name == "send") return WeChatResponse::Kind::SendMessage;
    if (name == "auth") return WeChatResponse::Kind::Auth;
    if (name == "pay") return WeChatResponse::Kind::Pay;
    return WeChatResponse::Kind::Other;
}
} // namespace

bool WeChat::registerApp(const std::string& appId) {
    if (appId.empty()) return false;
    std::lock_guard g(state().lock);
    state().appId = appId;
    return true;
}

std::string WeChat::registeredAppId() {
    std::lock_guard g(state().lock);
    return state().appId;
}

bool WeChat::isWXAppInstalled() {
    std::lock_guard g(state().lock);
    return state().installed;
}

void WeChat::setInstalled(bool installed) {
    std::lock_guard g(state().lock);
    state().installed = installed;
}

bool WeChat::sendReq(const SendMessageRequest& request) {
    std::lock_guard g(state().lock);
    if (state().appId.empty() || !state().installed) return false;
    state().sent.push_back(request);
    return true;
}

std::vector<WeChat::SendMessageRequest> WeChat::sentRequests() {
    std::lock_guard g(state().lock);
    // The copy is made before the guard unlocks.
    return state().sent;
}

bool WeChat::sendAuthReq(const SendAuthReq& request) {
    std::lock_guard g(state().lock);
    if (state().appId.empty() || !state().installed) return false;
    state().auths.push_back(request);
    return true;
}

std::vector<WeChat::SendAuthReq> WeChat::sentAuthRequests() {
    std::lock_guard g(state().lock);
    return state().auths;
}

bool WeChat::safeSendReq(const PayReq& request) {
    std::lock_guard g(state().lock);
    if (state().appId.empty() || !state().installed) return false;
    state().paid.push_back(request);
    return true;
}

std::vector<WeChat::PayReq> WeChat::sentPayRequests() {
    std::lock_guard g(state().lock);
    return state().paid;
}

bool WeChat::handleOpenURL(const std::string& url, const std::shared_ptr<WeChatDelegate>& delegate) {
    // registeredAppId locks and unlocks by itself, and no lock is held from here on, so onResp may
    // call back into WeChat.
    auto reply = replyurl::parse(url, registeredAppId());
    if (!reply) return false;
    WeChatResponse r;
    try {
        // A missing key takes the default given here, so a reply without "kind" becomes Other, not
        // the struct's SendMessage. A key of the wrong type, such as a text for "errCode", throws
        // and the URL is turned down.
        r.kind = kindFrom(reply->value("kind", ""));
        r.errCode = reply->value("errCode", 0);
        r.errStr = reply->value("errStr", "");
        r.code = reply->value("code", "");
        r.state = reply->value("state", "");
    } catch (const nlohmann::json::exception&) {
        return false; // not a reply this library wrote
    }
    // Without a delegate the reply still counts as handled.
    if (delegate) delegate->onResp(r);
    return true;
}

std::string WeChat::replyURL(const WeChatResponse& response) {
    nlohmann::json j{{"kind", kindName(response.kind)},
                     {"errCode", response.errCode},
                     {"errStr", response.errStr},
                     {"code", response.code},
                     {"state", response.state}};
    return replyurl::make(registeredAppId(), j);
}

void WeChat::reset() {
    std::lock_guard g(state().lock);
    state().appId.clear();
    state().installed = true;
    state().sent.clear();
    state().paid.clear();
    state().auths.clear();
}

} // namespace sdk
