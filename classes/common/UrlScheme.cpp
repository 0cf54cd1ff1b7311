/*
 * Writes and reads the name=value part of an address, leaving escaping to Url and the handling of
 * the address to net::URL. Params is a sorted map, so pairs are written in name order, not in the
 * order they were added.
 */
#include "classes/common/UrlScheme.h"

#include "classes/common/Url.h"
#include "platform/net/URL.h"

std::string UrlScheme::urlWith(const std::string& url, const Params& queryParams) {
    std::string query;
    for (const auto& [name, value] : queryParams) {
        if (!query.empty()) query += '&';
        query += name + "=" + Url::percentEscape(value, "-._~");
    }
    return queryParams.empty() ? url : net::URL::appendingQuery(url, query);
}

std::optional<UrlScheme::Params> UrlScheme::queryParams(const std::string& url) {
    const auto address = net::URL::parse(url);
    if (!address || address->query().empty()) return std::nullopt;
    const std::string& query = address->query();
    Params params;
    std::size_t start = 0;
    // With "<=" a trailing "&" leads to one more round, whose empty part is skipped before start
    // passes the end.
    while (start <= query.size()) {
        auto end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        const std::string part = query.substr(start, end - start);
        if (!part.empty()) {
            const auto eq = part.find('=');
            // Only the first "=" splits, so "a=b=c" gives "a" and "b=c". Without one, eq is npos
            // and the whole part becomes the name.
            const std::string name = part.substr(0, eq);
            const std::string raw = eq == std::string::npos ? std::string() : part.substr(eq + 1);
            params[name] = Url::urlDecodeString(raw).value_or(raw);
        }
        start = end + 1;
    }
    return params;
}
