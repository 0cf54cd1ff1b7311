#pragma once
// A serial queue on a thread of its own: tasks run one after the other, in the order posted,
// from whatever thread posts them. The log store keeps its records and flags on one, so no
// lock is needed around them and a waiting record never depends on the poster's thread.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class SerialQueue {
public:
    SerialQueue();
    // The worker is detached and lives as long as the process; so must the queue.
    ~SerialQueue() = default;
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void async(std::function<void()> task);
    // Runs the task on the queue and waits for it; inline when called from the queue itself.
    void sync(const std::function<void()>& task);
    bool isCurrent() const;

private:
    void work();

    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> tasks_;
    std::thread::id worker_;
};
