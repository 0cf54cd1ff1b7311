#pragma once
// The main service's cloud command: whether this client version must or may be updated, the
// notice to show and where the update is. The flags travel as the texts "true" and "false";
// only the text "true" sets one.
#include <string>

#include <nlohmann/json.hpp>

class CloudCommand {
public:
    CloudCommand() = default;
    static CloudCommand initWithDictionary(const nlohmann::json& dictionary);

    bool needUpdate = false;
    std::string updateUrl;
    std::string updateVersion; // declared by the host's protocol; its reply never fills it
    bool refreshBaseData = false;
    bool travelItineraryOn = false;
    bool isStartFlightSchedule = false;
    bool isforce = false;
    std::string updateNotice;
};
