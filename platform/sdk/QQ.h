#pragma once
// Stand-in for QQ's client library: the login screen registers the application identifier and
// asks for an authorisation inside the QQ application (when it is installed) with a list of
// permissions; the QQ application brings its reply back as a URL of the scheme "tencent" and
// that identifier, which the application delegate passes to handleOpenURL. The reply then goes
// to the login delegate: as it came, and as its outcome (logged in with a token and an open
// id; not logged in, cancelled or not; no network). The account information asked afterwards
// is answered by deliverUserInfo, as QQ's service would. Records what it was asked. Main thread.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sdk {

class QQLoginDelegate {
public:
    virtual ~QQLoginDelegate() = default;
    // The reply ("openid", "access_token", ... or "error").
    virtual void qqLoginReply(const nlohmann::json& /*reply*/) {}
    virtual void tencentDidLogin() {}
    virtual void tencentDidNotLogin(bool /*cancelled*/) {}
    virtual void tencentDidNotNetWork() {}
    // The account information's JSON body; nothing when the reply carried none.
    virtual void getUserInfoResponse(const std::optional<nlohmann::json>& /*body*/) {}
};

class QQ {
public:
    static void registerApp(const std::string& appId);
    static void setLoginDelegate(std::weak_ptr<QQLoginDelegate> delegate);

    // Whether the QQ application is on the device (settable by tests; default yes).
    static bool isQQInstalled();
    static void setInstalled(bool installed);
    // Asks the QQ application (or a browser) to authorise with these permissions; false, and
    // nothing asked, when it is not installed.
    static bool authorize(const std::vector<std::string>& permissions, bool inSafari);
    static std::vector<std::vector<std::string>> authorizeRequests();
    // The signed-in QQ account of the last successful login reply ("" before one).
    static std::string accessToken();
    static std::string openId();
    // Asks QQ's service for the account information; false without an access token.
    static bool getUserInfo();
    static int userInfoRequests();
    // QQ's service answers the account information (tests and the program).
    static void deliverUserInfo(const std::optional<nlohmann::json>& body);

    // True when the URL is QQ's reply for the registered identifier. A reply with
    // "access_token" is a login; "error" "cancel" a cancelled one, "network" no network.
    static bool handleOpenURL(const std::string& url);

    // What the QQ application opens after a login (for tests and the program).
    static std::string loginReplyURL(const nlohmann::json& reply);
    static std::vector<std::string> handledURLs();
    static void reset();
};

} // namespace sdk
