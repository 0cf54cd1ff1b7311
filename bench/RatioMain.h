#pragma once
// Runs the registered benchmarks, then the client's road and the bare one interleaved in one
// process (one of each in turn, so load from other processes falls on both alike), printing
// p10/p50 of each and their ratios, and the thread wake-ups and CPU time each road costs per
// round on the client's side (the fake host's threads left out: its ciphers are neither
// road's work). Temporary folders named with temporary() are removed at the end.
//
// The fake host serves each connection on a thread of its own, and the two roads use two
// connections. Left to the scheduler, one road's host thread often shares the client's CPU
// (a wake-up there is cheap) while the other's sits on another CPU (a wake-up there costs
// tens of microseconds on a virtual machine): whichever road drew the near thread looked
// twice as fast, run by run. So before the timed rounds the client's threads go on one CPU
// and the host's on another, as with a real host: both roads cross between CPUs alike.
#include <dirent.h>
#include <sched.h>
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

// Calls `each(folder, tid, isHost)` for every thread of this process; the fake host's threads
// are named "hostsim...".
template <class PerThread>
void forThreads(PerThread&& each) {
    DIR* dir = ::opendir("/proc/self/task");
    if (!dir) return;
    while (dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        const std::string base = std::string("/proc/self/task/") + e->d_name;
        std::string comm;
        std::getline(std::ifstream(base + "/comm"), comm);
        each(base, static_cast<pid_t>(std::atoi(e->d_name)), comm.rfind("hostsim", 0) == 0);
    }
    ::closedir(dir);
}

template <class PerThread>
void forClientThreads(PerThread&& each) {
    forThreads([&](const std::string& base, pid_t, bool host) {
        if (!host) each(base);
    });
}

// Puts the client's threads on the first CPU this process may use and the fake host's on the
// second; says where, or why not.
inline void placeThreads() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) < 2) {
        std::printf("  (one CPU: the client and the fake host share it)\n");
        return;
    }
    int cpus[2], found = 0;
    for (int c = 0; c < CPU_SETSIZE && found < 2; ++c)
        if (CPU_ISSET(c, &allowed)) cpus[found++] = c;
    forThreads([&](const std::string&, pid_t tid, bool host) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(host ? cpus[1] : cpus[0], &one);
        ::sched_setaffinity(tid, sizeof one, &one);
    });
    std::printf("  (client threads on CPU %d, fake host threads on CPU %d)\n", cpus[0], cpus[1]);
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
    std::printf("\n%s, %d rounds interleaved\n", label, rounds);
    placeThreads(); // after the warm-up: the host's connection threads exist by now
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
