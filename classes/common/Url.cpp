/*
 * Builds absolute service addresses by putting a root in front of a relative path, and converts
 * text to and from percent-escaped form. The builders all go through root(), which reads the
 * deployment configuration on each call, so a host set through setAllRootsHost shows in the next
 * address built. The escaping functions share appendPercentEscaped and differ in the characters
 * they keep, while decoding and escapeAddress use hexValue to tell a real escape from a stray
 * percent sign.
 */
#include "classes/common/Url.h"

#include <array>

#include "classes/common/DeploymentConfig.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Utf8.h"
#include "platform/foundation/Values.h"
#include "platform/net/URL.h"

namespace {
enum class Root { Tovane3g, EBusiness3g, MWeb, Tour3g, Pay };

// The fallback serves only when the configuration has no such field: without a "tour3g" entry,
// port("tour3g", 9001) gives "9001".
std::string port(const char* name, int fallback) {
    const auto ports = DeploymentConfig::value(DeploymentConfig::kPorts);
    const auto& p = foundation::values::field(ports, name);
    return std::to_string(p.is_null() ? fallback : foundation::values::intValue(p));
}

std::string root(Root r) {
    const std::string all = DeploymentConfig::text(DeploymentConfig::kAllRootsHost);
    if (!all.empty()) return "http://" + all + "/";
    const std::string mobile = DeploymentConfig::text(DeploymentConfig::kMobileHost);
    switch (r) {
    case Root::Tovane3g: return "http://" + mobile + ":" + port("tovane3g", 8081) + "/";
    case Root::EBusiness3g: return "http://" + mobile + ":" + port("eBusiness3g", 9191) + "/";
    case Root::MWeb: return "http://" + mobile + "/";
    case Root::Tour3g:
        return "http://" + DeploymentConfig::text(DeploymentConfig::kHotelHost) + ":" +
               port("tour3g", 9001) + "/";
    case Root::Pay: return "https://" + mobile + "/";
    }
    return {};
}

// Gives -1 for anything but a hex digit, so callers must test for >= 0 before they combine digits.
// 'b' gives 'b' - 'a' + 10 = 11.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

std::string Url::appendToTovane3GRootUrl(const std::string& path) {
    return root(Root::Tovane3g) + path;
}
std::string Url::appendToEBusiness3gRootUrl(const std::string& path) {
    return root(Root::EBusiness3g) + path;
}
std::string Url::appendToMWebRootUrl(const std::string& path) { return root(Root::MWeb) + path; }
std::string Url::appendToTour3gRootUrl(const std::string& path) {
    return root(Root::Tour3g) + path;
}
std::string Url::appendToPayRootUrl(const std::string& path) { return root(Root::Pay) + path; }
// The path must not carry a query of its own, because "?lang=" is added as the start of one.
std::string Url::appendToProvisonRootUrl(const std::string& path) {
    return root(Root::EBusiness3g) + path + "?lang=" + InternationalUtil::userLanguageforHttp();
}

void Url::setAllRootsHost(const std::string& hostPort) {
    DeploymentConfig::set(DeploymentConfig::kAllRootsHost, hostPort);
}

std::string Url::webSiteSecureHost() {
    const std::string all = DeploymentConfig::text(DeploymentConfig::kAllRootsHost);
    if (!all.empty()) {
        // The shared host may include a port, so it is parsed as an address and only the host part
        // is returned; a string that does not parse gives an empty host.
        const auto url = net::URL::parse("https://" + all + "/");
        return url ? url->host() : std::string();
    }
    return DeploymentConfig::text("webSiteSecureHost");
}

std::string Url::percentEscape(const std::string& text, const std::string& keep) {
    std::string out;
    appendPercentEscaped(out, text, keep);
    return out;
}

void Url::appendPercentEscaped(std::string& out, std::string_view text, std::string_view keep) {
    static constexpr char digits[] = "0123456789ABCDEF";
    // Built at compile time from ASCII ranges, so the result does not depend on the locale as
    // std::isalnum would.
    static constexpr auto alphanumeric = [] {
        std::array<bool, 256> table{};
        for (int c = 0; c < 256; ++c)
            table[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        return table;
    }();
    // Written through a pointer into room for the worst case, then cut to what was written:
    // every request escapes its whole form, byte by byte.
    const std::size_t start = out.size();
    // `text` must not point into `out`, since this resize may move the buffer it would be viewing.
    out.resize(start + text.size() * 3);
    char* p = out.data() + start;
    for (const char ch : text) {
        // char may be signed; without this cast a byte such as 0xE4 could index the table with a
        // negative number.
        const auto c = static_cast<unsigned char>(ch);
        // The c < 0x80 test escapes non-ASCII bytes even if `keep` contains them, so the bytes C3
        // A9 become "%C3%A9".
        if (alphanumeric[c] || (c < 0x80 && keep.find(ch) != std::string_view::npos)) {
            *p++ = ch;
        } else {
            *p++ = '%';
            *p++ = digits[c >> 4];
            *p++ = digits[c & 0x0F];
        }
    }
    // For "a b" nine characters were made available and five remain: "a%20b".
    out.resize(static_cast<std::size_t>(p - out.data()));
}

// Cuts the text at each percent sign, escapes the pieces between, and judges each sign by the two
// characters after it. "50% a%20b" becomes "50%25%20a%20b": the first sign is followed by a space,
// the second by 20.
std::string Url::escapeAddress(const std::string& text) {
    static constexpr std::string_view keep = "-._~:/?#[]@!$&'()*+,;=";
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 1)) {
        appendPercentEscaped(out, std::string_view(text).substr(from, at - from), keep);
        // An escape already written stays as it is; a "%" that begins none is escaped itself.
        const bool written = at + 2 < text.size() && hexValue(text[at + 1]) >= 0 && hexValue(text[at + 2]) >= 0;
        out += written ? "%" : "%25";
        // Only the sign itself is consumed. The two hex digits of an escape go out with the next
        // piece, unchanged because letters and digits are kept.
        from = at + 1;
    }
    appendPercentEscaped(out, std::string_view(text).substr(from), keep);
    return out;
}

std::string Url::urlEncodeValue(const std::string& text) { return percentEscape(text, "-._~'"); }

std::optional<std::string> Url::urlDecodeString(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text, so a "%4" at its very end is copied as it stands.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hi = hexValue(text[i + 1]);
            const int lo = hexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                // "%41" gives 4 * 16 + 1 = 65, the letter A. A "+" is not turned into a space.
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    // Checked on the whole result, because one character can be spread over several escapes:
    // "%C3%A9" is valid together, "%C3" alone is not.
    if (!isValidUtf8(out)) return std::nullopt;
    return out;
}
