#pragma once
// The platform's loose readings of values, in one place: a reply may carry a number where a
// text was expected, "12abc" where a number was, or "yes" for a flag. Every class reads
// reply fields through these instead of guessing per call site.
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>

#include <nlohmann/json.hpp>

namespace foundation::values {

// Texts read their leading number after optional spaces and sign ("12abc" -> 12, "abc" -> 0);
// reals truncate toward zero; true -> 1; null, arrays and objects -> 0.
int intValue(const nlohmann::json& v);
long long longLongValue(const nlohmann::json& v);
double doubleValue(const nlohmann::json& v);
// A text is true when, after optional spaces and sign, it starts with Y/y/T/t or a digit 1-9.
bool boolValue(const nlohmann::json& v);
// A text as is, a number in its plain form (3 -> "3", 2.5 -> "2.5"), true/false -> "1"/"0",
// null -> "". Arrays and objects give their JSON text (bytes that are not UTF-8 written as U+FFFD).
std::string stringValue(const nlohmann::json& v);

int intValue(std::string_view text);
long long longLongValue(std::string_view text);
double doubleValue(std::string_view text);
bool boolValue(std::string_view text);
// Texts of any kind go to the text readings, not through a JSON value.
inline int intValue(const std::string& t) { return intValue(std::string_view(t)); }
inline int intValue(const char* t) { return intValue(std::string_view(t)); }
inline long long longLongValue(const std::string& t) { return longLongValue(std::string_view(t)); }
inline long long longLongValue(const char* t) { return longLongValue(std::string_view(t)); }
inline double doubleValue(const std::string& t) { return doubleValue(std::string_view(t)); }
inline double doubleValue(const char* t) { return doubleValue(std::string_view(t)); }
inline bool boolValue(const std::string& t) { return boolValue(std::string_view(t)); }
inline bool boolValue(const char* t) { return boolValue(std::string_view(t)); }

// A dictionary's field read loosely; a missing key or a non-object reads as null.
const nlohmann::json& field(const nlohmann::json& dict, const std::string& key);
// A dictionary's field that must be a text: nothing when it is missing or of another type
// ({"ifSuccess":1} has no "ifSuccess" text), so a caller takes its path for a refused or
// unreadable reply. Unlike json::value(key, default), it never throws.
std::optional<std::string> textField(const nlohmann::json& dict, const std::string& key);

// False when the JSON text nests arrays and objects deeper than `maxDepth` (brackets inside
// texts do not count): a scan before parsing, so that a deep document never reaches a recursive
// reader or destructor.
bool jsonWithinDepth(std::string_view text, int maxDepth);

// The deepest nesting a reply from outside may have (a host's reply, another application's):
// far more than any real one needs, far less than copying or printing a value can survive.
inline constexpr int kMaxReplyDepth = 64;

// The one reader of JSON that comes from outside: the value, or nothing when the text is not
// JSON or nests deeper than `maxDepth`. `Json` may be nlohmann::ordered_json for a reader that
// keeps the writer's key order.
template <class Json = nlohmann::json>
std::optional<Json> parseBounded(std::string_view text, int maxDepth);

// The ordered flavour of parseBounded, the same value as the library's ordered parse gives. That
// parse looks through an object's keys for each key it adds, which holds the main loop for
// seconds on an object of many thousand keys; this one finds a repeated key through an index.
std::optional<nlohmann::ordered_json> parseOrderedBounded(std::string_view text, int maxDepth);

template <class Json>
std::optional<Json> parseBounded(std::string_view text, int maxDepth) {
    if constexpr (std::is_same_v<Json, nlohmann::ordered_json>) {
        return parseOrderedBounded(text, maxDepth);
    } else {
        if (!jsonWithinDepth(text, maxDepth)) return std::nullopt;
        auto parsed = Json::parse(text, nullptr, false);
        if (parsed.is_discarded()) return std::nullopt;
        return parsed;
    }
}

// Equal as == with every number, however deep, equal in its exact value: 1, 1u and 1.0 alike,
// but not -1 and 2^64-1, nor 2^53+1 and the float 2^53, which == calls equal through its casts
// and roundings. Unlike ==, it never chains two different numbers together through a third.
bool sameValue(const nlohmann::json& a, const nlohmann::json& b);

// A hash of a value from every part of it that agrees with sameValue: numbers by exact value, so
// 1 and 1.0 hash alike, as do any two values sameValue calls the same. Different values mostly
// hash apart, not always: a negative integer hashes like some unsigned one of 2^63 or more.
std::size_t hashOf(const nlohmann::json& v);

// Keeps the first of values the same (as sameValue) met along a list, each check in time that
// follows the value's size, not the number seen: values that differ in any part, a number
// included, hash apart, so a long list from outside is made distinct without looking through
// what was kept for each entry. Holds addresses: the values must outlive it.
class FirstSeen {
public:
    // True for the first value the same as `v`.
    bool firstTime(const nlohmann::json& v) { return seen_.insert(&v).second; }

private:
    struct ByValue {
        std::size_t operator()(const nlohmann::json* v) const { return hashOf(*v); }
        bool operator()(const nlohmann::json* a, const nlohmann::json* b) const { return sameValue(*a, *b); }
    };
    std::unordered_set<const nlohmann::json*, ByValue, ByValue> seen_;
};

} // namespace foundation::values
