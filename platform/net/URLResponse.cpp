/*
 * Derives typed values from the reply's header fields, parsing them afresh on each call.
 */
#include "platform/net/URLResponse.h"

#include <cctype>
#include <cstdlib>

namespace net {

std::string URLResponse::mimeType() const {
    std::string t = headers.value("Content-Type");
    // Without a ';' find() gives npos, so substr() keeps the whole value.
    t = t.substr(0, t.find(';'));
    std::string out;
    for (char c : t)
        if (!std::isspace(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

long long URLResponse::expectedContentLength() const {
    const std::string* v = headers.find("Content-Length");
    if (!v || v->empty()) return -1;
    char* end = nullptr;
    long long n = std::strtoll(v->c_str(), &end, 10);
    // Text after the digits voids the number: "12abc" stops at 'a' and gives -1.
    return (end && *end == '\0' && n >= 0) ? n : -1;
}

} // namespace net
