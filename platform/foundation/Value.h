#pragma once
// One variant value for property lists and keyed archives: dictionary, array, text, integer,
// real, boolean, bytes and date. Converts to and from JSON where nothing is lost (bytes and
// dates have no JSON form and convert to null).
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace foundation {

class Value {
public:
    using Dictionary = std::map<std::string, Value>;
    using Array = std::vector<Value>;
    using Bytes = std::vector<std::uint8_t>;
    using Date = std::chrono::system_clock::time_point;
    enum class Type { Null, Dictionary, Array, Text, Integer, Real, Boolean, Bytes, Date };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(Dictionary d) : v_(std::move(d)) {}
    Value(Array a) : v_(std::move(a)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(int i) : v_(static_cast<std::int64_t>(i)) {}
    Value(long i) : v_(static_cast<std::int64_t>(i)) {}
    Value(long long i) : v_(static_cast<std::int64_t>(i)) {}
    Value(unsigned i) : v_(static_cast<std::int64_t>(i)) {}
    Value(unsigned long i) : v_(static_cast<std::int64_t>(i)) {}
    Value(unsigned long long i) : v_(static_cast<std::int64_t>(i)) {}
    Value(double d) : v_(d) {}
    Value(bool b) : v_(b) {}
    Value(Bytes b) : v_(std::move(b)) {}
    Value(Date d) : v_(d) {}

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNull() const { return type() == Type::Null; }

    // Typed access; nullptr when the value holds another type.
    const Dictionary* dictionary() const { return std::get_if<Dictionary>(&v_); }
    Dictionary* dictionary() { return std::get_if<Dictionary>(&v_); }
    const Array* array() const { return std::get_if<Array>(&v_); }
    Array* array() { return std::get_if<Array>(&v_); }
    const std::string* text() const { return std::get_if<std::string>(&v_); }
    const std::int64_t* integer() const { return std::get_if<std::int64_t>(&v_); }
    const double* real() const { return std::get_if<double>(&v_); }
    const bool* boolean() const { return std::get_if<bool>(&v_); }
    const Bytes* bytes() const { return std::get_if<Bytes>(&v_); }
    const Date* date() const { return std::get_if<Date>(&v_); }

    // A dictionary's member, or a null Value when absent or not a dictionary.
    const Value& operator[](const std::string& key) const;

    static Value fromJson(const nlohmann::json& j);
    nlohmann::json toJson() const;

    bool operator==(const Value& o) const { return v_ == o.v_; }

private:
    std::variant<std::monostate, Dictionary, Array, std::string, std::int64_t, double, bool,
                 Bytes, Date>
        v_;
};

} // namespace foundation
