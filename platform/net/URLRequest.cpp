/*
 * Builds a request and works out its time-out, looking up the override on each call instead of
 * storing it.
 */
#include "platform/net/URLRequest.h"

#include "platform/net/Settings.h"

namespace net {

URLRequest::URLRequest(std::string url, CachePolicy policy, double timeout)
    : url_(std::move(url)), timeout_(timeout), cachePolicy_(policy) {}

double URLRequest::effectiveTimeout() const {
    if (auto o = Settings::timeoutOverride()) return *o;
    return timeout_;
}

} // namespace net
