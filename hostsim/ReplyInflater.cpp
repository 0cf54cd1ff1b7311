#include "hostsim/ReplyInflater.h"

#include <strings.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <cmath>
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

// A value the client compares with the few it knows (a kind, a state): the distinct way keeps it.
bool namesAKind(std::string_view name) {
    std::string lower(name);
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (const char* word : {"status", "state", "type", "kind", "flag", "level", "version", "result"})
        if (lower.find(word) != std::string::npos) return true;
    return false;
}

// Copy c in five digits: one width for every factor up to kMostFactor, so each copy adds the
// same bytes, and no copy's mark is a prefix of another's.
std::string copyMark(std::size_t c) {
    char digits[24];
    std::snprintf(digits, sizeof digits, "%05zu", c);
    return digits;
}

bool digitsAt(std::string_view s, std::size_t at, std::size_t n) {
    if (at + n > s.size()) return false;
    for (std::size_t i = at; i < at + n; ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

int numberAt(std::string_view s, std::size_t at, std::size_t n) {
    int v = 0;
    for (std::size_t i = at; i < at + n; ++i) v = v * 10 + (s[i] - '0');
    return v;
}

// Days from 1970-01-01 to a civil date and back (proleptic Gregorian).
long daysFromCivil(long y, long m, long d) {
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(long z, long& y, long& m, long& d) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = yoe + era * 400 + (m <= 2);
}

bool validDate(long y, long m, long d) {
    if (y < 1900 || y > 2199 || m < 1 || m > 12 || d < 1 || d > 31) return false;
    long y2, m2, d2;
    civilFromDays(daysFromCivil(y, m, d), y2, m2, d2);
    return d2 == d;
}

// The date written at `at` (YYYY-MM-DD, YYYY/MM/DD or YYYYMMDD, `sep` 0 for none) c days on.
bool shiftDate(std::string& s, std::size_t at, char sep, std::size_t c) {
    const std::size_t step = sep ? 1 : 0;
    const long y = numberAt(s, at, 4), m = numberAt(s, at + 4 + step, 2), d = numberAt(s, at + 6 + 2 * step, 2);
    if (!validDate(y, m, d)) return false;
    long y2, m2, d2;
    civilFromDays(daysFromCivil(y, m, d) + static_cast<long>(c), y2, m2, d2);
    char out[16];
    if (sep)
        std::snprintf(out, sizeof out, "%04ld%c%02ld%c%02ld", y2 % 10000, sep, m2, sep, d2);
    else
        std::snprintf(out, sizeof out, "%04ld%02ld%02ld", y2 % 10000, m2, d2);
    s.replace(at, 8 + 2 * step, out);
    return true;
}

bool isWholeNumber(std::string_view s) {
    std::size_t i = s.size() > 1 && s[0] == '-' ? 1 : 0, dots = 0, digits = 0;
    for (; i < s.size(); ++i) {
        if (s[i] == '.') ++dots;
        else if (std::isdigit(static_cast<unsigned char>(s[i]))) ++digits;
        else return false;
    }
    return digits > 0 && dots <= 1 && s.back() != '.' && s[s[0] == '-' ? 1 : 0] != '.';
}

// Copy c's own form of a text (c from 1), the same wherever the text appears in the copy.
std::string distinctText(std::string s, std::size_t c) {
    if (s.size() <= 1 || s.find("://") != std::string::npos) return s; // a flag, an address
    // A date moves on by days, the rest of the text (a time) as it is.
    for (std::size_t i = 0; i + 8 <= s.size(); ++i) {
        if (i > 0 && std::isdigit(static_cast<unsigned char>(s[i - 1]))) continue;
        const char sep = s[i + 4];
        if ((sep == '-' || sep == '/') && digitsAt(s, i, 4) && s.size() >= i + 10 && s[i + 7] == sep &&
            digitsAt(s, i + 5, 2) && digitsAt(s, i + 8, 2) && shiftDate(s, i, sep, c))
            return s;
        if (digitsAt(s, i, 8) && !digitsAt(s, i + 8, 1) && shiftDate(s, i, 0, c)) return s;
    }
    // A time of day alone stays: moved on, it would wrap to an earlier hour, and a copy sorted
    // before the records made would take their place on the screen.
    for (std::size_t i = 0; i + 5 <= s.size(); ++i)
        if (digitsAt(s, i, 2) && s[i + 2] == ':' && digitsAt(s, i + 3, 2) && (i == 0 || !std::isdigit(static_cast<unsigned char>(s[i - 1]))))
            return s;
    // A number written as text changes as a number does; any other run of digits alike, the last.
    const std::string mark = "1" + copyMark(c);
    if (isWholeNumber(s)) {
        s.insert(s[0] == '-' ? 1 : 0, mark);
        return s;
    }
    std::size_t end = s.size();
    while (end > 0 && !std::isdigit(static_cast<unsigned char>(s[end - 1]))) --end;
    if (end > 0) {
        std::size_t begin = end;
        while (begin > 0 && std::isdigit(static_cast<unsigned char>(s[begin - 1]))) --begin;
        s.insert(begin, mark);
        return s;
    }
    // No digit: a code gets letters in its case, a name or a sentence digits.
    bool ascii = true, lower = false;
    for (unsigned char ch : s) {
        if (ch >= 0x80) ascii = false;
        if (std::isalpha(ch)) lower = std::islower(ch) != 0;
    }
    if (!ascii) return s + copyMark(c);
    std::string letters(4, 'A');
    for (std::size_t i = 4, n = c; i-- > 0; n /= 26) letters[i] = static_cast<char>((lower ? 'a' : 'A') + n % 26);
    return s + letters;
}

// Copy c's own number (c from 1): "1", c in five digits, then the number's own digits, so that
// no two copies of any two numbers meet and each copy adds the same digits. A number too large
// for that moves on by c.
Json distinctNumber(const Json& v, std::size_t c) {
    constexpr double kLargest = 1e13;
    const double stride = 100000.0 + static_cast<double>(c);
    if (v.is_number_float()) {
        const double a = std::fabs(v.get<double>());
        if (!(a < kLargest)) return v.get<double>() + static_cast<double>(c);
        double m = 10;
        while (m <= a) m *= 10;
        return std::copysign(stride * m + a, v.get<double>());
    }
    const bool negative = v.is_number_integer() && !v.is_number_unsigned() && v.get<std::int64_t>() < 0;
    const std::uint64_t a = negative ? std::uint64_t{0} - static_cast<std::uint64_t>(v.get<std::int64_t>()) : v.get<std::uint64_t>();
    if (a >= static_cast<std::uint64_t>(kLargest)) return negative ? Json(v.get<std::int64_t>() + static_cast<std::int64_t>(c)) : Json(a + c);
    std::uint64_t m = 10;
    while (m <= a) m *= 10;
    const std::uint64_t out = (100000 + c) * m + a;
    return negative ? Json(-static_cast<std::int64_t>(out)) : Json(out);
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
    JsonInflater(const Inflation& how, const std::unordered_set<std::string>& keep, const SealedFields* fields = nullptr)
        : how_(how), keep_(keep), fields_(fields) {}

    // The keys of the reply's own tables (maps keyed by data outside any list), which copies
    // name as they are so that they still meet them.
    void gatherTables(const Json& v) {
        if (!v.is_object()) return;
        if (isDataKeyed(v))
            for (const auto& [key, value] : v.items()) tables_.insert(key);
        for (const auto& [key, value] : v.items()) gatherTables(value);
    }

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
                               how_.mode == InflateMode::Extremes || how_.mode == InflateMode::Distinct;
            if (lists && depth == how_.listDepth && !v.empty()) {
                Json out = Json::array();
                for (std::size_t c = 0; c < how_.factor; ++c)
                    for (const auto& item : v) {
                        Json copy = how_.mode == InflateMode::Distinct && c > 0 ? distinct(item, c, {}) : item;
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
    // Copy c of `v`, its every value its own; `name` the field that holds it.
    Json distinct(const Json& v, std::size_t c, std::string_view name) {
        if (v.is_object()) {
            const bool keyedByData = isDataKeyed(v);
            Json out = Json::object();
            Members& members = membersOf(out);
            members.reserve(v.size());
            for (const auto& [key, value] : v.items())
                members.emplace_back(keyedByData && !tables_.count(key) ? distinctText(key, c) : key,
                                     distinct(value, c, keyedByData ? name : std::string_view(key)));
            return out;
        }
        if (v.is_array()) {
            Json out = Json::array();
            for (const auto& item : v) out.push_back(distinct(item, c, name));
            return out;
        }
        if (v.is_number()) return readAsSmall(name) ? v : distinctNumber(v, c);
        if (!v.is_string() || namesAKind(name)) return v;
        const std::string& s = v.get_ref<const std::string&>();
        if (keep_.count(s)) {
            const auto field = fields_ ? fields_->find(s) : SealedFields::const_iterator{};
            if (!fields_ || field == fields_->end() || tables_.count(field->second.plain)) return v;
            return field->second.seal(distinctText(field->second.plain, c));
        }
        return tables_.count(s) ? v : Json(distinctText(s, c));
    }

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
    const SealedFields* fields_;
    std::unordered_set<std::string> tables_;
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
    if (name == "distinct") return InflateMode::Distinct;
    return std::nullopt;
}

namespace {
std::atomic<std::uint64_t> nestingScans{0};
}

std::uint64_t listNestingScans() { return nestingScans.load(std::memory_order_relaxed); }

std::size_t listNesting(std::string_view json) {
    nestingScans.fetch_add(1, std::memory_order_relaxed);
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
                                         const std::unordered_set<std::string>& keep, const SealedFields* fields) {
    Json j = Json::parse(body, nullptr, false);
    if (j.is_discarded() || !(j.is_object() || j.is_array())) return std::nullopt;
    if (how.mode == InflateMode::Maps) {
        MapGrower(how, keep).grow(j);
    } else {
        JsonInflater inflater(how, keep, fields);
        if (how.mode == InflateMode::Distinct) inflater.gatherTables(j);
        inflater.walk(j, 0);
    }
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
    case InflateMode::Extremes:
    case InflateMode::Distinct: {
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
        auto changed = [&](std::string_view t, std::size_t c) {
            if (how.mode != InflateMode::Distinct) return bumpDigits(std::string(t), c);
            return blank(t) ? std::string(t) : distinctText(std::string(t), c);
        };
        for (std::size_t c = 1; c < how.factor; ++c)
            out += how.mode == InflateMode::Copies
                       ? std::string(inner)
                       : eachPiece(inner, [&](std::string_view t) { return changed(t, c); }, same);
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
                                       const std::unordered_set<std::string>& keep, const SealedFields* fields) {
    auto inflate = [&](const Inflation& h) { return inflateJsonBy(body, h, keep, fields); };
    return inflate(sized(how, inflate));
}

std::string inflateHtml(std::string_view page, const Inflation& how) {
    auto inflate = [&](const Inflation& h) { return inflateHtmlBy(page, h); };
    return inflate(sized(how, inflate));
}

InflatingScope::InflatingScope(const Inflation* how, bool measuresNesting)
    : how_(how), measuresNesting_(measuresNesting), outer_(current) {
    current = this;
}

InflatingScope::~InflatingScope() { current = outer_; }

std::string InflatingScope::sealing(std::string plain) {
    if (!current) return plain;
    if (current->measuresNesting_) current->sealedNesting_ = std::max(current->sealedNesting_, listNesting(plain));
    if (!current->how_) return plain;
    auto inflated = inflateJson(plain, *current->how_, current->sealed_, &current->fields_);
    if (!inflated) return plain;
    // Triple DES pads to whole blocks of 8, Base64 writes 4 characters for each 3 bytes.
    auto sealedSize = [](std::size_t n) { return 4 * (((n / 8 + 1) * 8 + 2) / 3); };
    if (inflated->size() > plain.size()) current->sealedGrowth_ += sealedSize(inflated->size()) - sealedSize(plain.size());
    return std::move(*inflated);
}

void InflatingScope::sealed(const std::string& cipherText) {
    if (current && current->how_) current->sealed_.insert(cipherText);
}

bool InflatingScope::inflatesDistinct() { return current && current->how_ && current->how_->mode == InflateMode::Distinct; }

void InflatingScope::sealedField(const std::string& cipherText, SealedField field) {
    if (!current || !current->how_) return;
    current->sealed_.insert(cipherText);
    current->fields_.emplace(cipherText, std::move(field));
}

std::string InflatingScope::inflate(std::string body, std::string_view contentType) const {
    if (!how_) return body;
    if (auto inflated = inflateJson(body, *how_, sealed_, &fields_)) return std::move(*inflated);
    if (contentType.find("html") != std::string_view::npos) return inflateHtml(body, *how_);
    return body;
}

} // namespace hostsim
