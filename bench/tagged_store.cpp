// The main loop's time for one stored tagged reply (ETagStore::store, as an operation's delivery
// calls it) with the store holding 10, 1,000 and 10,000 replies of 256 bytes under 32-character
// keys (the largest near 6 MB on disk): each store replaces one of them, so the size stays. A
// store changes memory and leaves the files to the background writer, so the time stays flat in
// the store's size. Wall time, so that a wait for the writer's lock counts. Prints the medians
// and the largest store's over the smallest's (goals: <= 20 us each, ratio <= 2).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "classes/common/ETagStore.h"
#include "platform/foundation/Sandbox.h"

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

void BM_StoreTaggedReply(benchmark::State& state) {
    const int entries = static_cast<int>(state.range(0));
    Home home;
    const ETagStore store(true);
    const std::string body(256, 'r');
    for (int i = 0; i < entries; ++i) store.store(key(i), "t0", body);
    ETagStore::waitForWrites();
    int n = 0;
    for (auto _ : state) {
        store.store(key(n % entries), "t" + std::to_string(n), body);
        ++n;
    }
    if (store.tag(key((n - 1) % entries)) != "t" + std::to_string(n - 1)) state.SkipWithError("not stored");
}

BENCHMARK(BM_StoreTaggedReply)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(10000)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs)
            if (!r.error_occurred && r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                us[r.run_name.args] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> us;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double small = reporter.us["10"], mid = reporter.us["1000"], large = reporter.us["10000"];
    if (small > 0 && large > 0)
        std::printf("\ntagged store, main loop per stored reply: %.2f / %.2f / %.2f us at 10 / 1,000 / 10,000 "
                    "replies, 10,000 over 10: %.2f (goals <= 20 us, ratio <= 2)\n",
                    small, mid, large, large / small);
    benchmark::Shutdown();
    return 0;
}
