#pragma once
// Whether the network can be reached. A stand-in: nothing probes the network; the status is
// what was last set (reachable by Wi-Fi at start), and each change is announced on the default
// notification centre as kReachabilityChangedNotification, with the Reachability as sender and
// {"status": number} as user information.
#include <atomic>
#include <string>

namespace net {

inline constexpr const char* kReachabilityChangedNotification = "net.ReachabilityChanged";

class Reachability {
public:
    enum class Status { NotReachable = 0, ReachableViaWiFi = 1, ReachableViaWWAN = 2 };

    static Reachability& shared();
    // The same process-wide status watched for a host name (kept for the caller's records).
    static Reachability& forHost(const std::string& hostName);

    Status status() const { return status_; }
    bool isReachable() const { return status_ != Status::NotReachable; }
    // Posts the notification (on the calling thread) when the status changes.
    void setStatus(Status status);
    // Back to reachable by Wi-Fi without a notice (between tests).
    void reset() { status_ = Status::ReachableViaWiFi; }

private:
    Reachability() = default;
    std::atomic<Status> status_{Status::ReachableViaWiFi};
};

} // namespace net
