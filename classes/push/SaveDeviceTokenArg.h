#pragma once
// What the airline's own push back-end is told when the device registers: the device's push
// token and the client's code there. An absent value travels as "".
#include <optional>
#include <string>

struct SaveDeviceTokenArg {
    std::optional<std::string> deviceToken;
    std::optional<std::string> clientCode;
};
