#include "hostsim/ReplyInflater.h"

#include <strings.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace hostsim {

namespace {
using Json = nlohmann::ordered_json; // keys stay in the order the route wrote them

thread_local InflatingScope* current = nullptr;

// A text a person reads (a name, a sentence), not a code the client looks up or sends back.
bool isShownText(const std::string& s) {
    for (unsigned char c : s)
        if (c == ' ' || c >= 0x80) return true;
    return false;
}

std::string repeated(std::string_view s, std::size_t times) {
    std::string out;
    out.reserve(s.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += s;
    return out;
}

// The last run of digits plus `by`, in as many digits (wrapping round): "A60000007" -> "A60000008".
std::string bumpDigits(std::string s, std::size_t by) {
    std::size_t end = s.size();
    while (end > 0 && !std::isdigit(static_cast<unsigned char>(s[end - 1]))) --end;
    if (end == 0) return s;
    std::size_t begin = end;
    while (begin > 0 && std::isdigit(static_cast<unsigned char>(s[begin - 1]))) --begin;
    std::size_t carry = by;
    for (std::size_t i = end; i > begin && carry > 0; --i) {
        const std::size_t d = static_cast<std::size_t>(s[i - 1] - '0') + carry;
        s[i - 1] = static_cast<char>('0' + d % 10);
        carry = d / 10;
    }
    return s;
}

std::string extraName(const char* stem, std::size_t i) {
    char digits[24];
    std::snprintf(digits, sizeof digits, "%05zu", i);
    return stem + std::string(digits);
}

class JsonInflater {
public:
    JsonInflater(const Inflation& how, const std::unordered_set<std::string>& keep) : how_(how), keep_(keep) {}

    void walk(Json& v, std::size_t depth) {
        if (v.is_object()) {
            for (auto& [key, value] : v.items()) walk(value, depth);
            if (how_.mode == InflateMode::Keys) {
                // Appended as they are (no key is looked up first): names of one width, so that
                // each key adds the same bytes.
                auto& keys = static_cast<std::vector<std::pair<const std::string, Json>>&>(v.get_ref<Json::object_t&>());
                for (std::size_t i = 0; i < how_.factor; ++i) keys.emplace_back(extraName("inflated", i), "x");
            }
        } else if (v.is_array()) {
            for (auto& item : v) walk(item, depth + 1);
            const bool lists = how_.mode == InflateMode::Copies || how_.mode == InflateMode::Numbers;
            if (lists && depth == how_.listDepth && !v.empty()) {
                Json out = Json::array();
                for (std::size_t c = 0; c < how_.factor; ++c)
                    for (const auto& item : v) {
                        Json copy = item;
                        if (how_.mode == InflateMode::Numbers && c > 0) changeNumbers(copy, c);
                        out.push_back(std::move(copy));
                    }
                v = std::move(out);
            }
        } else if (v.is_string() && how_.mode == InflateMode::Texts) {
            const auto& s = v.get_ref<const std::string&>();
            if (!keep_.count(s) && isShownText(s)) v = repeated(s, how_.factor);
        }
    }

private:
    void changeNumbers(Json& v, std::size_t by) {
        if (v.is_object() || v.is_array()) {
            for (auto& item : v) changeNumbers(item, by);
        } else if (v.is_number_unsigned()) {
            v = v.get<std::uint64_t>() + by;
        } else if (v.is_number_integer()) {
            v = v.get<std::int64_t>() + static_cast<std::int64_t>(by);
        } else if (v.is_number_float()) {
            v = v.get<double>() + static_cast<double>(by);
        } else if (v.is_string()) {
            const auto& s = v.get_ref<const std::string&>();
            if (!keep_.count(s)) v = bumpDigits(s, by);
        }
    }

    const Inflation& how_;
    const std::unordered_set<std::string>& keep_;
};

bool startsTag(std::string_view page, std::size_t at, std::string_view name) {
    return page.size() >= at + name.size() + 1 && page[at] == '<' &&
           strncasecmp(page.data() + at + 1, name.data(), name.size()) == 0;
}

// Texts between tags (outside scripts and styles) through `text`, tags through `tag`.
template <class Text, class Tag>
std::string eachPiece(std::string_view page, Text text, Tag tag) {
    std::string out;
    std::size_t i = 0;
    while (i < page.size()) {
        if (page[i] != '<') {
            const std::size_t next = std::min(page.find('<', i), page.size());
            out += text(page.substr(i, next - i));
            i = next;
            continue;
        }
        std::size_t close = page.find('>', i);
        close = close == std::string_view::npos ? page.size() : close + 1;
        out += tag(page.substr(i, close - i));
        // A script's or a style's content is code, not text: copied as it is.
        for (const char* raw : {"script", "style"})
            if (startsTag(page, i, raw)) {
                std::size_t end = close;
                while (end < page.size() && !startsTag(page, end, std::string("/") + raw)) ++end;
                out += page.substr(close, end - close);
                close = end;
            }
        i = close;
    }
    return out;
}

bool blank(std::string_view s) {
    return s.find_first_not_of(" \t\r\n") == std::string_view::npos;
}
} // namespace

std::optional<InflateMode> inflateModeNamed(std::string_view name) {
    if (name == "copies") return InflateMode::Copies;
    if (name == "numbers") return InflateMode::Numbers;
    if (name == "texts") return InflateMode::Texts;
    if (name == "keys") return InflateMode::Keys;
    return std::nullopt;
}

namespace {
std::size_t sizeOf(const std::string& s) { return s.size(); }
std::size_t sizeOf(const std::optional<std::string>& s) { return s ? s->size() : 0; }

std::size_t factorFor(std::size_t target, std::size_t once, std::size_t twice) {
    if (twice <= once || target <= once) return 1;
    return std::min<std::size_t>(Inflation::kMostFactor, 1 + (target - once) / (twice - once));
}

std::optional<std::string> inflateJsonBy(std::string_view body, const Inflation& how,
                                         const std::unordered_set<std::string>& keep) {
    Json j = Json::parse(body, nullptr, false);
    if (j.is_discarded() || !(j.is_object() || j.is_array())) return std::nullopt;
    JsonInflater(how, keep).walk(j, 0);
    return j.dump();
}

std::string inflateHtmlBy(std::string_view page, const Inflation& how) {
    auto same = [](std::string_view s) { return std::string(s); };
    switch (how.mode) {
    case InflateMode::Texts:
        return eachPiece(page, [&](std::string_view t) { return blank(t) ? std::string(t) : repeated(t, how.factor); }, same);
    case InflateMode::Keys: {
        std::string extra;
        for (std::size_t i = 0; i < how.factor; ++i) extra += " " + extraName("data-inflated", i) + "=\"x\"";
        return eachPiece(page, same, [&](std::string_view t) {
            if (t.size() < 3 || t[1] == '/' || t[1] == '!' || t[1] == '?') return std::string(t);
            const std::size_t end = t.size() - (t.ends_with("/>") ? 2 : 1);
            return std::string(t.substr(0, end)) + extra + std::string(t.substr(end));
        });
    }
    case InflateMode::Copies:
    case InflateMode::Numbers: {
        // The body's content, else the whole page, once and then factor - 1 copies after it.
        std::size_t begin = 0, end = page.size();
        for (std::size_t i = 0; i + 5 < page.size(); ++i)
            if (startsTag(page, i, "body")) {
                begin = std::min(page.find('>', i), page.size() - 1) + 1;
                break;
            }
        for (std::size_t i = page.size(); i-- > begin;)
            if (startsTag(page, i, "/body")) {
                end = i;
                break;
            }
        const std::string_view inner = page.substr(begin, end - begin);
        std::string out(page.substr(0, end));
        for (std::size_t c = 1; c < how.factor; ++c)
            out += how.mode == InflateMode::Copies
                       ? std::string(inner)
                       : eachPiece(inner, [&](std::string_view t) { return bumpDigits(std::string(t), c); }, same);
        out += page.substr(end);
        return out;
    }
    }
    return std::string(page);
}

// The inflation with its factor chosen for the target size: a reply grows by about the same
// bytes with each step of the factor, so sizes at factors 1 and 2 tell the step.
template <class Inflate>
Inflation sized(const Inflation& how, Inflate inflate) {
    Inflation out = how;
    if (how.targetBytes == 0) return out;
    out.factor = 1;
    const std::size_t once = sizeOf(inflate(out));
    out.factor = 2;
    const std::size_t twice = sizeOf(inflate(out));
    out.factor = factorFor(how.targetBytes, once, twice);
    return out;
}
} // namespace

std::optional<std::string> inflateJson(std::string_view body, const Inflation& how,
                                       const std::unordered_set<std::string>& keep) {
    auto inflate = [&](const Inflation& h) { return inflateJsonBy(body, h, keep); };
    return inflate(sized(how, inflate));
}

std::string inflateHtml(std::string_view page, const Inflation& how) {
    auto inflate = [&](const Inflation& h) { return inflateHtmlBy(page, h); };
    return inflate(sized(how, inflate));
}

InflatingScope::InflatingScope(const Inflation* how) : how_(how), outer_(current) { current = this; }

InflatingScope::~InflatingScope() { current = outer_; }

std::string InflatingScope::sealing(std::string plain) {
    if (!current || !current->how_) return plain;
    auto inflated = inflateJson(plain, *current->how_, current->sealed_);
    if (!inflated) return plain;
    // Triple DES pads to whole blocks of 8, Base64 writes 4 characters for each 3 bytes.
    auto sealedSize = [](std::size_t n) { return 4 * (((n / 8 + 1) * 8 + 2) / 3); };
    if (inflated->size() > plain.size()) current->sealedGrowth_ += sealedSize(inflated->size()) - sealedSize(plain.size());
    return std::move(*inflated);
}

void InflatingScope::sealed(const std::string& cipherText) {
    if (current && current->how_) current->sealed_.insert(cipherText);
}

std::string InflatingScope::inflate(std::string body, std::string_view contentType) const {
    if (!how_) return body;
    if (auto inflated = inflateJson(body, *how_, sealed_)) return std::move(*inflated);
    if (contentType.find("html") != std::string_view::npos) return inflateHtml(body, *how_);
    return body;
}

} // namespace hostsim
