#pragma once
// A reply field as the passenger records keep texts: absent (null or missing) stays absent,
// anything else reads as text.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/foundation/Values.h"

inline std::optional<std::string> passengerText(const nlohmann::json& dic, const std::string& key) {
    const auto& v = foundation::values::field(dic, key);
    if (v.is_null()) return std::nullopt;
    return foundation::values::stringValue(v);
}
