#include "platform/foundation/Dispatch.h"

#include "platform/foundation/LoopSource.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <future>
#include <mutex>
#include <new>
#include <vector>

namespace foundation {

namespace {

// A fixed pool of workers; never destroyed, so jobs still queued at exit cannot touch freed state.
class Pool {
public:
    explicit Pool(unsigned n) {
        for (unsigned i = 0; i < n; ++i) std::thread([this] { work(); }).detach();
    }
    void push(std::function<void()> fn) {
        pending_.fetch_add(1);
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(fn));
        }
        cv_.notify_one();
    }
    int pending() const { return pending_.load(); }

private:
    void work() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                cv_.wait(lock, [&] { return !jobs_.empty(); });
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            const auto postedBefore = tasksPostedFromThisThread();
            job();
            job = nullptr;
            const bool posted = tasksPostedFromThisThread() != postedBefore;
            // The main loop is woken only when the job posted to it (what the job did after
            // posting is then seen too), or when the pool falls idle (tests wait for that).
            if (pending_.fetch_sub(1) == 1 || posted) RunLoop::main().wakeUp();
        }
    }
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> jobs_;
    std::atomic<int> pending_{0};
};

// Every serial queue, for waitForBackgroundWork().
std::mutex gQueuesMutex;
std::vector<SerialQueue*>& serialQueues() {
    static auto* list = new std::vector<SerialQueue*>;
    return *list;
}

Pool& pool() {
    static Pool* p = new Pool(std::max(4u, std::thread::hardware_concurrency()));
    return *p;
}

} // namespace

void Dispatch::mainAsync(std::function<void()> fn) { RunLoop::main().post(std::move(fn)); }

void Dispatch::mainSync(const std::function<void()>& fn) { RunLoop::main().postAndWait(fn); }

void Dispatch::globalAsync(std::function<void()> fn) { pool().push(std::move(fn)); }

std::shared_ptr<Cancelable> Dispatch::after(double secs, std::function<void()> fn) {
    return RunLoop::main().after(secs, std::move(fn));
}

int Dispatch::globalPending() { return pool().pending(); }

bool Dispatch::waitForBackgroundWork(double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // A marker posted to each queue now runs after everything the queue already held.
    std::vector<std::shared_ptr<std::atomic<bool>>> markers;
    {
        std::lock_guard lock(gQueuesMutex);
        for (SerialQueue* q : serialQueues()) {
            if (q->isCurrent()) continue;
            auto ran = std::make_shared<std::atomic<bool>>(false);
            q->async([ran] { ran->store(true); });
            markers.push_back(std::move(ran));
        }
    }
    auto idle = [&] {
        return pool().pending() == 0 &&
               std::all_of(markers.begin(), markers.end(), [](const auto& m) { return m->load(); });
    };
    while (!idle()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

SerialQueue::SerialQueue() {
    static std::once_flag forkHooks;
    std::call_once(forkHooks, [] { pthread_atfork(holdForFork, releaseAfterFork, releaseAfterFork); });
    {
        std::lock_guard lock(mutex_);
        startWorkerLocked();
    }
    std::lock_guard lock(gQueuesMutex);
    serialQueues().push_back(this);
}

void SerialQueue::startWorkerLocked() {
    std::promise<std::thread::id> started;
    auto id = started.get_future();
    std::thread([this, &started] {
        started.set_value(std::this_thread::get_id());
        work();
    }).detach();
    worker_ = id.get();
    workerProcess_ = getpid();
}

void SerialQueue::holdForFork() {
    gQueuesMutex.lock();
    for (SerialQueue* q : serialQueues()) q->mutex_.lock();
}

void SerialQueue::releaseAfterFork() {
    const int self = getpid();
    for (SerialQueue* q : serialQueues()) {
        // In a child, the parent's worker (not copied) may have been waiting on the condition:
        // its state still counts that waiter, and the child's first signal would wait for it
        // for ever. The child takes a fresh one; the old is left as it is, never destroyed.
        if (q->workerProcess_ != self) new (&q->cv_) std::condition_variable();
        q->mutex_.unlock();
    }
    gQueuesMutex.unlock();
}

SerialQueue& SerialQueue::lasting() {
    static auto* mutex = new std::mutex;
    static auto* queues = new std::vector<SerialQueue*>;
    auto* queue = new SerialQueue;
    std::lock_guard lock(*mutex);
    queues->push_back(queue);
    // Exit handlers run in reverse order of registration, so each one finishes the last queue
    // listed: its own.
    std::atexit([] {
        SerialQueue* last = nullptr;
        {
            std::lock_guard lock(*mutex);
            last = queues->back();
            queues->pop_back();
        }
        last->sync([] {});
    });
    return *queue;
}

SerialQueue::~SerialQueue() {
    std::lock_guard lock(gQueuesMutex);
    std::erase(serialQueues(), this);
}

void SerialQueue::async(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        if (workerProcess_ != getpid()) startWorkerLocked();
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
        }
        task = nullptr;
        // Tests wait on the main loop for what a task wrote; let them look again.
        RunLoop::main().wakeUp();
    }
}

} // namespace foundation
