// The client's own work on large, well-formed host lists, each at 1,000, 10,000 and 40,000
// entries: the special-fare arrival and departure pickers (half the entries repeated), a
// theme's rows (one theme city in ten), the added-services list read in the host's key order,
// the city search (one key matching every city) and the airport search, and the route network
// read from its reply (a code in ten repeated under its letter, one city in ten hot). Each list's
// work should grow with its size (n log n at most): the goal is on the time per entry at 40,000
// over the time per entry at 1,000, printed for each list at the end (goal <= 3). The time is
// the main thread's CPU, all of the work being on it, so that other processes' load counts less.
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "classes/flights/products/IncrementServiceForListEngine.h"
#include "classes/flights/special/SpecialModel.h"
#include "classes/refdata/pickers/AirPortSelectViewController.h"
#include "classes/refdata/pickers/CitySelectViewController.h"
#include "classes/refdata/route/RouteNetworkBuilder.h"
#include "bench/Medians.h"

namespace {
using nlohmann::json;

constexpr double kGoal = 3;

// A Chinese city name and its English one for entry i: the first character varies the letter.
const char* const kLeads[] = {"长", "成", "重", "大", "广", "杭", "昆", "拉", "南", "上", "深", "武", "西", "厦"};
std::string cityName(int i) { return std::string(kLeads[i % 14]) + "城" + std::to_string(i); }
std::string englishName(int i) { return "City" + std::to_string(i); }
std::string code(int i) { return "C" + std::to_string(i); }

// n rows of n/2 arrivals, each from two departure airports.
json specialRows(int n) {
    json rows = json::array();
    for (int i = 0; i < n; ++i)
        rows.push_back({{"oriCityCode", i % 2 ? "PVG" : "SHA"}, {"oriCityName", "上海"}, {"oriCityEName", "Shanghai"},
                        {"arrCityName", cityName(i / 2)}, {"arrCityEName", englishName(i / 2)},
                        {"minPriceDisplay", "¥" + std::to_string(300 + i % 500)}});
    return rows;
}

void BM_SpecialArrivals(benchmark::State& state) {
    const json rows = specialRows(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(SpecialModel().returnEndCityKeyFromDic(rows));
}

void BM_SpecialDepartures(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    json entries = json::array();
    for (int i = 0; i < n; ++i) entries.push_back({{"oriCityName", cityName(i / 2)}, {"oriCityEName", englishName(i / 2)}});
    for (auto _ : state) benchmark::DoNotOptimize(SpecialModel().returnFCityKeyFromDic(entries));
}

void BM_ThemeRows(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const json rows = specialRows(n);
    json theme = json::array();
    for (int i = 0; i < n / 2; i += 10) theme.push_back({{"destCityName", cityName(i)}});
    for (auto _ : state) benchmark::DoNotOptimize(SpecialModel().getThemeDestCityListAndPriceFromeThemeArray(theme, rows));
}

void BM_AddedServicesList(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    nlohmann::ordered_json maps = nlohmann::ordered_json::object();
    for (int i = n; i > 0; --i)
        maps["group" + std::to_string(i)] = {{{"subProdName", "Seat " + std::to_string(i)}, {"bookPriceDisplay", "¥30"}}};
    const nlohmann::ordered_json reply = {
        {"statusCode", "Y"},
        {"getSubOrderResult2", {{"beanOfGetSubOrders", {{{"bookTime", "2027-03-01"}, {"maps", maps}}}}}}};
    const std::string body = reply.dump();
    for (auto _ : state) {
        auto read = IncrementServiceForListEngine::readList(body);
        if (!read || read->maps.size() != static_cast<std::size_t>(n)) state.SkipWithError("not read");
        benchmark::DoNotOptimize(read);
    }
}

void BM_CitySearch(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    CityDirectory d;
    for (int i = 0; i < n; ++i) {
        DestCity c(cityName(i), englishName(i) + "a", code(i), std::string(1, static_cast<char>('A' + i % 26)));
        d.domestic[c.jxName].push_back(c);
        if (i % 10 == 0) d.hot.push_back(c);
    }
    auto picker = std::make_shared<CitySelectViewController>();
    picker->setToOrFromTag(2);
    picker->setCitysDict(d);
    picker->view(); // loads the lists
    for (auto _ : state) {
        picker->filterCityWithKey("a");
        if (picker->searchCityArray().size() != static_cast<std::size_t>(n)) state.SkipWithError("not found");
    }
}

void BM_AirportSearch(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    AirPortSelectViewController::Citys citys;
    for (int i = 0; i < n; ++i) {
        auto& list = citys[std::string(1, static_cast<char>('A' + i % 26))];
        if (!list.is_array()) list = json::array();
        list.push_back({{"cityName", cityName(i)}, {"cityCode", code(i)}, {"airportNameEn", englishName(i) + " Airport"}});
    }
    auto picker = std::make_shared<AirPortSelectViewController>();
    picker->setCitys(std::move(citys));
    for (auto _ : state) {
        picker->filterCityWithKey("air");
        if (picker->searchCityArray().size() != static_cast<std::size_t>(n)) state.SkipWithError("not found");
    }
}

void BM_RouteNetwork(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    nlohmann::ordered_json domestic = nlohmann::ordered_json::object(), hot = nlohmann::ordered_json::object();
    for (int i = 0; i < n; ++i) {
        const std::string key = std::to_string(i);
        const int c = i % 10 == 9 ? i - 1 : i; // a code in ten twice, under the same letter
        domestic[key] = englishName(i) + " " + cityName(i) + " " + static_cast<char>('A' + c % 26) + "X " + code(c) + " GN CN";
        if (i % 10 == 0) hot[key] = "1";
    }
    const nlohmann::ordered_json cities = {
        {"domestic", domestic}, {"international", nlohmann::ordered_json::object()}, {"domesticHotCitys", hot}};
    const nlohmann::ordered_json routes = {
        {"enabled", "true"},
        {"flights", {{cityName(0), {{"domestic", {cityName(1), cityName(2)}}, {"international", nlohmann::ordered_json::object()}}}}}};
    const std::string body = nlohmann::ordered_json::array({cities, routes}).dump();
    for (auto _ : state) {
        auto top = RouteNetworkBuilder::topLevel(body);
        auto tables = top ? RouteNetworkBuilder::build((*top)[0], (*top)[1]) : std::nullopt;
        if (!tables || tables->cityOfThreeCodeDict.size() != static_cast<std::size_t>(n - n / 10))
            state.SkipWithError("not built");
        benchmark::DoNotOptimize(tables);
    }
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_SpecialArrivals)->Apply(sizes);
BENCHMARK(BM_SpecialDepartures)->Apply(sizes);
BENCHMARK(BM_ThemeRows)->Apply(sizes);
BENCHMARK(BM_AddedServicesList)->Apply(sizes);
BENCHMARK(BM_CitySearch)->Apply(sizes);
BENCHMARK(BM_AirportSearch)->Apply(sizes);
BENCHMARK(BM_RouteNetwork)->Apply(sizes);

// The median CPU time of each list at each size, in microseconds.
} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nhost lists, time per entry (us) at 1,000 / 10,000 / 40,000, 40,000 over 1,000 (goal <= %.0f):\n", kGoal);
    bool met = true;
    for (const auto& [name, at] : reporter.medians) {
        auto per = [&](const char* n, double size) {
            auto it = at.find(n);
            return it == at.end() ? 0.0 : it->second.cpuSeconds * 1e6 / size;
        };
        const double small = per("1000", 1000), mid = per("10000", 10000), large = per("40000", 40000);
        const double ratio = small > 0 ? large / small : 0;
        met = met && ratio > 0 && ratio <= kGoal;
        std::printf("  %-22s %8.3f %8.3f %8.3f   %5.2f\n", name.c_str(), small, mid, large, ratio);
    }
    std::printf("  %s\n", met ? "all within the goal" : "NOT all within the goal");
    benchmark::Shutdown();
    return 0;
}
