#include "tests/support/Growth.h"

#include <algorithm>
#include <ctime>
#include <limits>

namespace lanyu::testing {
namespace {
double threadCpuSeconds() {
    timespec ts{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double cpuSecondsOf(const std::function<void()>& work) {
    const double start = threadCpuSeconds();
    work();
    return threadCpuSeconds() - start;
}
} // namespace

double growthFromNTo4N(std::size_t n, const std::function<std::function<void()>(std::size_t size)>& prepare) {
    // The least of each: a try can only be slowed (a cache emptied by other work, a page fault),
    // never sped up. Other programs on the machine slow the input that outgrows a cache far more
    // than the one that fits (26 times against 4 seen in the suite's run), so the tries are many
    // enough for one of each to fall where the others let the caches be.
    constexpr int kTries = 7;
    const auto small = prepare(n);
    const auto large = prepare(4 * n);
    double least[2] = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    for (int i = 0; i < kTries; ++i) {
        least[0] = std::min(least[0], cpuSecondsOf(small));
        least[1] = std::min(least[1], cpuSecondsOf(large));
    }
    return least[1] / std::max(least[0], 1e-9);
}
} // namespace lanyu::testing
