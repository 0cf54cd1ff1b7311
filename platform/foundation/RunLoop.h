#pragma once
// The main run loop: one FIFO of posted tasks and a heap of timers ordered by fire time on the
// clock in force. Every screen, handler and network callback runs here, one after the other.
// Other threads only post to it. Tests turn it with runUntil()/runUntilIdle() and move time
// with a ManualClock, so nothing ever sleeps.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/foundation/Clock.h"

namespace foundation {

class ManualClock;

// A handle on a delayed call or timer; cancel() guarantees that it will not run afterwards
// (when called on the main thread; from another thread, at most a call already running).
class Cancelable {
public:
    virtual ~Cancelable() = default;
    virtual void cancel() = 0;
    virtual bool isCancelled() const = 0;
};

// A main-loop timer. Created through scheduled(); holds itself in the loop until invalidated
// (or, for a one-shot timer, until it has fired).
class Timer : public Cancelable, public std::enable_shared_from_this<Timer> {
public:
    static std::shared_ptr<Timer> scheduled(double interval, bool repeats, std::function<void()> fn);
    void invalidate();
    bool isValid() const;
    void setFireDate(TimePoint t);
    TimePoint fireDate() const;
    double interval() const { return interval_; }
    void fire(); // runs the action now; a one-shot timer is then invalidated
    void cancel() override { invalidate(); }
    bool isCancelled() const override { return !isValid(); }

    Timer(double interval, bool repeats, std::function<void()> fn);

private:
    friend class RunLoop;
    double interval_;
    bool repeats_;
    std::function<void()> fn_;
    mutable std::mutex mutex_;
    bool valid_ = true;
    TimePoint fireDate_{};
    std::uint64_t generation_ = 0;
};

class RunLoop {
public:
    static RunLoop& main();
    static bool isMainThread();

    bool isCurrent() const; // called from the thread this loop runs on

    void post(std::function<void()> task);
    // Runs the task on this loop and waits for it; inline when already on the loop's thread.
    void postAndWait(const std::function<void()>& task);
    std::shared_ptr<Cancelable> after(double secs, std::function<void()> fn);

    // Turns the loop: runs every task posted so far and every timer due now. Returns whether
    // anything ran.
    bool runOnce();
    // Runs until pred() holds, waiting for tasks from other threads. Fails (returns false)
    // after `timeout` seconds of real time, so a test can never hang.
    bool runUntil(const std::function<bool()>& pred, double timeout = 10.0);
    // Runs until nothing is ready now (timers in the future on a manual clock stay pending).
    void runUntilIdle();
    // Runs until stop() (the program's main loop).
    void run();
    void stop();
    void wakeUp();

    std::size_t pendingTimerCount() const;
    // Whether work outside the loop is under way whose results will come to it: the source's
    // transfers or background jobs. Main thread.
    bool outsideWorkPending() const;
    // Drops every task and timer (between tests).
    void reset();

    // ManualClock::advance() on this loop's thread: fires due timers in time order.
    void advanceManualClock(ManualClock& clock, TimePoint target);

    void addTimer(const std::shared_ptr<Timer>& timer);

private:
    RunLoop();
    struct Entry {
        TimePoint when;
        std::uint64_t seq;
        std::uint64_t generation;
        std::shared_ptr<Timer> timer;
        bool operator>(const Entry& o) const { return when != o.when ? when > o.when : seq > o.seq; }
    };
    void schedule(const std::shared_ptr<Timer>& timer, TimePoint when);
    bool runTasks();
    bool runDueTimers(TimePoint now);
    void takeDeadTimers(std::vector<Entry>& out);
    std::optional<TimePoint> nextTimerTime();

    std::thread::id thread_;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    using Tasks = std::vector<std::function<void()>>;
    Tasks tasks_;
    // The last batch's storage, emptied, handed back to tasks_: posting a task then allocates
    // nothing but the task's own captures.
    Tasks spare_;
    std::vector<Entry> timers_; // a min-heap by (when, seq)
    // A cancelled or moved timer's entry is dropped when it comes to the top, or earlier, once
    // the heap has doubled since it was last swept: a connection's time-out timer, cancelled
    // when its reply comes, would otherwise keep the timer and what its action holds until the
    // time-out would have come.
    static constexpr std::size_t kSweepFloor = 64;
    std::size_t sweepAt_ = kSweepFloor;
    std::uint64_t seq_ = 0;
    bool stopped_ = false;
    bool woken_ = false;
};

} // namespace foundation
