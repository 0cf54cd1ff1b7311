#pragma once
// Runs the registered benchmarks, then the client's road and the bare one interleaved in one
// process (one of each in turn, so load from other processes falls on both alike), printing
// p10/p50 of each and their ratios, and the thread wake-ups and CPU time each road costs per
// round on the client's side (the fake host's threads left out: its ciphers are neither
// road's work). Temporary folders named with temporary() are removed at the end.
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace bench {

// Voluntary context switches of this process's threads, leaving out the fake host's (named
// "hostsim"): how often the client's threads went to sleep and had to be woken.
template <class PerThread>
void forClientThreads(PerThread&& each) {
    DIR* dir = ::opendir("/proc/self/task");
    if (!dir) return;
    while (dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        const std::string base = std::string("/proc/self/task/") + e->d_name;
        std::string comm;
        std::getline(std::ifstream(base + "/comm"), comm);
        if (comm.rfind("hostsim", 0) == 0) continue;
        each(base);
    }
    ::closedir(dir);
}

inline long clientWakeUps() {
    long total = 0;
    forClientThreads([&](const std::string& base) {
        std::ifstream status(base + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) total += std::atol(line.c_str() + 24);
    });
    return total;
}

// Nanoseconds the client's threads (all but the fake host's) have spent on a CPU.
inline double clientCpuNs() {
    double total = 0;
    forClientThreads([&](const std::string& base) {
        double onCpu = 0;
        if (std::ifstream(base + "/schedstat") >> onCpu) total += onCpu;
    });
    return total;
}

// Folders the benchmark made, removed when it ends.
inline std::vector<std::filesystem::path>& temporaries() {
    static std::vector<std::filesystem::path> paths;
    return paths;
}

// A fresh folder under the system's temporary one, removed at the end.
inline std::filesystem::path temporary(const std::string& name) {
    auto path = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    temporaries().push_back(path);
    return path;
}

inline void removeTemporaries() {
    std::error_code ec;
    for (const auto& p : temporaries()) std::filesystem::remove_all(p, ec);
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

inline bool interleaved(const char* label, double goal, const Round& client, const Round& bare, int rounds) {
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
    // Wake-ups and CPU: each road on its own for a stretch, so the counts do not mix.
    const int stretch = std::min(rounds, 500);
    const long w0 = clientWakeUps();
    const double t0 = clientCpuNs();
    for (int i = 0; i < stretch; ++i) client();
    const long w1 = clientWakeUps();
    const double t1 = clientCpuNs();
    for (int i = 0; i < stretch; ++i) bare();
    const long w2 = clientWakeUps();
    const double t2 = clientCpuNs();
    const Percentiles pc = percentiles(c), pb = percentiles(b);
    const double cpuC = (t1 - t0) / 1e3 / stretch, cpuB = (t2 - t1) / 1e3 / stretch;
    std::printf("\n%s, %d rounds interleaved\n", label, rounds);
    std::printf("  client p10 %8.1f us  p50 %8.1f us  wake-ups/round %.2f  CPU/round %8.1f us\n", pc.p10, pc.p50,
                double(w1 - w0) / stretch, cpuC);
    std::printf("  bare   p10 %8.1f us  p50 %8.1f us  wake-ups/round %.2f  CPU/round %8.1f us\n", pb.p10, pb.p50,
                double(w2 - w1) / stretch, cpuB);
    std::printf("  ratio  p10 %.2f  p50 %.2f  CPU %.2f  (goal: p50 <= %.2f)\n", pc.p10 / pb.p10, pc.p50 / pb.p50,
                cpuC / cpuB, goal);
    return true;
}

// Runs the registered benchmarks (filter them with --benchmark_filter as usual), then the
// interleaved comparison.
inline int runWithRatio(int argc, char** argv, const char* label, double goal, const Round& client,
                        const Round& bare) {
    const int rounds = roundsFrom(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const bool ok = interleaved(label, goal, client, bare, rounds);
    benchmark::Shutdown();
    removeTemporaries();
    return ok ? 0 : 1;
}

} // namespace bench
