#pragma once
// Stand-in for WeChat's client library. It records what the client asked (its registration,
// the text messages it sent to chat or moments) and hands replies back the way the real one
// does: the WeChat application opens a URL of the client's registered scheme, the application
// delegate passes it to handleOpenURL with its reply delegate, and the library calls onResp.
// A test makes such a URL with replyURL and delivers it through the application. Main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sdk {

struct WeChatResponse {
    enum class Kind { SendMessage, Auth, Pay, Other };
    Kind kind = Kind::SendMessage;
    int errCode = 0;      // 0 success, -1 common failure, -2 cancelled, -3 sending failed, -4 refused
    std::string errStr;
    std::string code;     // Auth: the authorisation code
    std::string state;    // Auth: the state the request carried
};

class WeChatDelegate {
public:
    virtual ~WeChatDelegate() = default;
    virtual void onResp(const WeChatResponse& /*response*/) {}
};

class WeChat {
public:
    enum Scene { kSceneSession = 0, kSceneTimeline = 1 };

    // A text-only send-message request.
    struct SendMessageRequest {
        std::string text;
        bool bText = true;
        int scene = kSceneSession;
        bool operator==(const SendMessageRequest&) const = default;
    };

    // Keeps the application identifier; the client's URL scheme is the identifier itself.
    static bool registerApp(const std::string& appId);
    static std::string registeredAppId();

    // Whether the WeChat application is on the device (settable by tests; default yes).
    static bool isWXAppInstalled();
    static void setInstalled(bool installed);

    // Sent only when registered and installed; false otherwise (and nothing is recorded).
    static bool sendReq(const SendMessageRequest& request);
    static std::vector<SendMessageRequest> sentRequests();

    // An authorisation request (login): the reply comes back later as an Auth reply URL with the
    // request's state and, when the user agreed, a code.
    struct SendAuthReq {
        std::string scope;
        std::string state;
        bool operator==(const SendAuthReq&) const = default;
    };
    // Recorded and true only when registered and installed.
    static bool sendAuthReq(const SendAuthReq& request);
    static std::vector<SendAuthReq> sentAuthRequests();

    // A payment request for a prepayment the host made.
    struct PayReq {
        std::string partnerId, prepayId, nonceStr, package, sign;
        std::uint32_t timeStamp = 0;
        bool operator==(const PayReq&) const = default;
    };
    // Safe send: recorded and true only when registered and installed; the result comes back
    // later as a Pay reply URL.
    static bool safeSendReq(const PayReq& request);
    static std::vector<PayReq> sentPayRequests();

    // True when the URL is a reply of WeChat for the registered identifier; the reply then goes
    // to the delegate before this returns.
    static bool handleOpenURL(const std::string& url, const std::shared_ptr<WeChatDelegate>& delegate);
    // The URL by which WeChat would bring this reply back to the registered client.
    static std::string replyURL(const WeChatResponse& response);

    // Not registered, installed, nothing sent.
    static void reset();
};

} // namespace sdk
