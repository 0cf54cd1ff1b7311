/*
 * Holds threads at a chosen point: pass() counts the arrival, then blocks until a permit or the
 * open flag lets it through, and the counts are read from the test's side under the same mutex.
 */
#pragma once
#include <condition_variable>
#include <mutex>

#include "platform/foundation/RunLoop.h"

namespace lanyu::testing {

// Fake-host handlers call pass() and wait there until released; the test sees how many arrived.
class Gate {
public:
    ~Gate() { openAll(); }
    void pass() {
        std::unique_lock lock(mutex_);
        ++arrived_;
        // Wakes the main loop so that a condition waiting on arrived() is checked again.
        foundation::RunLoop::main().wakeUp();
        cv_.wait(lock, [&] { return open_ || allowed_ > 0; });
        // Permits outlive the call that gave them: after release(2), two passes go through, even
        // later ones, and a third waits.
        if (!open_) --allowed_;
        ++passed_;
        foundation::RunLoop::main().wakeUp();
    }
    void release(int n = 1) {
        std::lock_guard lock(mutex_);
        allowed_ += n;
        cv_.notify_all();
    }
    void openAll() {
        std::lock_guard lock(mutex_);
        open_ = true;
        cv_.notify_all();
    }
    int arrived() const {
        std::lock_guard lock(mutex_);
        return arrived_;
    }
    int passed() const {
        std::lock_guard lock(mutex_);
        return passed_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    int allowed_ = 0;
    int arrived_ = 0;
    int passed_ = 0;
    bool open_ = false;
};

} // namespace lanyu::testing
