#include "platform/net/kit/OperationQueue.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NotificationCenter.h"

namespace net::kit {

namespace {
std::mutex g_sharedMutex;
std::shared_ptr<OperationQueue> g_shared;
std::atomic<const OperationQueue*> g_current{nullptr};
std::atomic<bool> g_activity{false};

void setActivity(bool visible) {
    if (g_activity.exchange(visible) == visible) return;
    foundation::Dispatch::mainAsync([] {
        auto& center = foundation::NotificationCenter::defaultCenter();
        // Every request turns the indicator on and off: nothing to build when nobody shows it,
        // the name's text included.
        static const std::string name = kNetworkActivityChangedNotification;
        if (center.observerCount(name) == 0) return;
        center.post(name, nullptr, {{"visible", g_activity.load()}});
    });
}
} // namespace

std::shared_ptr<OperationQueue> OperationQueue::shared() {
    std::lock_guard lock(g_sharedMutex);
    if (!g_shared) {
        g_shared = std::make_shared<OperationQueue>();
        g_current = g_shared.get();
    }
    return g_shared;
}

void OperationQueue::resetShared() {
    std::shared_ptr<OperationQueue> old;
    {
        std::lock_guard lock(g_sharedMutex);
        old.swap(g_shared);
        g_current = nullptr;
    }
    if (old) old->cancelAllOperations();
    g_activity = false;
}

bool OperationQueue::isNetworkActivityVisible() { return g_activity; }

void OperationQueue::addOperation(std::shared_ptr<Operation> op) {
    if (!op) return;
    std::vector<std::shared_ptr<Operation>> toStart;
    {
        std::lock_guard lock(mutex_);
        if (index_.count(op.get())) return;
        if (op->isFinished()) return;
        index_.emplace(op.get(), Place{entries_.insert(entries_.end(), Entry{op}), waiting_.insert(waiting_.end(), op.get())});
        std::weak_ptr<OperationQueue> weak = weak_from_this();
        op->setObserver([weak](Operation& o) {
            if (auto q = weak.lock()) q->changed(o);
        });
        if (op->isCancelled()) {
            // Cancelled before it came: started at once, outside the limit, to finish.
            Place& place = index_.at(op.get());
            place.entry->started = true;
            stopWaiting(place);
            toStart.push_back(op);
        }
        takeStartable(toStart);
        updateActivity();
    }
    if (foundation::RunLoop::isMainThread()) {
        // Concurrent operations start right here and return at once; the others would block
        // the main loop and go to the pool.
        for (auto& op : toStart) {
            if (op->isConcurrent())
                op->start();
            else
                foundation::Dispatch::globalAsync([op = std::move(op)] { op->start(); });
        }
    } else {
        // Already on a background thread: no further hop.
        for (auto& op : toStart) op->start();
    }
}

void OperationQueue::changed(Operation& op) {
    std::vector<std::shared_ptr<Operation>> toStart;
    std::shared_ptr<Operation> released;
    {
        std::lock_guard lock(mutex_);
        auto found = index_.find(&op);
        if (found == index_.end()) return;
        Place& place = found->second;
        if (op.isFinished()) {
            if (place.entry->counted) --executing_;
            released = std::move(place.entry->op);
            stopWaiting(place);
            entries_.erase(place.entry);
            index_.erase(found);
        } else if (!place.entry->started && op.isCancelled()) {
            // A waiting operation cancelled is started at once, outside the limit, to finish.
            place.entry->started = true;
            stopWaiting(place);
            toStart.push_back(place.entry->op);
        }
        takeStartable(toStart);
        updateActivity();
    }
    if (released) {
        // The operation is in the middle of a call on itself: let it go once that call is over.
        foundation::Dispatch::mainAsync([op = std::move(released)] {});
    }
    startAll(std::move(toStart));
}

void OperationQueue::stopWaiting(Place& place) {
    if (place.waiting == waiting_.end()) return;
    waiting_.erase(place.waiting);
    place.waiting = waiting_.end();
}

void OperationQueue::takeStartable(std::vector<std::shared_ptr<Operation>>& out) {
    // Fills the free places from those waiting, in the order they came. A waiting operation
    // cancelled is started where its own change is told, so with every place taken there is
    // nothing to look at.
    for (auto it = waiting_.begin(); it != waiting_.end() && executing_ < kMaxConcurrentOperations;) {
        Place& place = index_.at(*it);
        Entry& e = *place.entry;
        ++it;
        if (e.op->isCancelled()) {
            e.started = true;
        } else if (e.op->isReady()) {
            e.started = e.counted = true;
            ++executing_;
        } else {
            continue;
        }
        stopWaiting(place);
        out.push_back(e.op);
    }
}

void OperationQueue::startAll(std::vector<std::shared_ptr<Operation>> ops) {
    // Called while another operation is changing state: the next ones start after that call,
    // concurrent ones on the main loop's next turn, the others on the pool.
    for (auto& op : ops) {
        if (op->isConcurrent())
            foundation::Dispatch::mainAsync([op = std::move(op)] { op->start(); });
        else
            foundation::Dispatch::globalAsync([op = std::move(op)] { op->start(); });
    }
}

void OperationQueue::updateActivity() {
    if (g_current.load() == this) setActivity(!entries_.empty());
}

std::vector<std::shared_ptr<Operation>> OperationQueue::operations() const {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<Operation>> out;
    for (const auto& e : entries_) out.push_back(e.op);
    return out;
}

std::size_t OperationQueue::operationCount() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

std::size_t OperationQueue::executingCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(executing_);
}

std::size_t OperationQueue::cancelOperationsMatching(const std::function<bool(Operation&)>& pred) {
    std::size_t n = 0;
    for (auto& op : operations()) // cancelling calls back into the queue: no lock held here
        if (!op->isCancelled() && pred(*op)) {
            op->cancel();
            ++n;
        }
    return n;
}

void OperationQueue::cancelAllOperations() {
    cancelOperationsMatching([](Operation&) { return true; });
}

} // namespace net::kit
