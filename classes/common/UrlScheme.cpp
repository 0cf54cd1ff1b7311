#include "classes/common/UrlScheme.h"

#include "classes/common/Url.h"

std::string UrlScheme::urlWith(const std::string& url, const Params& queryParams) {
    std::string out = url;
    bool first = true;
    for (const auto& [name, value] : queryParams) {
        if (first) {
            out += url.find('?') == std::string::npos ? '?' : '&';
            first = false;
        } else {
            out += '&';
        }
        out += name + "=" + Url::percentEscape(value, "-._~");
    }
    return out;
}

std::optional<UrlScheme::Params> UrlScheme::queryParams(const std::string& url) {
    const auto q = url.find('?');
    if (q == std::string::npos) return std::nullopt;
    std::string query = url.substr(q + 1);
    if (const auto hash = query.find('#'); hash != std::string::npos) query.resize(hash);
    if (query.empty()) return std::nullopt;
    Params params;
    std::size_t start = 0;
    while (start <= query.size()) {
        auto end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        const std::string part = query.substr(start, end - start);
        if (!part.empty()) {
            const auto eq = part.find('=');
            const std::string name = part.substr(0, eq);
            const std::string raw = eq == std::string::npos ? std::string() : part.substr(eq + 1);
            params[name] = Url::urlDecodeString(raw).value_or(raw);
        }
        start = end + 1;
    }
    return params;
}
