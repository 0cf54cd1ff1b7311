#include "platform/foundation/Values.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace foundation::values {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::size_t skipSpaces(std::string_view t) {
    std::size_t i = 0;
    while (i < t.size() && isSpace(t[i])) ++i;
    return i;
}

// The leading integer of a text, saturating at the type's limits as the platform does.
long long leadingInteger(std::string_view t) {
    std::size_t i = skipSpaces(t);
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    unsigned long long acc = 0;
    const unsigned long long limit =
        negative ? static_cast<unsigned long long>(LLONG_MAX) + 1 : LLONG_MAX;
    bool overflow = false;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
        if (overflow) continue;
        unsigned d = static_cast<unsigned>(t[i] - '0');
        if (acc > (limit - d) / 10) overflow = true;
        else acc = acc * 10 + d;
    }
    if (overflow) return negative ? LLONG_MIN : LLONG_MAX;
    if (negative) return acc == limit ? LLONG_MIN : -static_cast<long long>(acc);
    return static_cast<long long>(acc);
}

template <class T>
T clampReal(double d) {
    if (std::isnan(d)) return 0;
    if (d >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    if (d <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    return static_cast<T>(d);
}

template <class T>
T clampInteger(long long v) {
    if (v > std::numeric_limits<T>::max()) return std::numeric_limits<T>::max();
    if (v < std::numeric_limits<T>::min()) return std::numeric_limits<T>::min();
    return static_cast<T>(v);
}

long long jsonInteger(const nlohmann::json& v) {
    switch (v.type()) {
    case nlohmann::json::value_t::number_integer: return v.get<long long>();
    case nlohmann::json::value_t::number_unsigned: {
        auto u = v.get<unsigned long long>();
        return u > static_cast<unsigned long long>(LLONG_MAX) ? LLONG_MAX : static_cast<long long>(u);
    }
    case nlohmann::json::value_t::number_float: return clampReal<long long>(v.get<double>());
    case nlohmann::json::value_t::boolean: return v.get<bool>() ? 1 : 0;
    case nlohmann::json::value_t::string: return leadingInteger(v.get_ref<const std::string&>());
    default: return 0;
    }
}

// The shortest text that reads back as the same number: 2.5 -> "2.5", 3.0 -> "3".
std::string shortestText(double d) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, res.ptr);
}

} // namespace

long long longLongValue(std::string_view text) { return leadingInteger(text); }
int intValue(std::string_view text) { return clampInteger<int>(leadingInteger(text)); }

double doubleValue(std::string_view t) {
    // The longest leading decimal number: spaces, sign, digits, point, digits, exponent.
    std::size_t start = skipSpaces(t), i = start;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return 0.0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
        if (j < t.size() && t[j] >= '0' && t[j] <= '9') {
            while (j < t.size() && t[j] >= '0' && t[j] <= '9') ++j;
            i = j;
        }
    }
    // from_chars takes no leading '+'.
    if (t[start] == '+') ++start;
    double out = 0.0;
    auto res = std::from_chars(t.data() + start, t.data() + i, out);
    if (res.ec == std::errc::result_out_of_range) {
        bool negative = t[start] == '-';
        // Overflow gives infinity, underflow zero, as strtod does.
        std::string_view rest = t.substr(start, i - start);
        auto e = rest.find_first_of("eE");
        bool tiny = e != std::string_view::npos && e + 1 < rest.size() && rest[e + 1] == '-';
        if (tiny) return negative ? -0.0 : 0.0;
        return negative ? -HUGE_VAL : HUGE_VAL;
    }
    return out;
}

bool boolValue(std::string_view t) {
    std::size_t i = skipSpaces(t);
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    // Leading zeros do not decide: "0001" is true, "000" is false.
    while (i < t.size() && t[i] == '0') ++i;
    if (i >= t.size()) return false;
    char c = t[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

int intValue(const nlohmann::json& v) { return clampInteger<int>(jsonInteger(v)); }
long long longLongValue(const nlohmann::json& v) { return jsonInteger(v); }

double doubleValue(const nlohmann::json& v) {
    if (v.is_number()) return v.get<double>();
    if (v.is_boolean()) return v.get<bool>() ? 1.0 : 0.0;
    if (v.is_string()) return doubleValue(std::string_view(v.get_ref<const std::string&>()));
    return 0.0;
}

bool boolValue(const nlohmann::json& v) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number_float()) return v.get<double>() != 0.0;
    if (v.is_number()) return jsonInteger(v) != 0;
    if (v.is_string()) return boolValue(std::string_view(v.get_ref<const std::string&>()));
    return false;
}

