#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/LoopSource.h"
#include "platform/foundation/RunLoop.h"

using namespace foundation;

TEST(RunLoop, TimersAndDelayedCallsFireInTimeOrderAndCancelledNever) {
    ScopedManualClock clock;
    std::vector<std::string> fired;
    auto late = Dispatch::after(3.0, [&] { fired.push_back("3s"); });
    Dispatch::after(1.0, [&] { fired.push_back("1s"); });
    auto cancelled = Dispatch::after(2.0, [&] { fired.push_back("cancelled"); });
    auto rep = Timer::scheduled(1.5, true, [&] { fired.push_back("tick"); });
    cancelled->cancel();
    clock.advance(2.9);
    EXPECT_EQ(fired, (std::vector<std::string>{"1s", "tick"}));
    clock.advance(0.2);
    // Same fire time: the one scheduled first goes first.
    EXPECT_EQ(fired, (std::vector<std::string>{"1s", "tick", "3s", "tick"}));
    rep->invalidate();
    clock.advance(10);
    EXPECT_EQ(fired.size(), 4u);
    EXPECT_EQ(RunLoop::main().pendingTimerCount(), 0u);
}

TEST(RunLoop, TimerFireDateCanBeMovedAndEachCallbackSeesItsOwnTime) {
    ScopedManualClock clock;
    const auto start = clock.now();
    std::vector<double> at;
    auto t = Timer::scheduled(60, false, [&] { at.push_back(toSeconds(clock.now() - start)); });
    t->setFireDate(start + seconds(5));
    Dispatch::after(7, [&] { at.push_back(toSeconds(clock.now() - start)); });
    clock.advance(100);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_DOUBLE_EQ(at[0], 5);
    EXPECT_DOUBLE_EQ(at[1], 7);
    EXPECT_FALSE(t->isValid());
}

// A connection's time-out timer is cancelled when its reply comes, an hour before its time, and
// a timer may be moved again and again: what the dead entries hold is let go long before their
// time, and the live timers still fire in time order.
TEST(RunLoop, CancelledAndMovedTimersLetGoOfTheirEntriesLongBeforeTheirTime) {
    ScopedManualClock clock;
    std::vector<double> fired, due;
    std::vector<std::weak_ptr<int>> held;
    std::vector<std::shared_ptr<Cancelable>> live;
    auto moved = Timer::scheduled(60, false, [] {});
    for (int i = 0; i < 10000; ++i) {
        auto token = std::make_shared<int>(i);
        held.push_back(token);
        if (i % 2 == 0) {
            Dispatch::after(3600, [token] {})->cancel();
        } else { // moved, then cancelled: both its entries are dead
            auto t = Timer::scheduled(3600, false, [token] {});
            t->setFireDate(clock.now() + seconds(1800));
            t->invalidate();
        }
        moved->setFireDate(clock.now() + seconds(60 + i / 10.0)); // live, its earlier entries dead
        if (i % 250 == 7) {
            const double at = 4000 + (i * 7919) % 3000;
            due.push_back(at);
            live.push_back(Dispatch::after(at, [&fired, at] { fired.push_back(at); }));
        }
    }
    std::size_t kept = 0;
    for (const auto& w : held) kept += !w.expired();
    EXPECT_LE(kept, 128u) << "cancelled timers' actions still held";
    EXPECT_LE(moved.use_count(), 130) << "a moved timer's earlier entries still held";
    EXPECT_EQ(RunLoop::main().pendingTimerCount(), 41u);
    clock.advance(7200);
    std::sort(due.begin(), due.end());
    EXPECT_EQ(fired, due);
    EXPECT_FALSE(moved->isValid());
    EXPECT_EQ(RunLoop::main().pendingTimerCount(), 0u);
}

TEST(RunLoop, TasksFromSeveralThreadsArriveInEachThreadsOrder) {
    constexpr int kThreads = 4, kEach = 500;
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &seen] {
            for (int i = 0; i < kEach; ++i) Dispatch::mainAsync([t, i, &seen] { seen[t].push_back(i); });
        });
    for (auto& th : threads) th.join();
    ASSERT_TRUE(RunLoop::main().runUntil([&] {
        for (auto& s : seen)
            if (s.size() < kEach) return false;
        return true;
    }));
    for (auto& s : seen)
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(s[i], i);
}

TEST(RunLoop, MainSyncFromBackgroundWaitsAndRunsInlineOnMain) {
    bool inlineRan = false;
    Dispatch::mainSync([&] { inlineRan = RunLoop::isMainThread(); });
    EXPECT_TRUE(inlineRan);

    std::atomic<bool> done{false};
    std::atomic<bool> ranOnMain{false};
    Dispatch::globalAsync([&] {
        Dispatch::mainSync([&] { ranOnMain = RunLoop::isMainThread(); });
        done = true;
    });
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return done.load(); }));
    EXPECT_TRUE(ranOnMain);
}

