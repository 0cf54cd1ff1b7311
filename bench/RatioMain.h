#pragma once
// Runs the registered benchmarks and prints the ratio of the client's road to the bare one.
#include <cstdio>
#include <map>
#include <string>

#include <benchmark/benchmark.h>

namespace bench {

// Keeps each benchmark's time per iteration for the closing ratio.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            // One figure per benchmark: the median when repeated, else the single run.
            if (r.error_occurred) continue;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
            ns[r.run_name.function_name] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> ns;
};

// `label` names the exchange; the client's and the bare benchmark are named by function.
inline int runWithRatio(int argc, char** argv, const char* label, const std::string& client,
                        const std::string& bare) {
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double c = reporter.ns[client], b = reporter.ns[bare];
    if (c > 0 && b > 0)
        std::printf("\n%s: client %.1f us, bare %.1f us, ratio %.2f (goal <= 1.3)\n", label, c / 1000.0,
                    b / 1000.0, c / b);
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
