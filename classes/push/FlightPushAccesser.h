#pragma once
// The airline's own push back-end as it travels: the synchronous request of the main service
// (every field and the base parameters in the query), blocking the calling thread, so callers
// run it off the main thread. The back-end's paths start with a slash of their own, so the
// address holds two before "tovane3g", as the back-end expects. A transport failure is raised
// again under the operation's name with the network message as reason.
#include <memory>
#include <optional>
#include <string>

#include "classes/push/ReadNotifactionArg.h"
#include "classes/push/SaveDeviceTokenArg.h"

class FlightPushAccesser {
public:
    static constexpr const char* kSavePath = "/tovane3g/remote/push.do?method=saveDeviceToken";
    static constexpr const char* kReadPath = "/tovane3g/remote/push.do?method=recordReadNotificationInfo";

    static std::shared_ptr<FlightPushAccesser> getInstance();

    // The reply body; nothing when the host sent none.
    std::optional<std::string> saveDeviceTokenInfo(const SaveDeviceTokenArg& arg);
    std::optional<std::string> recordReadNotificationInfo(const ReadNotifactionArg& arg);
};
