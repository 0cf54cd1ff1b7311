#pragma once
// The replies a test scripted for the next requests on a path, taken one per request in the
// order given. Shared by the routes' threads, so it keeps its own lock.
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "hostsim/Reply.h"

namespace hostsim {

class ScriptedReplies {
public:
    void push(const std::string& path, Reply reply) {
        std::lock_guard lock(mutex_);
        replies_[path].push_back(std::move(reply));
    }
    std::optional<Reply> take(const std::string& path) {
        std::lock_guard lock(mutex_);
        auto it = replies_.find(path);
        if (it == replies_.end() || it->second.empty()) return std::nullopt;
        Reply r = std::move(it->second.front());
        it->second.pop_front();
        return r;
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::deque<Reply>> replies_;
};

} // namespace hostsim
