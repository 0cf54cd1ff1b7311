#include "platform/foundation/RunLoop.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/LoopSource.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <iterator>
#include <stdexcept>

namespace foundation {

namespace {
// Bound before main() runs, so "the main thread" is the process's first thread.
const std::thread::id g_mainThreadId = std::this_thread::get_id();
thread_local std::uint64_t t_posted = 0;

// Milliseconds from now until `t` for poll(), rounded up so a wake-up is never early.
int millisUntil(std::chrono::steady_clock::time_point t) {
    auto left = t - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) return 0;
    double ms = std::ceil(std::chrono::duration<double, std::milli>(left).count());
    return ms > 1e9 ? 1000000000 : static_cast<int>(ms);
}

// How the main loop sleeps (it is the only loop). `sleeping` and `signalled` are guarded by
// the loop's mutex; the rest belongs to the loop's thread.
struct Sleeper {
    int wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    bool sleeping = false;  // in poll(): a waker must signal wakeFd
    bool signalled = false; // wakeFd already written during this sleep
    std::atomic<LoopSource*> source{nullptr};
    std::vector<pollfd> fds;

    // Under the loop's mutex: whether the caller must signal (at most once per sleep).
    bool needsSignal() {
        if (!sleeping || signalled) return false;
        signalled = true;
        return true;
    }
    void signal() const {
        const std::uint64_t one = 1;
        while (::write(wakeFd, &one, sizeof one) < 0 && errno == EINTR) {
        }
    }
    void drain() const {
        std::uint64_t count;
        while (::read(wakeFd, &count, sizeof count) < 0 && errno == EINTR) {
        }
    }

    // Turns the source without waiting; returns whether it delivered something.
    bool pump() {
        LoopSource* s = source.load();
        if (!s || !s->busy()) return false;
        fds.clear();
        s->prepareWait(fds);
        if (!fds.empty()) ::poll(fds.data(), fds.size(), 0);
        return s->perform(fds.data(), fds.size());
    }

    // `lock` holds the loop's mutex and ready() was false under it. Sleeps until a signal, a
    // descriptor of the source, or `timeout` ms (-1: none); then turns the source. Returns
    // with `lock` held.
    void sleep(std::unique_lock<std::mutex>& lock, int timeout, const std::function<bool()>& ready) {
        sleeping = true;
        signalled = false;
        lock.unlock();
        LoopSource* s = source.load();
        fds.clear();
        fds.push_back(pollfd{wakeFd, POLLIN, 0});
        if (s) {
            int limit = s->prepareWait(fds);
            if (limit >= 0) timeout = timeout < 0 ? limit : std::min(timeout, limit);
        }
        // The source may have posted while preparing: then no sleep, only a look at its sockets.
        lock.lock();
        const bool skip = ready();
        lock.unlock();
        if (!skip) {
            while (::poll(fds.data(), fds.size(), timeout) < 0 && errno == EINTR) {
            }
        } else if (fds.size() > 1) {
            ::poll(fds.data(), fds.size(), 0);
        }
        const bool woke = fds[0].revents & POLLIN;
        if (woke) drain();
        lock.lock();
        // A waker that decided to signal after poll() returned: clear it now (or at worst the
        // next sleep is cut short once).
        if (signalled && !woke) drain();
        // Awake before the source is turned: what it posts (every reply does) needs no signal.
        sleeping = false;
        signalled = false;
        if (!s) return;
        lock.unlock();
        s->perform(fds.data() + 1, fds.size() - 1);
        lock.lock();
    }
};

// Milliseconds until the real-time deadline or the next timer (when the clock is the real one),
// -1 when neither.
int sleepLimit(std::optional<std::chrono::steady_clock::time_point> deadline, std::optional<TimePoint> nextTimer) {
    int timeout = deadline ? millisUntil(*deadline) : -1;
    Clock& clock = Clock::current();
    if (nextTimer && !clock.isManual()) {
        int due = millisUntil(std::chrono::steady_clock::now() + (*nextTimer - clock.now()));
        timeout = timeout < 0 ? due : std::min(timeout, due);
    }
    return timeout;
}

Sleeper& sleeper() {
    static Sleeper* s = new Sleeper(); // never destroyed: threads may post during exit
    return *s;
}
} // namespace

void setMainLoopSource(LoopSource* source) { sleeper().source = source; }

std::uint64_t tasksPostedFromThisThread() { return t_posted; }

// ---- Timer

Timer::Timer(double interval, bool repeats, std::function<void()> fn)
    : interval_(interval), repeats_(repeats), fn_(std::move(fn)) {}

std::shared_ptr<Timer> Timer::scheduled(double interval, bool repeats, std::function<void()> fn) {
    auto t = std::make_shared<Timer>(interval, repeats, std::move(fn));
    t->fireDate_ = Clock::current().now() + seconds(interval);
    RunLoop::main().addTimer(t);
    return t;
}

