// The results screen's own work on the main thread: the flight query screen on a device, its
// "查询" tapped, until the results screen is on top and laid out, against the fake host whose
// flight reply holds 100 flights of 10 fares each. Two figures of main-thread CPU per search
// (the thread's own CPU clock, so waiting and other threads do not count; the push animation is
// left out, the clock being the device's manual one): from the tap, and from the moment the
// host hands the flight reply out; and the wall time from the tap to the results on top, which
// holds the two exchanges and the reply's reading on a worker. Rounds go back to the form
// between searches.
#include <pthread.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/FlightReply.h"
#include "bench/RatioMain.h"
#include "classes/common/DeploymentConfig.h"
#include "classes/common/DeviceCalendar.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Url.h"
#include "classes/flights/search/FlightDisplayViewController.h"
#include "classes/flights/search/FlightQueryViewController.h"
#include "classes/flights/search/FlightSearchDataCenter.h"
#include "classes/shell/home/FlightTabBar.h"
#include "hostsim/FakeHost.h"
#include "hostsim/protocol/FlightSearchRoutes.h"
#include "hostsim/sample/RouteNetwork.h"
#include "hostsim/sample/SampleTimetable.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/testing/Driver.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

namespace {
using nlohmann::json;

constexpr int kFlights = 100;
constexpr int kFares = 10;

clockid_t g_mainCpu;

double mainCpuMs() {
    timespec t{};
    clock_gettime(g_mainCpu, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}


} // namespace

int main(int argc, char** argv) {
    int rounds = 40;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).rfind("--rounds=", 0) == 0) rounds = std::max(3, std::atoi(argv[i] + 9));
    pthread_getcpuclockid(pthread_self(), &g_mainCpu);

    const auto home = bench::temporary("lanyu-bench-results");
    foundation::Sandbox::setRoot(home / "home");
    foundation::Keychain::setFilePath(home / "keychain.json");
    foundation::Bundle::setResourcesRoot(LANYU_RESOURCES_DIR);
    foundation::Locale::setTimeZoneId("Asia/Shanghai");
    static foundation::ScopedManualClock clock;
    const std::string today = hostsim::sampleToday();
    clock.setWallNow(DeviceCalendar::make(std::stoi(today.substr(0, 4)), std::stoi(today.substr(5, 2)),
                                          std::stoi(today.substr(8, 2)), 9, 0, 0));
    InternationalUtil::setUserlanguage("zh-Hans");

    static hostsim::FakeHost host;
    host.start();
    Url::setAllRootsHost("127.0.0.1:" + std::to_string(host.port()));
    hostsim::installRouteNetwork(host);
    auto fs = hostsim::installFlightSearch(host, {DeploymentConfig::text(DeploymentConfig::kFieldKey),
                                                  DeploymentConfig::text(DeploymentConfig::kMessageKey),
                                                  DeploymentConfig::text(DeploymentConfig::kInitVector)});
    // The flight reply, and the main thread's CPU clock read as the host hands it out.
    auto reply = std::make_shared<std::string>();
    std::atomic<double> handedOut{0};
    host.route(hostsim::FlightSearchHost::kFlightsPath, [reply, &handedOut](const hostsim::Request&) {
        auto r = hostsim::Reply::text(200, *reply, {{"Content-Type", "application/json"}});
        handedOut = mainCpuMs();
        return r;
    });

    auto window = std::make_shared<ui::Window>();
    auto query = std::make_shared<FlightQueryViewController>();
    auto nav = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    ui::testing::Driver driver;
    driver.settle();
    nav->push(FlightTabBar::create(query, nullptr), false);
    driver.settle();
    auto& loop = foundation::RunLoop::main();
    if (!loop.runUntil([&] { return query->isCalendarLoaded(); }, 20.0)) {
        std::printf("the query screen did not load\n");
        bench::removeTemporaries();
        return 1;
    }
    driver.settle();
    *reply = bench::flightReply(*fs, today, kFlights, kFares);

    const auto depth = nav->viewControllers().size();
    std::vector<double> fromTap, fromReply, wallMs;
    bool ok = true;
    for (int i = 0; i < rounds + 3 && ok; ++i) {
        const auto wall0 = std::chrono::steady_clock::now();
        const double cpu0 = mainCpuMs();
        ok = driver.tap(query->searchButton());
        std::shared_ptr<FlightDisplayViewController> results;
        ok = ok && loop.runUntil(
                       [&] {
                           if (nav->viewControllers().size() <= depth) return false;
                           results = std::dynamic_pointer_cast<FlightDisplayViewController>(nav->viewControllers().back());
                           return results != nullptr;
                       },
                       20.0);
        if (!ok) break;
        results->view()->layoutIfNeeded();
        const double cpu1 = mainCpuMs();
        const auto wall1 = std::chrono::steady_clock::now();
        ok = results->curFlightsArray().size() == kFlights;
        if (i >= 3) { // the first rounds warm the caches
            fromTap.push_back(cpu1 - cpu0);
            fromReply.push_back(cpu1 - handedOut.load());
            wallMs.push_back(std::chrono::duration<double, std::milli>(wall1 - wall0).count());
        }
        driver.settle();
        nav->popTo(nav->viewControllers()[depth - 1], false);
        driver.settle();
        loop.runUntil([] { return foundation::Dispatch::globalPending() == 0; }, 5.0);
        driver.runUntilIdle();
    }
    bench::removeTemporaries();
    if (!ok) {
        std::printf("a search did not reach the results screen\n");
        return 1;
    }
    const auto t = bench::percentiles(fromTap), r = bench::percentiles(fromReply), w = bench::percentiles(wallMs);
    std::printf("results screen, %d flights x %d fares, %d searches, main-thread CPU:\n", kFlights, kFares, rounds);
    std::printf("  from the reply handed out to laid out: p10 %.2f ms  p50 %.2f ms  (goal <= 4)\n", r.p10, r.p50);
    std::printf("  from the tap on 查询 to laid out:       p10 %.2f ms  p50 %.2f ms\n", t.p10, t.p50);
    std::printf("  wall time, tap to on top:               p10 %.2f ms  p50 %.2f ms  (goal <= 10)\n", w.p10, w.p50);
    return 0;
}
