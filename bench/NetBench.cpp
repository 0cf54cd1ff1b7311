// Cost of one form POST round trip to the fake host through the kit's engine, shared queue and
// URLConnection, against the same request made with bare libcurl (one easy handle reused), and
// the cost of posting one task to the main loop and running it. Ends with both roads
// interleaved: p10/p50, their ratio and the wake-ups per request.
#include <atomic>
#include <cstdio>
#include <map>
#include <string>

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include "bench/RatioMain.h"
#include "hostsim/FakeHost.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/kit/Engine.h"
#include "tests/platform/net/FormPostOperation.h"

namespace {

const char* kBody = "userId=1&loginId=abc&lang=zh_CN&currency=0&data=x%20y";

hostsim::FakeHost& host() {
    static hostsim::FakeHost* h = [] {
        auto* h = new hostsim::FakeHost();
        h->route("POST", "/bench", hostsim::Reply::json({{"statusCode", "Y"}, {"data", "ok"}}));
        h->start();
        return h;
    }();
    return *h;
}

// One request through the kit; false when it failed.
bool kitFormPost() {
    static const std::string url = host().baseUrl() + "bench";
    static net::kit::Engine engine("127.0.0.1", net::HeaderMap{{"User-Agent", "Lanyu/1.0"}});
    auto op = std::make_shared<nettest::FormPostOperation>(url, kBody);
    engine.prepareHeaders(*op);
    bool done = false;
    op->onCompletion = [&](nettest::FormPostOperation&) { done = true; };
    op->onError = [&](const net::NetError&) { done = true; };
    engine.enqueueOperation(op);
    return foundation::RunLoop::main().runUntil([&] { return done; }, 10.0) && op->status() == 200;
}

size_t discard(char*, size_t size, size_t n, void* out) {
    static_cast<std::string*>(out)->append(size * n, '\0');
    return size * n;
}

// The same request with one bare libcurl easy handle, kept for the process.
bool bareFormPost() {
    struct Bare {
        CURL* easy = curl_easy_init();
        curl_slist* headers = nullptr;
        std::string url = host().baseUrl() + "bench";
        std::string sink;
        Bare() {
            headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded; charset=utf-8");
            headers = curl_slist_append(headers, "User-Agent: Lanyu/1.0");
            headers = curl_slist_append(headers, "Expect:");
            curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
            curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, kBody);
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, discard);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
        }
    };
    static Bare* bare = new Bare();
    bare->sink.clear();
    long status = 0;
    return curl_easy_perform(bare->easy) == CURLE_OK &&
           (curl_easy_getinfo(bare->easy, CURLINFO_RESPONSE_CODE, &status), status == 200);
}

void BM_KitFormPost(benchmark::State& state) {
    for (auto _ : state)
        if (!kitFormPost()) {
            state.SkipWithError("round trip failed");
            break;
        }
    foundation::RunLoop::main().runUntilIdle();
}
BENCHMARK(BM_KitFormPost)->UseRealTime()->MinTime(1.0);

void BM_BareCurlFormPost(benchmark::State& state) {
    for (auto _ : state)
        if (!bareFormPost()) {
            state.SkipWithError("round trip failed");
            break;
        }
}
BENCHMARK(BM_BareCurlFormPost)->UseRealTime()->MinTime(1.0);

void BM_MainLoopPostAndRun(benchmark::State& state) {
    auto& loop = foundation::RunLoop::main();
    int ran = 0;
    for (auto _ : state) {
        loop.post([&] { ++ran; });
        loop.runOnce();
    }
    benchmark::DoNotOptimize(ran);
}
BENCHMARK(BM_MainLoopPostAndRun);

// One trip main loop -> background pool -> main loop: the floor under every kit round trip.
void BM_ThreadHopRoundTrip(benchmark::State& state) {
    auto& loop = foundation::RunLoop::main();
    for (auto _ : state) {
        std::atomic<bool> back{false};
        foundation::Dispatch::globalAsync([&] { foundation::Dispatch::mainAsync([&] { back = true; }); });
        loop.runUntil([&] { return back.load(); }, 10.0);
    }
}
BENCHMARK(BM_ThreadHopRoundTrip)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return bench::runWithRatio(argc, argv, "form POST round trip (kit + URLConnection vs libcurl)", 1.10, kitFormPost,
                               bareFormPost);
}
