#pragma once
// Stand-in for Weibo's client library. It records the registration and the text messages the
// client sent, and hands replies back the way the real one does: the Weibo application opens a
// URL of the client's scheme ("wb" and the app key), the application delegate passes it to
// handleOpenURL with its reply delegate, and the library calls didReceiveWeiboResponse. A test
// makes such a URL with replyURL and delivers it through the application. Main thread.
#include <memory>
#include <string>
#include <vector>

namespace sdk {

struct WeiboResponse {
    enum class Kind { SendMessage, Authorize, Other };
    Kind kind = Kind::SendMessage;
    // 0 sent, -1 cancelled, -2 failed, -3 refused, -4 install cancelled, -99 unsupported
    int statusCode = 0;
};

class WeiboDelegate {
public:
    virtual ~WeiboDelegate() = default;
    virtual void didReceiveWeiboResponse(const WeiboResponse& /*response*/) {}
};

class Weibo {
public:
    struct SendMessageRequest {
        std::string text;
        bool operator==(const SendMessageRequest&) const = default;
    };

    static bool registerApp(const std::string& appKey);
    static std::string registeredAppKey();

    // Whether the Weibo application is on the device (settable by tests; default yes).
    static bool isWeiboAppInstalled();
    static void setInstalled(bool installed);

    // Sent only when registered and installed; false otherwise (and nothing is recorded).
    static bool sendRequest(const SendMessageRequest& request);
    static std::vector<SendMessageRequest> sentRequests();

    // True when the URL is a Weibo reply for the registered key; the reply then goes to the
    // delegate before this returns.
    static bool handleOpenURL(const std::string& url, const std::shared_ptr<WeiboDelegate>& delegate);
    static std::string replyURL(const WeiboResponse& response);

    static void reset();
};

} // namespace sdk