std::string stringValue(const nlohmann::json& v) {
    switch (v.type()) {
    case nlohmann::json::value_t::null:
    case nlohmann::json::value_t::discarded: return {};
    case nlohmann::json::value_t::string: return v.get<std::string>();
    case nlohmann::json::value_t::boolean: return v.get<bool>() ? "1" : "0";
    case nlohmann::json::value_t::number_integer: return std::to_string(v.get<long long>());
    case nlohmann::json::value_t::number_unsigned: return std::to_string(v.get<unsigned long long>());
    case nlohmann::json::value_t::number_float: return shortestText(v.get<double>());
    // A text built on the device from bytes that are not UTF-8 would make a strict dump throw.
    default: return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
}

const nlohmann::json& field(const nlohmann::json& dict, const std::string& key) {
    static const nlohmann::json null;
    if (!dict.is_object()) return null;
    auto it = dict.find(key);
    return it == dict.end() ? null : *it;
}

std::optional<std::string> textField(const nlohmann::json& dict, const std::string& key) {
    const auto& v = field(dict, key);
    if (!v.is_string()) return std::nullopt;
    return v.get<std::string>();
}

bool jsonWithinDepth(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return false;
        } else if (c == ']' || c == '}') --depth;
    }
    return true;
}

namespace {

// A number that is a whole number some 64-bit integer holds, as its sign and its bits: -1 is
// (true, 2^64-1), apart from the unsigned 2^64-1. Nothing for a fraction, NaN or infinity, nor
// for a float beyond both integer ranges.
std::optional<std::pair<bool, std::uint64_t>> wholeNumber(const nlohmann::json& v) {
    if (const auto* u = v.get_ptr<const nlohmann::json::number_unsigned_t*>()) return std::pair(false, *u);
    if (const auto* i = v.get_ptr<const nlohmann::json::number_integer_t*>())
        return std::pair(*i < 0, static_cast<std::uint64_t>(*i));
    const auto* f = v.get_ptr<const nlohmann::json::number_float_t*>();
    if (!f) return std::nullopt;
    const double d = *f;
    if (!std::isfinite(d) || std::trunc(d) != d) return std::nullopt;
    if (d >= 0 && d < 0x1p64) return std::pair(false, static_cast<std::uint64_t>(d)); // -0 as 0
    if (d < 0 && d >= -0x1p63) return std::pair(true, static_cast<std::uint64_t>(static_cast<std::int64_t>(d)));
    return std::nullopt;
}

// A number that is no whole number: a float, or nothing (NaN) for a value that is none.
double fraction(const nlohmann::json& v) {
    const auto* f = v.get_ptr<const nlohmann::json::number_float_t*>();
    return f ? *f : std::numeric_limits<double>::quiet_NaN();
}

bool sameNumber(const nlohmann::json& a, const nlohmann::json& b) {
    const auto wa = wholeNumber(a), wb = wholeNumber(b);
    if (wa || wb) return wa == wb;
    return fraction(a) == fraction(b); // NaN equals nothing, not even NaN, as for ==
}

std::size_t numberHash(const nlohmann::json& v) {
    if (const auto w = wholeNumber(v)) return std::hash<std::uint64_t>{}(w->second) ^ (w->first ? 0x5bd1e995ULL : 0);
    return std::hash<double>{}(fraction(v));
}

} // namespace

bool sameValue(const nlohmann::json& a, const nlohmann::json& b) {
    if (a.is_number() && b.is_number()) return sameNumber(a, b);
    if (a.type() != b.type()) return false;
    if (a.is_array())
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
                   return sameValue(x, y);
               });
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        // Both dictionaries keep their keys sorted, so equal ones walk in step.
        for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y)
            if (x.key() != y.key() || !sameValue(x.value(), y.value())) return false;
        return true;
    }
    return a == b;
}

