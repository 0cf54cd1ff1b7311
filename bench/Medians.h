#pragma once
// The median of each benchmark's repetitions, in seconds of real and of CPU time, by function
// name and arguments ("" when it has none), kept as the console prints them, so that a
// benchmark's main() can set them against its goals afterwards.
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

struct Median {
    double realSeconds = 0;
    double cpuSeconds = 0;
};

class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs)
            if (!r.error_occurred && r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                const double unit = benchmark::GetTimeUnitMultiplier(r.time_unit);
                medians[r.run_name.function_name][r.run_name.args] = {r.GetAdjustedRealTime() / unit,
                                                                      r.GetAdjustedCPUTime() / unit};
            }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, std::map<std::string, Median>> medians;
};
