#include "platform/sdk/QQ.h"

#include <mutex>

#include "platform/sdk/ReplyUrl.h"

namespace sdk {
namespace {
struct State {
    std::string appId;
    std::weak_ptr<QQLoginDelegate> delegate;
    std::vector<std::string> urls;
};
std::mutex& lock() {
    static std::mutex m;
    return m;
}
State& state() {
    static State s;
    return s;
}
std::string scheme(const std::string& appId) { return appId.empty() ? std::string() : "tencent" + appId; }
} // namespace

void QQ::registerApp(const std::string& appId) {
    std::lock_guard g(lock());
    state().appId = appId;
}

void QQ::setLoginDelegate(std::weak_ptr<QQLoginDelegate> delegate) {
    std::lock_guard g(lock());
    state().delegate = std::move(delegate);
}

bool QQ::handleOpenURL(const std::string& url) {
    std::shared_ptr<QQLoginDelegate> delegate;
    std::string appId;
    {
        std::lock_guard g(lock());
        state().urls.push_back(url);
        delegate = state().delegate.lock();
        appId = state().appId;
    }
    auto reply = replyurl::parse(url, scheme(appId));
    if (!reply) return false;
    if (delegate) delegate->qqLoginReply(*reply);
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
