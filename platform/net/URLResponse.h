#pragma once
// The HTTP reply's head: the URL that answered, the status code and the header fields.
#include <string>

#include "platform/net/HeaderMap.h"

namespace net {

struct URLResponse {
    std::string url;
    int statusCode = 0;
    HeaderMap headers;

    // The MIME type of "Content-Type" without parameters, lower case; empty when absent.
    std::string mimeType() const;
    // "Content-Length" as a number, or -1 when unknown.
    long long expectedContentLength() const;
};

} // namespace net
