#pragma once
// Stand-in for QQ's client library: the login screen registers the application identifier;
// the QQ application brings its login reply back as a URL of the scheme "tencent" and that
// identifier, which the application delegate passes to handleOpenURL; the reply then goes to
// the login delegate. Records every URL it was given. Main thread.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sdk {

class QQLoginDelegate {
public:
    virtual ~QQLoginDelegate() = default;
    // The reply ("openid", "access_token", ... or "error").
    virtual void qqLoginReply(const nlohmann::json& /*reply*/) {}
};

class QQ {
public:
    static void registerApp(const std::string& appId);
    static void setLoginDelegate(std::weak_ptr<QQLoginDelegate> delegate);

    // True when the URL is QQ's reply for the registered identifier.
    static bool handleOpenURL(const std::string& url);

    // What the QQ application opens after a login (for tests and the program).
    static std::string loginReplyURL(const nlohmann::json& reply);
    static std::vector<std::string> handledURLs();
    static void reset();
};

} // namespace sdk
