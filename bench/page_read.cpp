// The main loop's time to read one host page (HostPageModel::read, as every web screen's load
// calls it) for the shapes of page that once copied a long text per item: links never closed,
// script links and links under a long address (with a user name, an upper-case host), a form's
// long name over many fields, a script of 900,000 one-line functions; a small page beside them;
// and a link of the largest page followed by its text. After the timed runs, each shape is read
// once more counting the heap: the most it held during the read and what the page keeps, over
// the page's size. Prints each shape's median and ratios (goals: <= 1 s each, small page
// <= 50 us, most held <= 8 x the page).
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/HostPageModel.h"
#include "bench/Medians.h"

namespace {

// The heap's live bytes and their high mark, counted through operator new while `counting`
// (not during the timed runs).
bool counting = false;
std::size_t live = 0, highest = 0;

void* allocate(std::size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (p && counting) {
        live += malloc_usable_size(p);
        if (live > highest) highest = live;
    }
    return p;
}

void release(void* p) {
    if (!p) return;
    if (counting) live -= std::min(live, malloc_usable_size(p));
    std::free(p);
}

} // namespace

void* operator new(std::size_t n) {
    if (void* p = allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    if (void* p = allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }

namespace {

std::string numbered(const std::string& piece, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        std::string one = piece;
        for (auto at = one.find('N'); at != std::string::npos; at = one.find('N', at))
            one.replace(at, 1, std::to_string(i));
        out += one;
    }
    return out;
}

struct Shape {
    const char* name;
    std::string url, html;
};

const std::vector<Shape>& shapes() {
    static const std::vector<Shape> all = [] {
        const std::string longPath = "http://127.0.0.1:9/" + std::string(65536, 'p') + "/list.html";
        const std::string longQuery = "?q=" + std::string(65536, 'q');
        const std::string ordinary = "http://127.0.0.1:9/tour3g/hotel-list.html?city=BJS";
        const std::string longId(65536, 'f');
        return std::vector<Shape>{
            {"small page, 10 links", ordinary,
             "<html><head><title>酒店</title></head><body><p>北京的酒店</p>" + numbered("<a href=\"h.html?id=N\">酒店N</a>", 10) +
                 "</body></html>"},
            {"8,000 links never closed, 64 KB path", longPath, numbered("<a href=\"N.html\">N ", 8000)},
            {"8,000 script links, 64 KB path", longPath,
             "<script>" + numbered("function goN(){location.href='N.html'}\n", 8000) + "</script>"},
            {"100,000 script links, 64 KB path", longPath,
             "<script>" + numbered("function goN(){location.href='N.html'}\n", 100000) + "</script>"},
            {"900,000 one-line functions", ordinary,
             "<script>" + numbered("function fN(){location.href='N'}\n", 900000) + "</script>"},
            {"32,000 links, user name, 64 KB query", "http://u@127.0.0.1:9/p" + longQuery,
             numbered("<a href=\"N.html\">N</a>", 32000)},
            {"32,000 links, upper-case host, 64 KB query", "http://HOST.EXAMPLE/p" + longQuery,
             numbered("<a href=\"N.html\">N</a>", 32000)},
            {"64 KiB form id, 10,000 fields", ordinary,
             "<form id=\"" + longId + "\">" + numbered("<input type=\"text\" name=\"fN\" value=\"N\">", 10000) + "</form>"},
            {"64 KiB form id, 100,000 fields", ordinary,
             "<form id=\"" + longId + "\">" + numbered("<input type=\"text\" name=\"fN\" value=\"N\">", 100000) + "</form>"},
        };
    }();
    return all;
}

void BM_ReadPage(benchmark::State& state) {
    const Shape& shape = shapes()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(shape.name);
    for (auto _ : state) {
        ui::WebPage page = HostPageModel::read(shape.html, shape.url);
        benchmark::DoNotOptimize(page);
    }
}

// The largest link page's last link followed by its text: the one address made absolute.
void BM_FollowLastLink(benchmark::State& state) {
    const Shape& shape = shapes()[5];
    const ui::WebPage page = HostPageModel::read(shape.html, shape.url);
    for (auto _ : state) {
        auto url = page.linkNamed("31999");
        if (!url) state.SkipWithError("no link");
        benchmark::DoNotOptimize(url);
    }
}

void shapeArgs(benchmark::internal::Benchmark* b) {
    for (std::size_t i = 0; i < shapes().size(); ++i) b->Arg(static_cast<int64_t>(i));
}

BENCHMARK(BM_ReadPage)->Apply(shapeArgs)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_FollowLastLink)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-44s %10s %9s %9s\n", "page read", "median", "most/page", "kept/page");
    for (std::size_t i = 0; i < shapes().size(); ++i) {
        const Shape& shape = shapes()[i];
        const std::size_t size = shape.html.size() + shape.url.size();
        live = highest = 0;
        counting = true;
        std::size_t kept = 0;
        {
            const ui::WebPage page = HostPageModel::read(shape.html, shape.url);
            kept = live;
        }
        counting = false;
        const double most = static_cast<double>(highest) / static_cast<double>(size);
        std::printf("%-44s %8.3f ms %9.2f %9.2f\n", shape.name, reporter.medians["BM_ReadPage"][std::to_string(i)].realSeconds * 1e3,
                    most, static_cast<double>(kept) / static_cast<double>(size));
    }
    std::printf("%-44s %8.3f us\n", "following the last of 32,000 links by text",
                reporter.medians["BM_FollowLastLink"][""].realSeconds * 1e6);
    std::printf("(goals: each read <= 1 s, the small page <= 50 us, most held during a read <= 8 x the page)\n");
    benchmark::Shutdown();
    return 0;
}
