#pragma once
// Stand-in for the Alipay application's hand-off back into the client, and for the payment
// service's URL-result parser and signature verifier. The Alipay application opens a URL on
// the client's own scheme: "<scheme>://auth/?alipay_user_id=..&auth_code=.." after a login,
// and a reply URL (ReplyUrl) holding "resultStatus", "memo", "result" and its signature "sign"
// after a payment.
#include <optional>
#include <string>
#include <vector>

namespace sdk {

class Alipay {
public:
    static constexpr const char* kLoginHost = "auth";

    struct Result {
        int statusCode = 0;
        std::string statusMessage;
        std::string resultString; // the signed text
        std::string signString;   // its signature, Base64
    };

    // Hands an order string to the Alipay application, which comes back later on `scheme` with
    // a payment result URL. Answers 0 when handed over, 1 when the application is missing, 2
    // when the order string's signature is refused (a test sets the answer). Any thread.
    struct PayRequest {
        std::string orderString, scheme;
        bool operator==(const PayRequest&) const = default;
    };
    static int payOrder(const std::string& orderString, const std::string& scheme);
    static std::vector<PayRequest> payRequests();
    static void setPayAnswer(int answer);
    // No request, answer 0.
    static void reset();

    // What the Alipay application opens (for tests and the program).
    static std::string loginReplyURL(const std::string& scheme, const std::string& userId,
                                     const std::string& authCode);
    static std::string paymentResultURL(const std::string& scheme, int statusCode, const std::string& message,
                                        const std::string& resultString, const std::string& signString);

    // The payment result carried by a URL; nothing when it is no payment result.
    static std::optional<Result> resultFromURL(const std::string& url, const std::string& scheme);
    // RSA with SHA-1 over `text`; the signature in Base64, the public key as the Base64 body of
    // a PEM public key. False for anything unreadable.
    static bool verify(const std::string& text, const std::string& signatureBase64,
                       const std::string& publicKeyBase64);
};

} // namespace sdk
