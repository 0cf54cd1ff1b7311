#pragma once
// HTTP header fields: names compare without regard to case, the first spelling given is kept,
// and the order of first insertion is the order sent. A few fields (every request and nearly
// every reply) are found by a look along them; past kLookedAlongMost an index by name is built
// and kept, so a reply head of many fields costs no more per line than a short one.
#include <map>
#include <optional>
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
    // One field line of a reply's head as it came ("Name: value\r\n"). A line starting with a
    // space or tab continues the field the last named line went to: an earlier field when that
    // line repeated its name, and none before the first named line or once that field is
    // removed. A line without a colon is ignored.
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

    // The most fields found by a look along them, without the index.
    static constexpr std::size_t kLookedAlongMost = 16;

private:
    // Orders names without regard to case, a name's text given as it is.
    struct CaseLess {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };

    // The place in fields_ of the field by that name, if any.
    std::optional<std::size_t> placeOf(std::string_view name) const;
    // The place of the field by that name, and whether it is a new one at the end (holding
    // `value`; a field found keeps its own).
    std::pair<std::size_t, bool> placeFor(std::string_view name, std::string_view value = {});
    // add(), saying where the value went.
    std::size_t append(std::string_view name, std::string_view value);

    std::vector<Field> fields_;
    std::map<std::string, std::size_t, CaseLess> places_; // empty until past kLookedAlongMost fields
    // The field the last head line went to, which a folded continuation line continues.
    std::optional<std::size_t> lastLine_;
};

} // namespace net
