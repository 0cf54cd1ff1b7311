/*
 * Keeps observations in one list in the order added, and delivers a post by copying the matching
 * ones and then calling their handlers with this function's lock released. Each observation has
 * its own id, so a delivery can check just before each call that it still stands.
 */
#include "platform/foundation/NotificationCenter.h"

namespace foundation {

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter* c = new NotificationCenter();
    return *c;
}

void NotificationCenter::addObserver(const void* observer, const std::string& name, Handler handler,
                                     const void* sender) {
    std::lock_guard lock(mutex_);
    entries_.push_back(
        Entry{nextId_++, observer, name, sender, std::make_shared<Handler>(std::move(handler))});
}

void NotificationCenter::removeObserver(const void* observer) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [&](const Entry& e) { return e.observer == observer; });
}

void NotificationCenter::removeObserver(const void* observer, const std::string& name) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [&](const Entry& e) { return e.observer == observer && e.name == name; });
}

void NotificationCenter::post(const Notification& n) {
    // Snapshot first: a handler may add or remove observers while we deliver.
    std::vector<std::pair<std::uint64_t, std::shared_ptr<Handler>>> targets;
    {
        std::lock_guard lock(mutex_);
        // A post without an object reaches only observers that named no sender.
        for (const auto& e : entries_)
            if (e.name == n.name && (!e.sender || e.sender == n.object)) targets.emplace_back(e.id, e.handler);
    }
    for (auto& [id, handler] : targets) {
        bool stillObserving;
        {
            // Compared by id, not by observer: one removed and added again during delivery waits
            // for the next post.
            std::lock_guard lock(mutex_);
            stillObserving = std::any_of(entries_.begin(), entries_.end(),
                                         [&, id = id](const Entry& e) { return e.id == id; });
        }
        // The shared pointer in targets keeps the handler alive even if it removes its own
        // observation.
        if (stillObserving) (*handler)(n);
    }
}

void NotificationCenter::post(const std::string& name, const void* object, nlohmann::json userInfo) {
    Notification n;
    n.name = name;
    n.object = object;
    n.userInfo = std::move(userInfo);
    post(n);
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
    std::lock_guard lock(mutex_);
    return std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
}

void NotificationCenter::reset() {
    std::lock_guard lock(mutex_);
    // nextId_ keeps counting, so a delivery in progress cannot mistake a new entry for a cleared
    // one.
    entries_.clear();
}

} // namespace foundation
