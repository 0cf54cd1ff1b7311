/*
 * Splits url-encoded text into pairs and decodes names and values. parsePairs() cuts at "&" and
 * "=" before calling decode(), so escaped separators stay inside their text: "a%3Db=c%26d" gives
 * {"a=b", "c&d"}.
 */
#include "hostsim/FormCodec.h"

namespace hostsim::formcodec {

namespace {
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

std::string decode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
            // "%4A" gives 4 * 16 + 10 = 74, the letter "J".
            out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 2;
        } else {
            out += c;  // a stray "%" stays as it was sent
        }
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> parsePairs(std::string_view s) {
    std::vector<std::pair<std::string, std::string>> out;
    while (!s.empty()) {
        size_t amp = s.find('&');
        std::string_view item = s.substr(0, amp);
        s = amp == std::string_view::npos ? std::string_view() : s.substr(amp + 1);
        // Empty items, as in "a=1&&b=2" or after a final "&", give no pair.
        if (item.empty()) continue;
        // Only the first "=" separates: "a=b=c" gives {"a", "b=c"}.
        size_t eq = item.find('=');
        if (eq == std::string_view::npos)
            out.emplace_back(decode(item), std::string());
        else
            out.emplace_back(decode(item.substr(0, eq)), decode(item.substr(eq + 1)));
    }
    return out;
}

} // namespace hostsim::formcodec
