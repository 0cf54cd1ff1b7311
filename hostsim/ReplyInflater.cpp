#include "hostsim/ReplyInflater.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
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

// The last run of digits plus `by`: "A60000007" -> "A60000008", "99" -> "100". The run grows
// rather than wraps, so that every copy's id is its own however many copies there are (a
// three-digit ticket id wrapped would name a thousand records at most).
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
    if (carry > 0) s.insert(begin, std::to_string(carry));
    return s;
}

// One width for every factor up to kMostFactor, so that each copy adds the same bytes.
std::string extraName(std::string_view stem, std::size_t i) {
    char digits[24];
    std::snprintf(digits, sizeof digits, "%05zu", i);
    return std::string(stem) + digits;
}

// Copy c's extreme for the k-th number of an item (c from 1): distinct for each copy, each in
// range of the type the reader keeps it in.
Json extreme(std::size_t k, std::size_t c) {
    const auto i = static_cast<std::int64_t>(c);
    const auto u = static_cast<std::uint64_t>(c);
    constexpr std::int64_t k53 = std::int64_t{1} << 53;
    switch (k % 6) {
    case 0: return -k53 - i; // below -2^53, where a double no longer holds every integer
    case 1: return k53 + i;
    case 2: return std::numeric_limits<std::int64_t>::min() + (i - 1);
    case 3: return (std::uint64_t{1} << 63) + u; // past the signed integers
    case 4: return std::numeric_limits<std::uint64_t>::max() - (u - 1);
    default: return static_cast<double>(c) + 1.0 / 7; // all the digits a double holds
    }
}

// A number the client reads as a count, a position or a kind, which an extreme would make it
// refuse or loop on rather than read: left as it is.
bool readAsSmall(std::string_view name) {
    std::string lower(name);
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (const char* word : {"count", "index", "idx", "num", "total", "size", "len", "page", "status", "state",
                             "type", "kind", "code", "flag", "result", "level", "version"})
        if (lower.find(word) != std::string::npos) return true;
    return false;
}

// A key that is data (a code, an id, a name, a date), not the name of a field. Field names are
// identifiers: ASCII letters, digits and '_', not led by a digit (camelCase, snake_case,
// UPPER_CASE). Codes are identifiers too, told by their shape: upper-case letters and digits
// only, and at most 3 of them or holding a digit ("PEK", "CA", "LY1234"), so "RESULT" and
// "INFORM_TYPE" stay field names. Anything else (non-ASCII, spaces, a leading digit) is data.
bool isDataKey(std::string_view k) {
    if (k.empty()) return false;
    bool identifier = !std::isdigit(static_cast<unsigned char>(k[0]));
    bool code = true, digit = false;
    for (unsigned char ch : k) {
        if (ch >= 0x80 || !(std::isalnum(ch) || ch == '_')) identifier = false;
        if (!(std::isupper(ch) || std::isdigit(ch))) code = false;
        if (std::isdigit(ch)) digit = true;
    }
    return !identifier || (code && (k.size() <= 3 || digit));
}

// A map keyed by data: an object whose every key is data.
bool isDataKeyed(const Json& v) {
    if (!v.is_object() || v.empty()) return false;
    for (const auto& [key, value] : v.items())
        if (!isDataKey(key)) return false;
    return true;
}

using Members = std::vector<std::pair<const std::string, Json>>;
Members& membersOf(Json& object) { return static_cast<Members&>(object.get_ref<Json::object_t&>()); }

// Maps keyed by data grown with copies of their members under new keys. A copy renames every
// key of such a map it holds, and every text or space-separated word of a text equal to one,
// to that copy's name for it: copy c of city "PEK" is "PEK00003" wherever copy c mentions it.
class MapGrower {
public:
    MapGrower(const Inflation& how, const std::unordered_set<std::string>& keep) : how_(how), keep_(keep) {}

    void grow(Json& root) {
        gatherKeys(root);
        growIn(root);
    }

private:
    struct Hash : std::hash<std::string_view> {
        using is_transparent = void;
    };

    void gatherKeys(const Json& v) {
        if (isDataKeyed(v))
            for (const auto& [key, value] : v.items()) keys_.insert(key);
        if (v.is_object() || v.is_array())
            for (const auto& item : v) gatherKeys(item);
    }

    // The outermost maps keyed by data grow; those inside them are copied with them.
    void growIn(Json& v) {
        if (isDataKeyed(v)) {
            Members& members = membersOf(v);
            const std::size_t n = members.size();
            members.reserve(n * how_.factor); // the originals stay where they are while copied
            for (std::size_t c = 1; c < how_.factor; ++c)
                for (std::size_t i = 0; i < n; ++i)
                    members.emplace_back(renamed(members[i].first, c), renamedIn(members[i].second, c));
        } else if (v.is_object() || v.is_array()) {
            for (auto& item : v) growIn(item);
        }
    }

    std::string renamed(std::string_view word, std::size_t c) const {
        return keys_.count(word) ? extraName(word, c) : std::string(word);
    }

