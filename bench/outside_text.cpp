// The time to read outside text at the largest sizes the client meets, and its growth from a
// quarter of that size: a reply head of a megabyte (each line finds its field by an index), four
// megabytes of text escaped into a script literal (one pass), and a page whose script of four
// megabytes is shaped so that a scan reading on past each opening would read it all again. CPU
// time of the reading thread. Prints the medians and the growth of each from n to 4n (goals:
// <= 40 / 100 / 50 ms at the full size, growth <= 5).
//
// The allocator is told to keep what is freed, so that both sizes are read on memory the process
// holds. Left to itself it keeps the quarter size's strings between two runs but hands the full
// size's back to the system, and each run at the full size alone then pays for fresh pages: the
// literal's time grew 12 times from a quarter while its work grows 4.
#include <malloc.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/HostPageModel.h"
#include "classes/services/hotel/HotelScript.h"
#include "platform/net/HeaderMap.h"
#include "bench/Medians.h"

namespace {

constexpr std::int64_t kHeadLines = 40000;      // a megabyte of "X-Field-12345: 12345\r\n"
constexpr std::int64_t kScriptBytes = 4 << 20;

void BM_ReplyHead(benchmark::State& state) {
    std::vector<std::string> head;
    for (std::int64_t i = 0; i < state.range(0); ++i)
        head.push_back(i % 1000 == 999 ? "x-field-" + std::to_string(i - 500) + ": again\r\n"
                                       : "X-Field-" + std::to_string(i) + ": " + std::to_string(i) + "\r\n");
    for (auto _ : state) {
        net::HeaderMap h;
        for (const auto& line : head) h.addLine(line);
        benchmark::DoNotOptimize(h.size());
    }
}

void BM_ScriptLiteral(benchmark::State& state) {
    std::string text;
    while (static_cast<std::int64_t>(text.size()) < state.range(0)) text += "</\xE2\x80\xA8";
    for (auto _ : state) benchmark::DoNotOptimize(HotelScript::literal(text));
}

void BM_PageScript(benchmark::State& state) {
    std::string script = "function a(){location.href='";
    while (static_cast<std::int64_t>(script.size()) < state.range(0)) script += "function b(){location.href=\"b.html\"}";
    const std::string html = "<html><body><script>" + script + "</script></body></html>";
    for (auto _ : state) benchmark::DoNotOptimize(HostPageModel::read(html, "http://127.0.0.1:9/tour3g/a.html"));
}

void sizes(benchmark::internal::Benchmark* b, std::int64_t full) {
    b->Arg(full / 4)->Arg(full)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_ReplyHead)->Apply([](benchmark::internal::Benchmark* b) { sizes(b, kHeadLines); });
BENCHMARK(BM_ScriptLiteral)->Apply([](benchmark::internal::Benchmark* b) { sizes(b, kScriptBytes); });
BENCHMARK(BM_PageScript)->Apply([](benchmark::internal::Benchmark* b) { sizes(b, kScriptBytes); });

} // namespace

int main(int argc, char** argv) {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    const struct {
        const char* name;
        const char* what;
        std::int64_t full;
    } reads[] = {{"BM_ReplyHead", "a reply head of 40,000 lines", kHeadLines},
                 {"BM_ScriptLiteral", "4 MiB escaped into a script literal", kScriptBytes},
                 {"BM_PageScript", "a page with a 4 MiB script", kScriptBytes}};
    for (const auto& r : reads) {
        const auto& at = reporter.medians[r.name];
        const auto small = at.find(std::to_string(r.full / 4)), large = at.find(std::to_string(r.full));
        if (small == at.end() || large == at.end() || small->second.cpuSeconds <= 0) continue;
        std::printf("%s: %.1f ms, growth from a quarter: %.2f\n", r.what, large->second.cpuSeconds * 1e3,
                    large->second.cpuSeconds / small->second.cpuSeconds);
    }
    std::printf("(goals: <= 40 / 100 / 50 ms, growth <= 5)\n");
    benchmark::Shutdown();
    return 0;
}
