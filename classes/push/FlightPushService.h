#pragma once
// The client of the airline's own record of devices and read notifications (apart from the
// outside push service): registers the device token and reports a read notification, which
// answers with the messages still unread. Blocking, like its accessor. An empty reply is no
// error; a refusal raises an exception named by the reply's "statusCode" whose reason is its
// "statusDescription", for the caller to show; a reply that is no JSON dictionary raises with
// the network message, never passing for success.
#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/push/FlightPushAccesser.h"

class FlightPushService {
public:
    static std::shared_ptr<FlightPushService> getInstance();

    FlightPushService();

    // True when the host took the token, false for an empty reply.
    bool saveDeviceTokenInfo(const SaveDeviceTokenArg& arg);
    // "unReadMsgList" as the host sent it; nothing for an empty reply or no list.
    std::optional<std::vector<nlohmann::json>> recordReadNotificationInfo(const ReadNotifactionArg& arg);

    std::shared_ptr<FlightPushAccesser> pushAccesser;
};
