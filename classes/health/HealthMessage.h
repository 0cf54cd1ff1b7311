#pragma once
// One health tip as the e-business platform publishes it; values are kept as the reply holds
// them, a missing key leaving its field empty.
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/foundation/Image.h"

class HealthMessage {
public:
    std::string tipId;
    std::string title;       // "tipName"
    std::string message;     // "tipContent"
    std::string simpleDes;
    std::string releaseTime; // "publishDate"
    std::string tipType;
    std::string tipSource;
    // No reply fills these.
    std::string logoUrl;
    std::optional<foundation::Image> logo;

    // Nothing for a value that is not a dictionary.
    static std::optional<HealthMessage> getHealthMessageFromDic(const nlohmann::json& dic);
};
