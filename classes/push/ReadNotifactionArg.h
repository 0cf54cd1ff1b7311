#pragma once
// What the airline's own push back-end is told when a notification was read: the device's
// push token and the notification's id. An absent value travels as "".
#include <optional>
#include <string>

struct ReadNotifactionArg {
    std::optional<std::string> deviceToken;
    std::optional<std::string> msgId;
};
