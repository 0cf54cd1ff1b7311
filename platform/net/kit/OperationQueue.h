#pragma once
// The kit's one process-wide operation queue: it holds every operation from addOperation()
// until it finishes, starts at most six at a time (a cancelled operation is started at once,
// outside the limit, so that it can finish), and shows network activity while it holds any
// operation.
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/net/kit/Operation.h"

namespace net::kit {

// Posted on the main loop when the activity flag changes; user info {"visible": bool}.
inline constexpr const char* kNetworkActivityChangedNotification = "net.NetworkActivityChanged";

class OperationQueue : public std::enable_shared_from_this<OperationQueue> {
public:
    static constexpr int kMaxConcurrentOperations = 6;

    static std::shared_ptr<OperationQueue> shared();
    // Cancels what the shared queue holds and puts a fresh queue in its place (between tests).
    static void resetShared();

    // Thread-safe; adding twice does nothing. It starts the operation right there when a
    // place is free (on the main thread, a non-concurrent one goes to the pool).
    void addOperation(std::shared_ptr<Operation> op);
    std::vector<std::shared_ptr<Operation>> operations() const;
    std::size_t operationCount() const;
    std::size_t executingCount() const; // started and not finished, cancelled ones excluded
    // Cancels every held operation for which pred holds; returns how many.
    std::size_t cancelOperationsMatching(const std::function<bool(Operation&)>& pred);
    void cancelAllOperations();

    // Whether the platform's network activity indicator shows (the queue holds operations).
    static bool isNetworkActivityVisible();

    OperationQueue() = default;

private:
    struct Entry {
        std::shared_ptr<Operation> op;
        bool started = false;
        bool counted = false; // takes one of the six places
    };
    void changed(Operation& op);
    void takeStartable(std::vector<std::shared_ptr<Operation>>& out); // under mutex_; appends to out
    void startAll(std::vector<std::shared_ptr<Operation>> ops);
    void updateActivity(); // under mutex_

    // Where an operation is held: its entry, and its place among those waiting to start
    // (waiting_.end() once started).
    struct Place {
        std::list<Entry>::iterator entry;
        std::list<const Operation*>::iterator waiting;
    };
    void stopWaiting(Place& place); // under mutex_

    mutable std::mutex mutex_;
    // Every operation held, in the order added, and apart those not started yet, each found
    // through the index: a queue of many waiting operations costs each change what the change
    // touches, not a walk over all it holds.
    std::list<Entry> entries_;
    std::list<const Operation*> waiting_;
    std::unordered_map<const Operation*, Place> index_;
    int executing_ = 0;
};

} // namespace net::kit
