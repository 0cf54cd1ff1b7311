#pragma once
// How the booking rules refuse: an exception with no name (the contact check names its own)
// whose reason is the localised message of the first rule broken. The screen that ran the check
// shows the reason in an alert.
#include <string>

#include "classes/common/NamedException.h"

namespace booking {
// The message keys of the rules share this prefix; a rule names the rest.
inline constexpr const char* kWrongStringPrefix = "trip_flights_controller_normal_order_WrongString_";

// The localised text of the rule message with that key suffix.
std::string ruleText(const std::string& keySuffix, const std::string& defaultText);
[[noreturn]] void refuse(const std::string& keySuffix, const std::string& defaultText,
                         const std::string& name = {});
} // namespace booking
