#pragma once
// An address read the way libcurl reads it, because libcurl does the connecting: every check of
// a scheme, host or path asks this type, so a check cannot pass one host while the connection
// goes to another. An address libcurl refuses (or one holding a NUL byte, which the connection
// would cut short) is no address. Parts keep their percent escapes, except the host, which is
// decoded as libcurl decodes it; scheme and host are lower case.
#include <optional>
#include <string>
#include <string_view>

namespace net {

class URL {
public:
    static std::optional<URL> parse(std::string_view address);

    const std::string& scheme() const { return scheme_; }
    // "user" or "user:password" as written; empty when the address names none (or an empty one).
    const std::string& userInfo() const { return userInfo_; }
    const std::string& host() const { return host_; } // an IPv6 host keeps its brackets
    std::optional<int> port() const { return port_; } // only when the address gives one
    const std::string& path() const { return path_; } // "/" at least
    const std::string& query() const { return query_; }       // without "?"; empty when none
    const std::string& fragment() const { return fragment_; } // without "#"; empty when none
    // The whole address as libcurl writes it back.
    const std::string& string() const { return string_; }
    // "scheme://host[:port]/path": no user, query or fragment, so a log may show it.
    std::string withoutUserAndQuery() const;

    // On `host` (any case) and naming no user: an address that must be on a given host is
    // refused when it carries user info, whatever host it names.
    bool isOnHost(std::string_view host) const;

    // `reference`, absolute or relative to this address, as an address of its own.
    std::optional<URL> resolve(std::string_view reference) const;

    // The query of a link as written, absolute or relative to a page not known here ("a.html?x=1"
    // reads "x=1"): a relative one is resolved against a base that lends it no query, so the
    // query is the link's own. Nothing when libcurl cannot read the link.
    static std::optional<std::string> referenceQuery(std::string_view reference);

    // `address` with `query` joined to its query ("?", or "&" after one), before any fragment,
    // where libcurl will read it; the rest of the text stays as it is.
    static std::string appendingQuery(std::string_view address, std::string_view query);

private:
    URL() = default;
    // What libcurl reads from `address`, before the check that it reads so again.
    static std::optional<URL> parseOnce(std::string_view address);
    // `u` when its written-out form reads again on the same host and user; nothing otherwise.
    static std::optional<URL> readingAgainTheSame(std::optional<URL> u);
    friend struct URLReader;

    std::string scheme_, userInfo_, host_, path_, query_, fragment_, string_;
    std::optional<int> port_;
    bool namesUser_ = false;
};

} // namespace net
