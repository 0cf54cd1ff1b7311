#pragma once
// The only ways to hop threads: to the main run loop, to a small pool of background workers, or
// to a serial queue.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/foundation/RunLoop.h"

namespace foundation {

class Dispatch {
public:
    static void mainAsync(std::function<void()> fn);
    static void mainSync(const std::function<void()>& fn); // inline when already on main
    static void globalAsync(std::function<void()> fn);
    static std::shared_ptr<Cancelable> after(double secs, std::function<void()> fn);
    // Number of background jobs queued or running (tests wait for it to drop to zero).
    static int globalPending();
    // Waits, at most `seconds`, until the background workers are idle and every serial queue has
    // run what it held at the call; false when the time ran out. For tests: what a background
    // job may still read (a manual clock, a test's sandbox) goes only after this.
    static bool waitForBackgroundWork(double seconds);
};

// A serial queue on a thread of its own: tasks run one after the other, in the order posted,
// from whatever thread posts them. State kept on one needs no lock, and a waiting task never
// depends on the poster's thread. A task that throws loses only itself.
class SerialQueue {
public:
    SerialQueue();
    // The worker is detached and lives as long as the process; so must the queue.
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    // A new queue that is never destroyed, for writers whose late tasks may outlive every
    // owner: work still queued when the process exits is finished first, before the statics it
    // reads are destroyed.
    static SerialQueue& lasting();

    void async(std::function<void()> task);
    // Runs the task on the queue and waits for it; inline when called from the queue itself.
    void sync(const std::function<void()>& task);
    bool isCurrent() const;

private:
    void work();
    // A forked child has no worker (fork copies only the calling thread): the first task there
    // starts one. The queues' locks are held across fork, so none is copied mid-change.
    void startWorkerLocked();
    static void holdForFork();
    static void releaseAfterFork();

    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> tasks_;
    std::thread::id worker_;
    int workerProcess_ = 0; // the process the worker runs in
};

// Once-only initialisation, safe from any thread.
using OnceFlag = std::once_flag;
template <class F>
void dispatchOnce(OnceFlag& flag, F&& fn) {
    std::call_once(flag, std::forward<F>(fn));
}

} // namespace foundation
