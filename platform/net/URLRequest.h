#pragma once
// One HTTP request as the system describes it before sending: URL, method, headers, body bytes,
// time-out and cache policy.
#include <cstddef>
#include <string>

#include "platform/net/HeaderMap.h"

namespace net {

enum class CachePolicy {
    UseProtocolCachePolicy,
    ReloadIgnoringLocalCacheData,
    ReloadIgnoringLocalAndRemoteCacheData,
    ReturnCacheDataElseLoad,
    ReturnCacheDataDontLoad,
};

class URLRequest {
public:
    static constexpr double kDefaultTimeout = 30.0;
    // The most body bytes a reply may bring. A reply of data is at most a few megabytes; a
    // picture or a page is given the larger bound. Beyond it (or when the head announces more)
    // the request fails with kURLErrorDataLengthExceedsMaximum, so a host that never ends its
    // reply cannot grow the process without end.
    static constexpr std::size_t kDefaultReplyLimit = std::size_t{32} << 20;
    static constexpr std::size_t kPageReplyLimit = std::size_t{64} << 20;

    URLRequest() = default;
    explicit URLRequest(std::string url, CachePolicy policy = CachePolicy::UseProtocolCachePolicy,
                        double timeout = kDefaultTimeout);

    const std::string& url() const { return url_; }
    void setUrl(std::string url) { url_ = std::move(url); }
    const std::string& method() const { return method_; }
    void setMethod(std::string method) { method_ = std::move(method); }

    HeaderMap& headers() { return headers_; }
    const HeaderMap& headers() const { return headers_; }
    std::string header(std::string_view name) const { return headers_.value(name); }
    void setHeader(std::string_view name, std::string value) { headers_.set(name, std::move(value)); }
    void addHeader(std::string_view name, std::string_view value) { headers_.add(name, value); }

    const std::string& body() const { return body_; }
    void setBody(std::string bytes) { body_ = std::move(bytes); }

    // Seconds without progress after which the request fails with kURLErrorTimedOut.
    double timeout() const { return timeout_; }
    void setTimeout(double seconds) { timeout_ = seconds; }
    // The time-out in force: the process-wide override of net::Settings when one is set.
    double effectiveTimeout() const;

    std::size_t replyLimit() const { return replyLimit_; }
    void setReplyLimit(std::size_t bytes) { replyLimit_ = bytes; }

    // Kept for the callers' records: there is no local cache, so every policy loads afresh.
    CachePolicy cachePolicy() const { return cachePolicy_; }
    void setCachePolicy(CachePolicy p) { cachePolicy_ = p; }

private:
    std::string url_;
    std::string method_ = "GET";
    HeaderMap headers_;
    std::string body_;
    double timeout_ = kDefaultTimeout;
    std::size_t replyLimit_ = kDefaultReplyLimit;
    CachePolicy cachePolicy_ = CachePolicy::UseProtocolCachePolicy;
};

} // namespace net
