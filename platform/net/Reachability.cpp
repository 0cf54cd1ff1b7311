/*
 * Holds one process-wide status, whatever the host name, and announces its changes.
 */
#include "platform/net/Reachability.h"

#include "platform/foundation/NotificationCenter.h"

namespace net {

Reachability& Reachability::shared() {
    static Reachability* r = new Reachability();
    return *r;
}

Reachability& Reachability::forHost(const std::string&) { return shared(); }

void Reachability::setStatus(Status status) {
    // The atomic exchange lets just one thread post when several set the same new status together.
    if (status_.exchange(status) == status) return;
    foundation::NotificationCenter::defaultCenter().post(kReachabilityChangedNotification, this,
                                                         {{"status", static_cast<int>(status)}});
}

} // namespace net