void Timer::invalidate() {
    std::lock_guard lock(mutex_);
    valid_ = false;
    ++generation_;
}

bool Timer::isValid() const {
    std::lock_guard lock(mutex_);
    return valid_;
}

void Timer::setFireDate(TimePoint t) {
    {
        std::lock_guard lock(mutex_);
        if (!valid_) return;
        fireDate_ = t;
        ++generation_;
    }
    RunLoop::main().addTimer(shared_from_this());
}

TimePoint Timer::fireDate() const {
    std::lock_guard lock(mutex_);
    return fireDate_;
}

void Timer::fire() {
    if (!isValid()) return;
    auto keep = shared_from_this();
    if (!repeats_) invalidate();
    if (fn_) fn_();
}

// ---- RunLoop

RunLoop::RunLoop() : thread_(g_mainThreadId) {
    if (sleeper().wakeFd < 0) throw std::runtime_error("cannot create the main loop's wake-up descriptor");
}

RunLoop& RunLoop::main() {
    static RunLoop* loop = new RunLoop(); // never destroyed: threads may post during exit
    return *loop;
}

bool RunLoop::isMainThread() { return std::this_thread::get_id() == g_mainThreadId; }

bool RunLoop::isCurrent() const { return std::this_thread::get_id() == thread_; }

void RunLoop::post(std::function<void()> task) {
    ++t_posted;
    bool wake;
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
        wake = sleeper().needsSignal();
    }
    if (wake) sleeper().signal();
}

void RunLoop::postAndWait(const std::function<void()>& task) {
    if (isCurrent()) {
        task();
        return;
    }
    std::mutex m;
    std::condition_variable done;
    bool finished = false;
    post([&] {
        task();
        std::lock_guard lock(m);
        finished = true;
        done.notify_all();
    });
    std::unique_lock lock(m);
    done.wait(lock, [&] { return finished; });
}

namespace {
class DelayedCall : public Cancelable {
public:
    explicit DelayedCall(std::shared_ptr<Timer> t) : timer_(std::move(t)) {}
    void cancel() override { timer_->invalidate(); }
    bool isCancelled() const override { return !timer_->isValid(); }

private:
    std::shared_ptr<Timer> timer_;
};
} // namespace

std::shared_ptr<Cancelable> RunLoop::after(double secs, std::function<void()> fn) {
    auto t = std::make_shared<Timer>(secs, false, std::move(fn));
    t->fireDate_ = Clock::current().now() + seconds(std::max(0.0, secs));
    addTimer(t);
    return std::make_shared<DelayedCall>(t);
}

void RunLoop::addTimer(const std::shared_ptr<Timer>& timer) {
    TimePoint when;
    std::uint64_t gen;
    {
        std::lock_guard tl(timer->mutex_);
        when = timer->fireDate_;
        gen = timer->generation_;
    }
    bool wake;
    std::vector<Entry> dead; // destroyed outside the lock: a timer's action may schedule again
    {
        std::lock_guard lock(mutex_);
        timers_.push_back(Entry{when, seq_++, gen, timer});
        std::push_heap(timers_.begin(), timers_.end(), std::greater<>());
        if (timers_.size() >= sweepAt_) takeDeadTimers(dead);
        wake = sleeper().needsSignal(); // a sleeping loop recomputes how long to sleep
    }
    if (wake) sleeper().signal();
}

void RunLoop::takeDeadTimers(std::vector<Entry>& out) {
    auto live = std::partition(timers_.begin(), timers_.end(), [](const Entry& e) {
        std::lock_guard tl(e.timer->mutex_);
        return e.timer->valid_ && e.timer->generation_ == e.generation;
    });
    out.assign(std::make_move_iterator(live), std::make_move_iterator(timers_.end()));
    timers_.erase(live, timers_.end());
    std::make_heap(timers_.begin(), timers_.end(), std::greater<>());
    // Swept again once it has doubled: each entry is looked at a bounded number of times.
    sweepAt_ = std::max(kSweepFloor, 2 * timers_.size());
}

bool RunLoop::runTasks() {
    Tasks batch;
    {
        std::lock_guard lock(mutex_);
        if (tasks_.empty()) return false;
        batch.swap(tasks_);
        tasks_.swap(spare_); // a nested run (a task that runs the loop) finds spare_ empty
    }
    for (auto& t : batch) t();
    batch.clear(); // the captures go before the storage is handed back
    std::lock_guard lock(mutex_);
    if (spare_.capacity() < batch.capacity()) spare_.swap(batch);
    return true;
}

