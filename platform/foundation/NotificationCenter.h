#pragma once
// Process-wide notifications by name. Delivery is synchronous on the posting thread, in the
// order observers were added. An observer is any pointer used as a token, so that
// removeObserver(this) drops every observation it made.
#include <any>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace foundation {

struct Notification {
    std::string name;
    const void* object = nullptr; // the sender, compared by identity
    nlohmann::json userInfo;      // null when there is none
    std::any payload;             // for values that are no JSON (a view, a frame...)
};

class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    // `sender` nullptr observes the name from any sender.
    void addObserver(const void* observer, const std::string& name, Handler handler,
                     const void* sender = nullptr);
    void removeObserver(const void* observer);
    void removeObserver(const void* observer, const std::string& name);
    void post(const Notification& n);
    void post(const std::string& name, const void* object = nullptr,
              nlohmann::json userInfo = nullptr);
    std::size_t observerCount(const std::string& name) const;
    void reset(); // drops every observation (between tests)

private:
    struct Entry {
        std::uint64_t id;
        const void* observer;
        std::string name;
        const void* sender;
        std::shared_ptr<Handler> handler;
    };
    mutable std::recursive_mutex mutex_;
    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
};

} // namespace foundation
