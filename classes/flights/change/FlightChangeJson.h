#pragma once
// How the change records read a reply: a text field takes the key's value as text (a number in
// its plain form), the empty text for a missing key, a JSON null or a list; an optional text is
// absent only when the key is missing or null. Lists keep only their objects, pointed to in the
// reply rather than copied: a long list is read where it lies.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/Values.h"

namespace flightchange {

inline std::string text(const nlohmann::json& object, const char* key) {
    const auto& v = foundation::values::field(object, key);
    if (v.is_array() || v.is_object()) return {};
    return foundation::values::stringValue(v);
}

inline std::optional<std::string> optionalText(const nlohmann::json& object, const char* key) {
    const auto& v = foundation::values::field(object, key);
    if (v.is_null()) return std::nullopt;
    return text(object, key);
}

inline std::vector<const nlohmann::json*> objects(const nlohmann::json& object, const char* key) {
    std::vector<const nlohmann::json*> out;
    const auto& v = foundation::values::field(object, key);
    if (!v.is_array()) return out;
    for (const auto& e : v)
        if (e.is_object()) out.push_back(&e);
    return out;
}

} // namespace flightchange
