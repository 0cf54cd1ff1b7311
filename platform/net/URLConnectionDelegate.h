#pragma once
// What a URLConnection tells the object that started it. Every call arrives on the main run
// loop; the defaults do nothing (or accept what is proposed).
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/NetError.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLResponse.h"

namespace net {

class URLConnection;

// The system's evaluation of a server that presented a certificate it could not trust.
enum class TrustResult { Proceed, Unspecified, RecoverableTrustFailure, Deny, FatalTrustFailure };
enum class TrustDecision { Proceed, Refuse };

struct ServerTrust {
    std::string host;
    TrustResult result = TrustResult::RecoverableTrustFailure;
    NetError error; // what the connection fails with when refused
};

class URLConnectionDelegate {
public:
    virtual ~URLConnectionDelegate() = default;

    // Before the first send (`redirectResponse` null) and on each redirect. `proposed` is the
    // request to send: on a redirect, the current one, method, headers and body kept, with
    // the new URL. Returning nothing stops there: on a redirect the redirect reply itself is
    // then delivered as the response; before the first send the connection ends silently.
    virtual std::optional<URLRequest> willSendRequest(URLConnection&, const URLRequest& proposed,
                                                      const URLResponse* redirectResponse) {
        (void)redirectResponse;
        return proposed;
    }
    virtual void didReceiveResponse(URLConnection&, const URLResponse&) {}
    virtual void didReceiveData(URLConnection&, std::string_view) {}
    virtual void didFinishLoading(URLConnection&) {}
    virtual void didFailWithError(URLConnection&, const NetError&) {}

    // Asked only when the system's store does not trust the server (a trusted one goes on
    // without asking). Proceeding sends the request to that server all the same.
    virtual TrustDecision decideServerTrust(URLConnection&, const ServerTrust& trust) {
        return (trust.result == TrustResult::Proceed || trust.result == TrustResult::Unspecified)
                   ? TrustDecision::Proceed
                   : TrustDecision::Refuse;
    }
};

} // namespace net
