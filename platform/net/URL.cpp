#include "platform/net/URL.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include <curl/curl.h>

namespace net {

namespace {
// The connection reads its address with these flags too (it adds only a guessed scheme, which
// an address here must write out).
constexpr unsigned int kFlags = CURLU_NON_SUPPORT_SCHEME;

struct HandleFree {
    void operator()(CURLU* h) const { curl_url_cleanup(h); }
};
using Handle = std::unique_ptr<CURLU, HandleFree>;

bool holdsNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

Handle handleFor(std::string_view address) {
    if (holdsNul(address)) return nullptr;
    Handle h(curl_url());
    if (!h || curl_url_set(h.get(), CURLUPART_URL, std::string(address).c_str(), kFlags) != CURLUE_OK) return nullptr;
    return h;
}

std::optional<std::string> part(CURLU* h, CURLUPart which) {
    char* out = nullptr;
    if (curl_url_get(h, which, &out, 0) != CURLUE_OK || !out) return std::nullopt;
    std::string text(out);
    curl_free(out);
    return text;
}

std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}
} // namespace

struct URLReader {
    static std::optional<URL> read(CURLU* h) {
        URL u;
        const auto scheme = part(h, CURLUPART_SCHEME), host = part(h, CURLUPART_HOST), whole = part(h, CURLUPART_URL);
        if (!scheme || !host || host->empty() || !whole) return std::nullopt;
        // libcurl decodes a percent-encoded host; one that decodes to a control character or a
        // space names no host a check could compare, and written back it would not read again.
        for (unsigned char c : *host)
            if (c <= 0x20 || c == 0x7f) return std::nullopt;
        u.scheme_ = lower(*scheme);
        u.host_ = lower(*host);
        u.string_ = *whole;
        const auto user = part(h, CURLUPART_USER), password = part(h, CURLUPART_PASSWORD),
                   options = part(h, CURLUPART_OPTIONS);
        u.namesUser_ = user || password || options;
        if (user) u.userInfo_ = *user;
        if (password) u.userInfo_ += ":" + *password;
        if (const auto port = part(h, CURLUPART_PORT)) {
            int value = 0;
            const auto [end, ec] = std::from_chars(port->data(), port->data() + port->size(), value);
            if (ec != std::errc() || end != port->data() + port->size()) return std::nullopt;
            u.port_ = value;
        }
        u.path_ = part(h, CURLUPART_PATH).value_or("/");
        u.query_ = part(h, CURLUPART_QUERY).value_or("");
        u.fragment_ = part(h, CURLUPART_FRAGMENT).value_or("");
        return u;
    }
};

// libcurl normalises some hosts only when it reads them written out (a number that came
// percent-encoded becomes a dotted address): an address whose written-out form reads on
// another host or user names no one host a check could rely on. Parsed and resolved addresses
// both pass here.
std::optional<URL> URL::readingAgainTheSame(std::optional<URL> u) {
    if (!u) return std::nullopt;
    const auto written = parseOnce(u->string_);
    if (!written || written->host_ != u->host_ || written->userInfo_ != u->userInfo_) return std::nullopt;
    return u;
}

std::optional<URL> URL::parseOnce(std::string_view address) {
    const Handle h = handleFor(address);
    return h ? URLReader::read(h.get()) : std::nullopt;
}

std::optional<URL> URL::parse(std::string_view address) { return readingAgainTheSame(parseOnce(address)); }

std::string URL::withoutUserAndQuery() const {
    return scheme_ + "://" + host_ + (port_ ? ":" + std::to_string(*port_) : std::string()) + path_;
}

bool URL::isOnHost(std::string_view host) const {
    return !namesUser_ && host_ == lower(std::string(host));
}

std::optional<URL> URL::resolve(std::string_view reference) const {
    const Handle h = handleFor(string_);
    if (!h || holdsNul(reference)) return std::nullopt;
    // libcurl reads a reference of only a fragment, or none at all, against the page's folder;
    // both name the page itself (its fragment replaced or dropped).
    const bool pageItself = reference.empty() || reference.front() == '#';
    const CURLUcode set =
        pageItself ? curl_url_set(h.get(), CURLUPART_FRAGMENT,
                                  reference.size() > 1 ? std::string(reference.substr(1)).c_str() : nullptr, kFlags)
                   : curl_url_set(h.get(), CURLUPART_URL, std::string(reference).c_str(), kFlags);
    if (set != CURLUE_OK) return std::nullopt;
    return readingAgainTheSame(URLReader::read(h.get()));
}

std::optional<std::string> URL::referenceQuery(std::string_view reference) {
    if (const auto whole = parse(reference)) return whole->query();
    // libcurl escapes a space of a relative reference itself, which it refuses in an address:
    // a link holding a space or a control character is no link either way.
    for (unsigned char c : reference)
        if (c <= 0x20 || c == 0x7f) return std::nullopt;
    static const auto base = parse("http://reference.invalid/");
    const auto resolved = base ? base->resolve(reference) : std::nullopt;
    if (!resolved) return std::nullopt;
    return resolved->query();
}

std::string URL::appendingQuery(std::string_view address, std::string_view query) {
    // libcurl ends the query at the first "#" and starts it at the first "?" before that. The
    // text is joined as it stands: libcurl's own rewrite would lower the case of escapes that a
    // signed query must keep.
    const auto hash = std::min(address.find('#'), address.size());
    const bool hasQuery = address.substr(0, hash).find('?') != std::string_view::npos;
    std::string out(address.substr(0, hash));
    out += hasQuery ? '&' : '?';
    out += query;
    out += address.substr(hash);
    return out;
}

} // namespace net
