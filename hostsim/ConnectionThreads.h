#pragma once
// The server's task queue: one thread per connection, so that kept-alive connections and held
// back replies never starve other clients of a worker. Internal to FakeHost (includes httplib).
#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

#include <httplib.h>

#include "hostsim/ConnectionRegistry.h"

namespace hostsim {

class ConnectionThreads : public httplib::TaskQueue {
public:
    explicit ConnectionThreads(ConnectionRegistry& registry) : registry_(registry) {}
    ~ConnectionThreads() override { shutdown(); }
    void enqueue(std::function<void()> fn) override;
    void shutdown() override;  // waits for every connection to end

private:
    struct Worker {
        std::thread thread;
        std::atomic<bool> done{false};
    };
    void reapLocked();

    ConnectionRegistry& registry_;
    std::mutex mutex_;
    std::list<std::unique_ptr<Worker>> workers_;
};

} // namespace hostsim
