#include "classes/common/monitor/SerialQueue.h"

#include <future>

#include "platform/foundation/RunLoop.h"

SerialQueue::SerialQueue() {
    std::promise<std::thread::id> started;
    auto id = started.get_future();
    std::thread([this, &started] {
        started.set_value(std::this_thread::get_id());
        work();
    }).detach();
    worker_ = id.get();
}

void SerialQueue::async(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    cv_.notify_one();
}

void SerialQueue::sync(const std::function<void()>& task) {
    if (isCurrent()) {
        task();
        return;
    }
    std::promise<void> done;
    auto finished = done.get_future();
    async([&] {
        try {
            task();
        } catch (...) {
        }
        done.set_value();
    });
    finished.wait();
}

bool SerialQueue::isCurrent() const { return std::this_thread::get_id() == worker_; }

void SerialQueue::work() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            cv_.wait(lock, [&] { return !tasks_.empty(); });
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        try {
            task();
        } catch (...) {
            // The store never raises to its reporters; a failed task only loses its record.
        }
        task = nullptr;
        // Tests wait on the main loop for what a task wrote; let them look again.
        foundation::RunLoop::main().wakeUp();
    }
}
