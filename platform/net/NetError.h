#pragma once
// A failure of URL loading: a domain text, a code and details. Transport failures use the
// platform's URL error codes below; the system's own layers may make errors of their own
// (for example with the message to show as the domain and an HTTP status as the code).
#include <string>

#include <nlohmann/json.hpp>

namespace net {

// Codes of transport failures, the same numbers as on the phone platform.
enum URLErrorCode : long {
    kURLErrorUnknown = -1,
    kURLErrorCancelled = -999,
    kURLErrorBadURL = -1000,
    kURLErrorTimedOut = -1001,
    kURLErrorUnsupportedURL = -1002,
    kURLErrorCannotFindHost = -1003,
    kURLErrorCannotConnectToHost = -1004,
    kURLErrorNetworkConnectionLost = -1005,
    kURLErrorHTTPTooManyRedirects = -1007,
    kURLErrorResourceUnavailable = -1008,
    kURLErrorNotConnectedToInternet = -1009,
    kURLErrorBadServerResponse = -1011,
    kURLErrorDataLengthExceedsMaximum = -1103,
    kURLErrorSecureConnectionFailed = -1200,
    kURLErrorServerCertificateHasBadDate = -1201,
    kURLErrorServerCertificateUntrusted = -1202,
    kURLErrorServerCertificateHasUnknownRoot = -1203,
    kURLErrorClientCertificateRejected = -1205,
};

// Domain of the errors made by URL loading itself.
inline constexpr const char* kURLErrorDomain = "net.URLError";

struct NetError {
    std::string domain = kURLErrorDomain;
    long code = kURLErrorUnknown;
    nlohmann::json userInfo; // null when there is none; URL loading puts "description", "url"

    // "description" from userInfo, or empty text.
    std::string description() const;
    static NetError url(long code, std::string description, const std::string& failingUrl);
};

} // namespace net