    Json renamedIn(const Json& v, std::size_t c) const {
        if (v.is_object()) {
            Json out = Json::object();
            Members& members = membersOf(out);
            members.reserve(v.size());
            for (const auto& [key, value] : v.items()) members.emplace_back(renamed(key, c), renamedIn(value, c));
            return out;
        }
        if (v.is_array()) {
            Json out = Json::array();
            for (const auto& item : v) out.push_back(renamedIn(item, c));
            return out;
        }
        if (!v.is_string() || keep_.count(v.get_ref<const std::string&>())) return v;
        const std::string_view s = v.get_ref<const std::string&>();
        std::string out;
        for (std::size_t start = 0;;) {
            const std::size_t space = s.find(' ', start);
            out += renamed(s.substr(start, space == std::string_view::npos ? space : space - start), c);
            if (space == std::string_view::npos) break;
            out += ' ';
            start = space + 1;
        }
        return out;
    }

    const Inflation& how_;
    const std::unordered_set<std::string>& keep_;
    std::unordered_set<std::string, Hash, std::equal_to<>> keys_;
};

class JsonInflater {
public:
    JsonInflater(const Inflation& how, const std::unordered_set<std::string>& keep) : how_(how), keep_(keep) {}

    void walk(Json& v, std::size_t depth) {
        if (v.is_object()) {
            for (auto& [key, value] : v.items()) walk(value, depth);
            if (how_.mode == InflateMode::Keys) {
                // Appended as they are (no key is looked up first): names of one width, so that
                // each key adds the same bytes.
                Members& keys = membersOf(v);
                for (std::size_t i = 0; i < how_.factor; ++i) keys.emplace_back(extraName("inflated", i), "x");
            }
        } else if (v.is_array()) {
            for (auto& item : v) walk(item, depth + 1);
            const bool lists = how_.mode == InflateMode::Copies || how_.mode == InflateMode::Numbers ||
                               how_.mode == InflateMode::Extremes;
            if (lists && depth == how_.listDepth && !v.empty()) {
                Json out = Json::array();
                for (std::size_t c = 0; c < how_.factor; ++c)
                    for (const auto& item : v) {
                        Json copy = item;
                        if (how_.mode == InflateMode::Numbers && c > 0) changeNumbers(copy, c);
                        if (how_.mode == InflateMode::Extremes && c > 0) toExtremes(copy, c);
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
    // Copy `c`'s numbers at their extremes; an object left with none gets one.
    void toExtremes(Json& item, std::size_t c) {
        std::size_t changed = 0;
        setExtremes(item, c, changed);
        if (changed == 0 && item.is_object()) item["inflatedNumber"] = extreme(0, c);
    }

    void setExtremes(Json& v, std::size_t c, std::size_t& changed, std::string_view name = {}) {
        if (v.is_object()) {
            for (auto& [key, value] : v.items()) setExtremes(value, c, changed, key);
        } else if (v.is_array()) {
            for (auto& item : v) setExtremes(item, c, changed);
        } else if (v.is_number() && !readAsSmall(name)) {
            v = extreme(changed++, c);
        }
    }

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

bool Inflation::covers(std::string_view route) const {
    if (route.empty()) return false;
    return std::any_of(endpoints.begin(), endpoints.end(), [&](const std::string& e) { return e == kEveryEndpoint || e == route; });
}

std::optional<InflateMode> inflateModeNamed(std::string_view name) {
    if (name == "copies") return InflateMode::Copies;
    if (name == "numbers") return InflateMode::Numbers;
    if (name == "texts") return InflateMode::Texts;
    if (name == "keys") return InflateMode::Keys;
    if (name == "maps") return InflateMode::Maps;
    if (name == "extremes") return InflateMode::Extremes;
    return std::nullopt;
}

std::size_t listNesting(std::string_view json) {
    const std::size_t first = json.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos || (json[first] != '[' && json[first] != '{')) return 0;
    std::vector<bool> open; // each bracket open: a list or not
    std::size_t lists = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char ch : json) {
        if (inString) {
            if (escaped) escaped = false;
            else if (ch == '\\') escaped = true;
            else if (ch == '"') inString = false;
        } else if (ch == '"') {
            inString = true;
        } else if (ch == '[' || ch == '{') {
            open.push_back(ch == '[');
            if (ch == '[') deepest = std::max(deepest, ++lists);
        } else if ((ch == ']' || ch == '}') && !open.empty()) {
            if (open.back()) --lists;
            open.pop_back();
        }
    }
    return deepest;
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
    if (how.mode == InflateMode::Maps)
        MapGrower(how, keep).grow(j);
    else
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
    case InflateMode::Maps:
        return std::string(page);
    case InflateMode::Copies:
    case InflateMode::Numbers:
    case InflateMode::Extremes: {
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
    if (!current) return plain;
    current->sealedNesting_ = std::max(current->sealedNesting_, listNesting(plain));
    if (!current->how_) return plain;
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
