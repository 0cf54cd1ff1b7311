/*
 * Gives each connection a thread of its own and joins it once it has ended, either at the next
 * enqueue() or in shutdown().
 */
#include "hostsim/ConnectionThreads.h"

#include <pthread.h>

namespace hostsim {

void ConnectionThreads::enqueue(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    reapLocked();
    auto worker = std::make_unique<Worker>();
    Worker* w = worker.get();
    w->thread = std::thread([this, w, fn = std::move(fn)] {
        pthread_setname_np(pthread_self(), "hostsim-conn"); // told apart from the client's threads
        fn();
        registry_.release();
        // Set last: from here reapLocked() may join this thread and free w.
        w->done = true;
    });
    workers_.push_back(std::move(worker));
}

void ConnectionThreads::shutdown() {
    std::list<std::unique_ptr<Worker>> all;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Takes the list out under the lock but joins without it, since a connection may take long
        // to end.
        all.swap(workers_);
    }
    for (auto& w : all)
        if (w->thread.joinable()) w->thread.join();
}

// Joins finished threads so a long-running host does not pile them up.
void ConnectionThreads::reapLocked() {
    for (auto it = workers_.begin(); it != workers_.end();) {
        if ((*it)->done) {
            (*it)->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace hostsim
