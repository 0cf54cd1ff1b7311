#pragma once
// HTTP header fields: names compare without regard to case, the first spelling given is kept,
// and the order of first insertion is the order sent.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace net {

class HeaderMap {
public:
    using Field = std::pair<std::string, std::string>;

    HeaderMap() = default;
    HeaderMap(std::initializer_list<Field> fields);

    // Replaces the value (empty value included); keeps the field's place.
    void set(std::string_view name, std::string value);
    // Appends to an existing value with ", " between, as HTTP folds repeated fields.
    void add(std::string_view name, std::string_view value);
    void remove(std::string_view name);
    // One field line of a reply's head as it came ("Name: value\r\n"): a line starting with a
    // space or tab continues the last field; a line without a colon is ignored.
    void addLine(std::string_view line);
    bool has(std::string_view name) const;
    // The value, or empty text when absent.
    std::string value(std::string_view name) const;
    const std::string* find(std::string_view name) const;

    bool empty() const { return fields_.empty(); }
    std::size_t size() const { return fields_.size(); }
    auto begin() const { return fields_.begin(); }
    auto end() const { return fields_.end(); }

    // {name: value} as JSON, for error details and reply dictionaries.
    nlohmann::json toJson() const;

    static bool sameName(std::string_view a, std::string_view b);

private:
    std::vector<Field> fields_;
};

} // namespace net
