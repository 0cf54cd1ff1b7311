/*
 * Builds URL-loading errors and reads their description text back out of the JSON details.
 */
#include "platform/net/NetError.h"

namespace net {

std::string NetError::description() const {
    if (userInfo.is_object()) {
        auto it = userInfo.find("description");
        // A missing or non-text description falls through to the empty result instead of throwing.
        if (it != userInfo.end() && it->is_string()) return it->get<std::string>();
    }
    return {};
}

NetError NetError::url(long code, std::string description, const std::string& failingUrl) {
    NetError e;
    e.code = code;
    e.userInfo = {{"description", std::move(description)}, {"url", failingUrl}};
    return e;
}

} // namespace net