// fork copies only the calling thread: a queue used before the fork still runs tasks in the
// child (the monitor's crash tests fork a process whose queues already ran).
TEST(SerialQueue, KeepsWorkingInAForkedChild) {
    static auto& queue = *new SerialQueue;
    queue.sync([] {});
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(10); // a hang ends the child, and the check below fails instead of waiting
        int ran = 0;
        queue.sync([&] { ran = 1; });
        _exit(ran == 1 ? 0 : 1);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    queue.sync([] {}); // and in the parent as before
}

TEST(SerialQueue, RunsTasksInPostedOrderOnItsOwnThreadAndSurvivesAThrowingTask) {
    // A queue lives as long as the process, as its worker does.
    static auto& queue = *new SerialQueue;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    bool nestedInline = false;
    for (int i = 0; i < 50; ++i) {
        if (i == 10) queue.async([] { throw std::runtime_error("lost"); });
        queue.async([&, i] {
            order.push_back(i);
            threads.push_back(std::this_thread::get_id());
        });
    }
    // From the queue itself, sync runs inline instead of waiting on itself.
    queue.async([&] { queue.sync([&] { nestedInline = queue.isCurrent(); }); });
    queue.sync([] {}); // everything posted before has run
    EXPECT_FALSE(queue.isCurrent());
    EXPECT_TRUE(nestedInline);
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(order[i], i);
    for (auto id : threads) {
        EXPECT_EQ(id, threads.front());
        EXPECT_NE(id, std::this_thread::get_id());
    }
}

TEST(RunLoop, RunUntilGivesUpAtItsDeadline) {
    ScopedManualClock clock; // timers never fall due by themselves
    Dispatch::after(1, [] {});
    EXPECT_FALSE(RunLoop::main().runUntil([] { return false; }, 0.05));
}

TEST(RunLoop, RealClockTimerFiresWithoutManualHelp) {
    bool fired = false;
    Dispatch::after(0.01, [&] { fired = true; });
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return fired; }, 5));
}

namespace {
// Write calls the calling thread has made (every descriptor alike).
long writeCallsOfThisThread() {
    std::ifstream io("/proc/thread-self/io");
    for (std::string line; std::getline(io, line);)
        if (line.rfind("syscw:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// A source like the network's: its descriptor turns readable while the loop sleeps (here it
// makes it so itself, as it is about to sleep), and its turn posts a task, as a reply does.
class PostingSource : public LoopSource {
public:
    PostingSource() {
        if (::pipe(fds_) != 0) throw std::runtime_error("no pipe");
    }
    ~PostingSource() override {
        ::close(fds_[0]);
        ::close(fds_[1]);
    }
    bool busy() const override { return false; } // nothing to do but wait
    int prepareWait(std::vector<pollfd>& fds) override {
        if (!armed_) {
            const char byte = 1;
            if (::write(fds_[1], &byte, 1) == 1) armed_ = true;
        }
        fds.push_back(pollfd{fds_[0], POLLIN, 0});
        return -1;
    }
    bool perform(const pollfd* fds, std::size_t count) override {
        if (count == 0 || !(fds[0].revents & POLLIN)) return false;
        char byte;
        if (::read(fds_[0], &byte, 1) != 1) return false;
        armed_ = false;
        Dispatch::mainAsync([this] { ++replies; });
        return true;
    }
    int replies = 0;

private:
    int fds_[2] = {-1, -1};
    bool armed_ = false;
};
} // namespace

// What the source posts while the loop is awake to run it needs no signal to wake the loop:
// the only write of each round is the source's own.
TEST(RunLoop, ASourcesTurnWakesTheLoopWithoutASignal) {
    PostingSource source;
    setMainLoopSource(&source);
    auto round = [&] {
        const int next = source.replies + 1;
        return RunLoop::main().runUntil([&] { return source.replies == next; }, 60);
    };
    constexpr int rounds = 50;
    const long before = writeCallsOfThisThread();
    ASSERT_GE(before, 0) << "no per-thread I/O counts here";
    for (int i = 0; i < rounds; ++i) ASSERT_TRUE(round());
    const long writes = writeCallsOfThisThread() - before;
    setMainLoopSource(nullptr);
    // The source's own write each round, and a few of the sanitizers' checks (they write to
    // a pipe to test an address): a signal per round would double the count.
    EXPECT_GE(writes, rounds);
    EXPECT_LT(writes, rounds + rounds / 2);
}
