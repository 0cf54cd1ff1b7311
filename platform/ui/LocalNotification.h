#pragma once
// A notification the application schedules on the device for a calendar time.
#include <chrono>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/foundation/Clock.h"

namespace ui {

enum class RepeatInterval { None, Minute, Hour, Day, Week, Month, Year };

struct LocalNotification {
    std::string identifier; // given when scheduled; cancelling matches it
    foundation::WallTime fireDate{};
    std::string timeZone;   // "" for a fixed instant
    std::string alertBody;
    std::string alertAction;
    std::string soundName;  // "default" for the default sound
    int applicationIconBadgeNumber = 0;
    RepeatInterval repeatInterval = RepeatInterval::None;
    nlohmann::json userInfo = nlohmann::json::object();

    nlohmann::json toJson() const;
    // Nothing when `j` is no object or a field has the wrong type (a damaged stored file).
    static std::optional<LocalNotification> fromJson(const nlohmann::json& j);
};

} // namespace ui
