#pragma once
// What the airline put into a received push payload: the alert's text and the message id, both
// read from inside an "alert" dictionary under "aps". An alert given as a plain text, or any
// other shape, leaves both absent.
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

class RemoteNotification {
public:
    std::optional<std::string> notification;
    std::optional<std::string> msgId;

    static RemoteNotification assembleNotification(const nlohmann::json& payload);
};
