#pragma once
// Stand-in for the push-notification service's client library. It records what the client
// asked (registration types, set-up with the launch options, device tokens, notifications
// handed over) so that tests can read it; nothing leaves the device. Safe from any thread.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sdk {

class PushService {
public:
    struct Record {
        std::vector<std::string> calls; // operation names, in order
        int types = 0;
        nlohmann::json categories;
        nlohmann::json launchOptions;
        std::vector<std::string> deviceTokens;
        std::vector<nlohmann::json> notifications;
    };

    static void registerForRemoteNotificationTypes(int types, const nlohmann::json& categories);
    static void setupWithOption(const nlohmann::json& launchOptions);
    static void registerDeviceToken(const std::string& token);
    static void handleRemoteNotification(const nlohmann::json& userInfo);

    static Record record();
    static void reset();
};

} // namespace sdk