std::optional<TimePoint> RunLoop::nextTimerTime() {
    std::lock_guard lock(mutex_);
    while (!timers_.empty()) {
        const Entry& top = timers_.front();
        bool live;
        {
            std::lock_guard tl(top.timer->mutex_);
            live = top.timer->valid_ && top.timer->generation_ == top.generation;
        }
        if (live) return top.when;
        std::pop_heap(timers_.begin(), timers_.end(), std::greater<>());
        timers_.pop_back();
    }
    return std::nullopt;
}

bool RunLoop::runDueTimers(TimePoint now) {
    bool ran = false;
    for (;;) {
        Entry e;
        {
            std::lock_guard lock(mutex_);
            if (timers_.empty() || timers_.front().when > now) break;
            std::pop_heap(timers_.begin(), timers_.end(), std::greater<>());
            e = std::move(timers_.back());
            timers_.pop_back();
        }
        Timer& t = *e.timer;
        {
            std::lock_guard tl(t.mutex_);
            if (!t.valid_ || t.generation_ != e.generation) continue;
            if (t.repeats_) {
                // Next fire counted from the planned time, so a repeating timer keeps its beat.
                t.fireDate_ = e.when + seconds(std::max(t.interval_, 0.001));
                ++t.generation_;
            }
        }
        if (t.repeats_) addTimer(e.timer);
        e.timer->fire();
        ran = true;
    }
    return ran;
}

bool RunLoop::runOnce() {
    bool ran = runTasks();
    ran = sleeper().pump() || ran;
    ran = runDueTimers(Clock::current().now()) || ran;
    return ran;
}

void RunLoop::runUntilIdle() {
    while (runOnce()) {
    }
}

bool RunLoop::runUntil(const std::function<bool()>& pred, double timeout) {
    const auto deadline = std::chrono::steady_clock::now() + seconds(timeout);
    for (;;) {
        runOnce();
        if (pred()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::unique_lock lock(mutex_);
        if (!tasks_.empty() || woken_) {
            woken_ = false;
            continue;
        }
        sleeper().sleep(lock, sleepLimit(deadline, timers_.empty() ? std::nullopt : std::optional(timers_.front().when)), [&] { return !tasks_.empty() || woken_; });
        woken_ = false;
    }
}

void RunLoop::run() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = false;
    }
    for (;;) {
        runOnce();
        std::unique_lock lock(mutex_);
        if (stopped_) return;
        if (!tasks_.empty()) continue;
        sleeper().sleep(lock, sleepLimit(std::nullopt, timers_.empty() ? std::nullopt : std::optional(timers_.front().when)), [&] { return !tasks_.empty() || stopped_ || woken_; });
        woken_ = false;
    }
}

void RunLoop::stop() {
    bool wake;
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        wake = sleeper().needsSignal();
    }
    if (wake) sleeper().signal();
}

void RunLoop::wakeUp() {
    bool wake;
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
        wake = sleeper().needsSignal();
    }
    if (wake) sleeper().signal();
}

std::size_t RunLoop::pendingTimerCount() const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const auto& e : timers_) {
        std::lock_guard tl(e.timer->mutex_);
        if (e.timer->valid_ && e.timer->generation_ == e.generation) ++n;
    }
    return n;
}

void RunLoop::reset() {
    Tasks tasks;
    std::vector<Entry> timers;
    {
        std::lock_guard lock(mutex_);
        tasks.swap(tasks_);
        timers.swap(timers_);
        sweepAt_ = kSweepFloor;
    }
    for (auto& e : timers) e.timer->invalidate();
    // Destroyed outside the lock: a task's captures may post again while being destroyed.
}

bool RunLoop::outsideWorkPending() const {
    LoopSource* s = sleeper().source.load();
    return (s && s->busy()) || Dispatch::globalPending() > 0;
}

void RunLoop::advanceManualClock(ManualClock& clock, TimePoint target) {
    runTasks();
    const bool awaits = clock.awaitsOutsideWork();
    for (;;) {
        auto next = nextTimerTime();
        if (awaits && outsideWorkPending()) {
            // The work is taken to have been instant: the real time spent here is not added.
            // A reply that starts the next request (through a task or two) is awaited too.
            // Each wait is bounded by its step, so a host that never answers costs no more
            // than real time would and its requests still time out.
            const TimePoint stepEnd = next && *next < target ? *next : target;
            runUntil(
                [this] {
                    std::lock_guard lock(mutex_);
                    return tasks_.empty() && !outsideWorkPending();
                },
                std::max(0.0, toSeconds(stepEnd - clock.now())));
            next = nextTimerTime();
        }
        if (!next || *next > target) break;
        clock.setNow(*next);
        runDueTimers(*next);
        runTasks();
    }
    clock.setNow(target);
    runUntilIdle();
}

} // namespace foundation
