#pragma once
// URL query operations of the URL extension "scheme".
#include <map>
#include <optional>
#include <string>

class UrlScheme {
public:
    using Params = std::map<std::string, std::string>;

    // Appends "?" (or "&" after an existing query) and name=value pairs joined by "&"; names
    // unchanged, values percent-escaped including "!*'();:@&=+$,/?%#[]".
    static std::string urlWith(const std::string& url, const Params& queryParams);
    // The query's pairs with percent-decoded values; a later pair overrides an earlier one. A
    // part without "=" gives an empty value; a value whose escapes are no UTF-8 is kept as
    // sent. Nothing when the URL has no query or is no address.
    static std::optional<Params> queryParams(const std::string& url);
};