std::size_t hashOf(const nlohmann::json& v) {
    using T = nlohmann::json::value_t;
    const auto mix = [](std::size_t h, std::size_t more) { return h ^ (more + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2)); };
    std::size_t h = static_cast<std::size_t>(v.is_number() ? T::number_float : v.type());
    if (v.is_number()) return mix(h, numberHash(v));
    if (const auto* text = v.get_ptr<const std::string*>()) return mix(h, std::hash<std::string>{}(*text));
    if (const auto* flag = v.get_ptr<const bool*>()) return mix(h, *flag ? 1 : 2);
    if (const auto* bytes = v.get_ptr<const nlohmann::json::binary_t*>())
        return mix(h, std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size())));
    if (v.is_array())
        for (const auto& e : v) h = mix(h, hashOf(e));
    if (v.is_object())
        for (const auto& [key, e] : v.items()) h = mix(mix(h, std::hash<std::string>{}(key)), hashOf(e));
    return h; // null, or an empty list or dictionary
}

namespace {

// Builds the value as the library's own ordered reader does (a repeated key keeps its first
// place and takes the last value), but finds the keys of an object past a few through an index.
class OrderedBuilder {
public:
    using Json = nlohmann::ordered_json;
    explicit OrderedBuilder(Json& root) : root_(root) {}

    bool null() { return put(Json(nullptr)); }
    bool boolean(bool v) { return put(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return put(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return put(Json(v)); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return put(Json(v)); }
    bool string(Json::string_t& v) { return put(Json(std::move(v))); }
    bool binary(Json::binary_t& v) { return put(Json::binary(std::move(v))); }
    bool start_object(std::size_t) { return open(Json::object()); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

    bool key(Json::string_t& k) {
        Open& top = open_.back();
        auto& entries = top.entries;
        std::size_t at = entries.size();
        if (entries.size() < kIndexedFrom) {
            for (std::size_t i = 0; i < entries.size() && at == entries.size(); ++i)
                if (entries[i].first == k) at = i;
        } else {
            if (top.keys.empty())
                for (std::size_t i = 0; i < entries.size(); ++i) top.keys.emplace(entries[i].first, i);
            auto found = top.keys.find(k);
            if (found != top.keys.end()) at = found->second;
        }
        if (at == entries.size()) {
            if (!top.keys.empty()) top.keys.emplace(k, at);
            entries.emplace_back(std::move(k), Json());
        }
        top.slot = &entries[at].second;
        return true;
    }

private:
    // Objects of fewer keys are looked through: cheaper than an index for the usual few.
    static constexpr std::size_t kIndexedFrom = 16;

    struct Open {
        Json* value;
        Json* slot = nullptr; // where an object's next value goes
        // An object's members until it closes: the library's own list holds its keys const, so
        // growing it would copy every value (and all below it) instead of moving it.
        std::vector<std::pair<std::string, Json>> entries;
        std::unordered_map<std::string, std::size_t> keys;
    };

    // Where `v` went: the root, the end of the open array, or the slot of the last key.
    Json* place(Json&& v) {
        if (open_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Open& top = open_.back();
        if (top.value->is_array()) {
            top.value->get_ptr<Json::array_t*>()->push_back(std::move(v));
            return &top.value->get_ptr<Json::array_t*>()->back();
        }
        *top.slot = std::move(v);
        return top.slot;
    }
    bool put(Json&& v) {
        place(std::move(v));
        return true;
    }
    bool open(Json&& v) {
        Json* at = place(std::move(v));
        open_.push_back(Open{at, nullptr, {}, {}});
        return true;
    }
    bool close() {
        Open& top = open_.back();
        if (auto* object = top.value->get_ptr<Json::object_t*>()) {
            auto& members = static_cast<std::vector<std::pair<const std::string, Json>>&>(*object);
            members.reserve(top.entries.size());
            for (auto& [k, v] : top.entries) members.emplace_back(std::move(k), std::move(v));
        }
        open_.pop_back();
        return true;
    }

    Json& root_;
    std::vector<Open> open_;
};

} // namespace

std::optional<nlohmann::ordered_json> parseOrderedBounded(std::string_view text, int maxDepth) {
    if (!jsonWithinDepth(text, maxDepth)) return std::nullopt;
    nlohmann::ordered_json value;
    OrderedBuilder builder(value);
    if (!nlohmann::ordered_json::sax_parse(text, &builder)) return std::nullopt;
    return value;
}

} // namespace foundation::values
