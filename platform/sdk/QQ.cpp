/*
 * Keeps the QQ login state in one mutex-guarded State and turns reply URLs into delegate calls.
 * registerApp must come first, since the expected scheme is built from the identifier; a login
 * reply then stores the token that getUserInfo requires. Delegate methods are called with the lock
 * released, so they may call back into QQ.
 */
#include "platform/sdk/QQ.h"

#include <mutex>

#include "platform/sdk/ReplyUrl.h"

namespace sdk {
namespace {
struct State {
    std::string appId;
    std::weak_ptr<QQLoginDelegate> delegate;
    std::vector<std::string> urls;
    bool installed = true;
    std::vector<std::vector<std::string>> authorizations;
    std::string accessToken, openId;
    int userInfoRequests = 0;
};
std::mutex& lock() {
    static std::mutex m;
    return m;
}
State& state() {
    static State s;
    return s;
}
// An empty identifier gives an empty scheme, which replyurl::parse refuses, so no reply is
// accepted before registration.
std::string scheme(const std::string& appId) { return appId.empty() ? std::string() : "tencent" + appId; }

// Returns a strong reference, so the delegate stays alive during the calls made on it; null when
// none is set or it is gone.
std::shared_ptr<QQLoginDelegate> delegate() {
    std::lock_guard g(lock());
    return state().delegate.lock();
}
} // namespace

void QQ::registerApp(const std::string& appId) {
    std::lock_guard g(lock());
    state().appId = appId;
}

void QQ::setLoginDelegate(std::weak_ptr<QQLoginDelegate> delegate) {
    std::lock_guard g(lock());
    state().delegate = std::move(delegate);
}

bool QQ::isQQInstalled() {
    std::lock_guard g(lock());
    return state().installed;
}

void QQ::setInstalled(bool installed) {
    std::lock_guard g(lock());
    state().installed = installed;
}

bool QQ::authorize(const std::vector<std::string>& permissions, bool inSafari) {
    std::lock_guard g(lock());
    // A browser authorisation goes through even when the application is not installed.
    if (!inSafari && !state().installed) return false;
    state().authorizations.push_back(permissions);
    return true;
}

std::vector<std::vector<std::string>> QQ::authorizeRequests() {
    std::lock_guard g(lock());
    return state().authorizations;
}

std::string QQ::accessToken() {
    std::lock_guard g(lock());
    return state().accessToken;
}

std::string QQ::openId() {
    std::lock_guard g(lock());
    return state().openId;
}

bool QQ::getUserInfo() {
    std::lock_guard g(lock());
    if (state().accessToken.empty()) return false;
    ++state().userInfoRequests;
    return true;
}

int QQ::userInfoRequests() {
    std::lock_guard g(lock());
    return state().userInfoRequests;
}

// Passes the body on whether or not getUserInfo was called before.
void QQ::deliverUserInfo(const std::optional<nlohmann::json>& body) {
    if (auto d = delegate()) d->getUserInfoResponse(body);
}

bool QQ::handleOpenURL(const std::string& url) {
    std::string appId;
    {
        std::lock_guard g(lock());
        // The URL is recorded before it is checked, so handledURLs also lists those that were
        // refused.
        state().urls.push_back(url);
        appId = state().appId;
    }
    auto reply = replyurl::parse(url, scheme(appId));
    if (!reply) return false;
    auto d = delegate();
    // The raw reply arrives before the token is stored; inside this call accessToken still gives
    // the former value.
    if (d) d->qqLoginReply(*reply);
    const auto text = [&](const char* key) {
        auto it = reply->find(key);
        return it != reply->end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    // A token that is missing, empty or no string counts as a failed login, and the token and open
    // id of an earlier login are then kept.
    if (!text("access_token").empty()) {
        {
            // Both values are stored before tencentDidLogin, so the delegate can call getUserInfo
            // from there.
            std::lock_guard g(lock());
            state().accessToken = text("access_token");
            state().openId = text("openid");
        }
        if (d) d->tencentDidLogin();
    } else if (d) {
        const std::string error = text("error");
        if (error == "network") d->tencentDidNotNetWork();
        else d->tencentDidNotLogin(error == "cancel");
    }
    return true;
}

std::string QQ::loginReplyURL(const nlohmann::json& reply) {
    std::lock_guard g(lock());
    return replyurl::make(scheme(state().appId), reply);
}

std::vector<std::string> QQ::handledURLs() {
    std::lock_guard g(lock());
    return state().urls;
}

void QQ::reset() {
    std::lock_guard g(lock());
    state() = {};
}

} // namespace sdk
