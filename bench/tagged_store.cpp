// The main loop's time for one stored tagged reply (ETagStore::store, as an operation's delivery
// calls it) with the store holding 10, 1,000 and 10,000 replies of 256 bytes under 32-character
// keys (the largest near 6 MB on disk): each store replaces one of them, so the size stays. A
// store changes memory and leaves the files to the background writer, so the time stays flat in
// the store's size. Two cases: stores back to back, each finding the writer at work; and a lone
// store to an idle writer (the usual case: replies come apart), which wakes the writer and
// finds the caches as the last write left them. Wall time, so that a wait for the writer's lock
// counts. Prints the medians and the largest store's over the smallest's (goals: <= 20 us back
// to back, ratio <= 2; a lone store measured 20-45 us, the writer's wake, kept as it is: a
// polling writer or a deferred wake costs more).
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "classes/common/ETagStore.h"
#include "platform/foundation/Sandbox.h"
#include "bench/Medians.h"

namespace {

namespace fs = std::filesystem;

// A fresh sandbox for one size, removed at the end.
class Home {
public:
    Home() {
        std::string templ = (fs::temp_directory_path() / "lanyu-bench-XXXXXX").string();
        if (::mkdtemp(templ.data())) dir_ = templ;
        foundation::Sandbox::setRoot(dir_ / "home");
        foundation::Sandbox::simulateRestart();
    }
    ~Home() {
        ETagStore::waitForWrites();
        foundation::Sandbox::simulateRestart();
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    Home(const Home&) = delete;
    Home& operator=(const Home&) = delete;

private:
    fs::path dir_;
};

std::string key(int i) {
    std::string k = std::to_string(i);
    return std::string(32 - k.size(), '0') + k;
}

// Stores one reply at a time into a written store of state.range(0) replies; `lone` lets the
// writer finish before each and times the store alone.
void storeReplies(benchmark::State& state, bool lone) {
    const int entries = static_cast<int>(state.range(0));
    Home home;
    const ETagStore store(true);
    const std::string body(256, 'r');
    for (int i = 0; i < entries; ++i) store.store(key(i), "t0", body);
    ETagStore::waitForWrites();
    int n = 0;
    for (auto _ : state) {
        if (lone) {
            // The writer done and asleep again, as between replies that come apart.
            ETagStore::waitForWrites();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        std::string reply = body; // as delivered: the operation's copy of its reply
        const auto start = std::chrono::steady_clock::now();
        store.store(key(n % entries), "t" + std::to_string(n), std::move(reply));
        if (lone) state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        ++n;
    }
    if (store.tag(key((n - 1) % entries)) != "t" + std::to_string(n - 1)) state.SkipWithError("not stored");
}

void BM_StoreTaggedReply(benchmark::State& state) { storeReplies(state, false); }
void BM_LoneStoreTaggedReply(benchmark::State& state) { storeReplies(state, true); }

BENCHMARK(BM_StoreTaggedReply)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(10000)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Each store waits for the last write first (some milliseconds at 10,000): a fixed count.
BENCHMARK(BM_LoneStoreTaggedReply)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const struct {
        const char* name;
        const char* what;
        const char* goals;
    } cases[] = {{"BM_StoreTaggedReply", "back to back", "goals <= 20 us, ratio <= 2"},
                 {"BM_LoneStoreTaggedReply", "lone, to an idle writer", "measured 20-45 us; ratio <= 2"}};
    for (const auto& [name, what, goals] : cases) {
        auto& at = reporter.medians[name];
        const double small = at["10"].realSeconds * 1e6, mid = at["1000"].realSeconds * 1e6,
                     large = at["10000"].realSeconds * 1e6;
        if (small > 0 && large > 0)
            std::printf("\ntagged store, main loop per stored reply, %s: %.2f / %.2f / %.2f us at 10 / 1,000 / "
                        "10,000 replies, 10,000 over 10: %.2f (%s)\n",
                        what, small, mid, large, large / small, goals);
    }
    benchmark::Shutdown();
    return 0;
}
