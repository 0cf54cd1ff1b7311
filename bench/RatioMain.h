#pragma once
// Runs the registered benchmarks, then the client's road and the bare one interleaved in one
// process (one of each in turn, so load from other processes falls on both alike), printing
// p10/p50 of each and their ratios, and the thread wake-ups each road costs per round.
#include <dirent.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace bench {

// Voluntary context switches of this process's threads, leaving out the fake host's (named
// "hostsim"): how often the client's threads went to sleep and had to be woken.
inline long clientWakeUps() {
    long total = 0;
    DIR* dir = ::opendir("/proc/self/task");
    if (!dir) return -1;
    while (dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        const std::string base = std::string("/proc/self/task/") + e->d_name;
        std::string comm;
        std::getline(std::ifstream(base + "/comm"), comm);
        if (comm.rfind("hostsim", 0) == 0) continue;
        std::ifstream status(base + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) total += std::atol(line.c_str() + 24);
    }
    ::closedir(dir);
    return total;
}

struct Percentiles {
    double p10 = 0, p50 = 0;
};

inline Percentiles percentiles(std::vector<double> us) {
    if (us.empty()) return {};
    std::sort(us.begin(), us.end());
    return {us[us.size() / 10], us[us.size() / 2]};
}

// One round of a road; false when it failed.
using Round = std::function<bool()>;

// `--rounds=N` (default 2000) sets how many rounds of each road the interleaved run makes.
inline int roundsFrom(int& argc, char** argv) {
    int rounds = 2000;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--rounds=", 9) == 0) {
            rounds = std::max(10, std::atoi(argv[i] + 9));
            std::copy(argv + i + 1, argv + argc, argv + i);
            --argc;
            break;
        }
    return rounds;
}

inline bool interleaved(const char* label, const Round& client, const Round& bare, int rounds) {
    using Clock = std::chrono::steady_clock;
    auto timed = [](const Round& r, std::vector<double>& out) {
        const auto t0 = Clock::now();
        const bool ok = r();
        out.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        return ok;
    };
    for (int i = 0; i < 20; ++i) // warm both roads (connections, caches)
        if (!client() || !bare()) {
            std::printf("%s: a warm-up round failed\n", label);
            return false;
        }
    std::vector<double> c, b;
    for (int i = 0; i < rounds; ++i)
        if (!timed(client, c) || !timed(bare, b)) {
            std::printf("%s: round %d failed\n", label, i);
            return false;
        }
    // Wake-ups: each road on its own for a stretch, so the counts do not mix.
    const int stretch = std::min(rounds, 500);
    long w0 = clientWakeUps();
    for (int i = 0; i < stretch; ++i) client();
    long w1 = clientWakeUps();
    for (int i = 0; i < stretch; ++i) bare();
    long w2 = clientWakeUps();
    const Percentiles pc = percentiles(c), pb = percentiles(b);
    std::printf("\n%s, %d rounds interleaved\n", label, rounds);
    std::printf("  client p10 %8.1f us  p50 %8.1f us  wake-ups/round %.2f\n", pc.p10, pc.p50,
                double(w1 - w0) / stretch);
    std::printf("  bare   p10 %8.1f us  p50 %8.1f us  wake-ups/round %.2f\n", pb.p10, pb.p50,
                double(w2 - w1) / stretch);
    std::printf("  ratio  p10 %.2f  p50 %.2f  (goal <= 1.3, aim <= 1.15)\n", pc.p10 / pb.p10, pc.p50 / pb.p50);
    return true;
}

// Runs the registered benchmarks (filter them with --benchmark_filter as usual), then the
// interleaved comparison.
inline int runWithRatio(int argc, char** argv, const char* label, const Round& client, const Round& bare) {
    const int rounds = roundsFrom(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const bool ok = interleaved(label, client, bare, rounds);
    benchmark::Shutdown();
    return ok ? 0 : 1;
}

} // namespace bench
