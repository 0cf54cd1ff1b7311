/*
 * Converts value trees to and from nlohmann JSON by recursing through dictionaries and arrays, and
 * looks up dictionary keys without failing on a miss. The round trip is not exact for every value:
 * bytes and dates leave as null, and very large unsigned numbers come in as reals.
 */
#include "platform/foundation/Value.h"

#include <limits>

namespace foundation {

const Value& Value::operator[](const std::string& key) const {
    // One shared null outlives the call, so a miss can return a reference, and a chain such as
    // v["a"]["b"] still ends in null when "a" is absent.
    static const Value null;
    const auto* d = dictionary();
    if (!d) return null;
    auto it = d->find(key);
    return it == d->end() ? null : it->second;
}

Value Value::fromJson(const nlohmann::json& j) {
    switch (j.type()) {
    case nlohmann::json::value_t::object: {
        Dictionary d;
        for (const auto& [k, v] : j.items()) d.emplace(k, fromJson(v));
        return Value(std::move(d));
    }
    case nlohmann::json::value_t::array: {
        Array a;
        a.reserve(j.size());
        for (const auto& v : j) a.push_back(fromJson(v));
        return Value(std::move(a));
    }
    case nlohmann::json::value_t::string: return Value(j.get<std::string>());
    case nlohmann::json::value_t::boolean: return Value(j.get<bool>());
    case nlohmann::json::value_t::number_integer: return Value(j.get<long long>());
    case nlohmann::json::value_t::number_unsigned: {
        auto u = j.get<unsigned long long>();
        // 9223372036854775807 still fits and stays an integer; one more would turn negative in the
        // cast, so it becomes a double, at the cost of exact low digits.
        if (u > static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
            return Value(static_cast<double>(u));
        return Value(static_cast<long long>(u));
    }
    case nlohmann::json::value_t::number_float: return Value(j.get<double>());
    default: return Value();
    }
}

nlohmann::json Value::toJson() const {
    switch (type()) {
    case Type::Dictionary: {
        nlohmann::json o = nlohmann::json::object();
        // An entry with no JSON form keeps its key, with null as the value.
        for (const auto& [k, v] : *dictionary()) o[k] = v.toJson();
        return o;
    }
    case Type::Array: {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& v : *array()) a.push_back(v.toJson());
        return a;
    }
    case Type::Text: return *text();
    case Type::Integer: return *integer();
    case Type::Real: return *real();
    case Type::Boolean: return *boolean();
    default: return nullptr; // null, bytes and dates have no JSON form
    }
}

} // namespace foundation
