// links: lanyu_net
// Any bytes as an address, and as a reference against one ("base\nreference"). The parts must
// hold what checks rely on: a lower-case host, no host check passed with user info, and an
// address written back or joined with a query must read again on the same host.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/net/URL.h"

namespace {
bool hasUpper(std::string_view text) {
    for (char c : text)
        if (c >= 'A' && c <= 'Z') return true;
    return false;
}

// `u` written back (or joined with a query) reads again as an address on the same host.
void checkAddress(const net::URL& u) {
    if (u.host().empty() || hasUpper(u.host()) || hasUpper(u.scheme())) __builtin_trap();
    if (u.isOnHost(u.host()) && !u.userInfo().empty()) __builtin_trap();
    const auto again = net::URL::parse(u.string());
    if (!again || again->host() != u.host() || again->userInfo() != u.userInfo()) __builtin_trap();
    const auto joined = net::URL::parse(net::URL::appendingQuery(u.string(), "k=v"));
    if (!joined || joined->host() != u.host() || !joined->query().ends_with("k=v")) __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto u = net::URL::parse(text)) checkAddress(*u);
    (void)net::URL::appendingQuery(text, "k=v");
    if (const auto cut = text.find('\n'); cut != std::string_view::npos)
        if (const auto base = net::URL::parse(text.substr(0, cut)))
            if (const auto target = base->resolve(text.substr(cut + 1))) checkAddress(*target);
    return 0;
}
