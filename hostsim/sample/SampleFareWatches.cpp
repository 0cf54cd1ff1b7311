/*
 * Seeds a fare-watch host with four watches whose windows are placed relative to the host's today.
 * installSampleFareWatches creates the host, and fillSampleFareWatches has sampleWatch build each
 * record from a route, a window and a cap. The on-sale one comes from sampleOnSaleWatch, which
 * derives its cap from the timetable's own fares, so a caller asking for it on the same day gets
 * the same route and window.
 */
#include "hostsim/sample/SampleFareWatches.h"

#include <cmath>

#include "hostsim/sample/Accounts.h"
#include "hostsim/sample/SampleTimetable.h"

namespace hostsim {

namespace {
using nlohmann::json;

// Number 0 prefers SHA to PEK when the network has it; otherwise the index wraps round the route
// list, which must not be empty.
std::pair<std::string, std::string> sampleWatchRoute(std::size_t n) {
    const auto& routes = sampleRoutes();
    for (const auto& r : routes)
        if (n == 0 && r.first == "SHA" && r.second == "PEK") return r;
    return routes.at(n % routes.size());
}

json sampleWatch(const std::pair<std::string, std::string>& route, const std::string& earliest,
                 const std::string& latest, int cap, int status, json ways, const char* hours) {
    std::string fromName = route.first, toName = route.second;
    // City names come from the first day within a week that has flights; if none has, the city
    // codes stand in as names.
    for (int i = 0; i < 7; ++i) {
        const auto flights = sampleFlights(route.first, route.second, sampleAddDays(sampleToday(), i));
        if (flights.empty()) continue;
        fromName = flights.front().fromName;
        toName = flights.front().toName;
        break;
    }
    return {{"fromCityCode", route.first}, {"fromCityName", fromName},  {"toCityCode", route.second},
            {"toCityName", toName},        {"earliestDate", earliest}, {"latestDate", latest},
            {"topPrice", cap},             {"mainStatus", status},     {"notifyTimeSegmeng", hours},
            {"createTime", sampleToday()}, {"beginDate", earliest},    {"informInfoList", std::move(ways)}};
}
} // namespace

SampleOnSaleWatch sampleOnSaleWatch() {
    const auto route = sampleWatchRoute(0);
    SampleOnSaleWatch w{route.first, route.second, sampleAddDays(sampleToday(), 7), sampleAddDays(sampleToday(), 14), 0};
    // Under the cap from the window's second day on (the first may be dearer).
    const double second = sampleLowestFare(w.from, w.to, sampleAddDays(w.earliest, 1));
    // Rounding up and adding one keeps the cap strictly above the fare: 519.2 gives 521. Without a
    // fare that day the cap is 9999.
    w.cap = second > 0 ? static_cast<int>(std::ceil(second)) + 1 : 9999;
    return w;
}

void fillSampleFareWatches(FareWatchHost& fw, const std::string& userId) {
    const std::string today = sampleToday();
    const json sms = json::array({{{"INFORM_TYPE", 1}, {"INFROM_ACCOUNT", "13800138000"}}});
    // The windows of the first two watches have already ended, ten and two days ago; those of the
    // last two lie ahead.
    fw.addWatch(userId, sampleWatch(sampleWatchRoute(3), sampleAddDays(today, -20), sampleAddDays(today, -10), 600, 4,
                                    sms, "2100-0900"));
    fw.addWatch(userId, sampleWatch(sampleWatchRoute(2), sampleAddDays(today, -9), sampleAddDays(today, -2), 450, 2,
                                    json::array({{{"INFORM_TYPE", 2}, {"INFROM_ACCOUNT", "traveller@example.com"}}}), ""));
    fw.addWatch(userId, sampleWatch(sampleWatchRoute(1), sampleAddDays(today, 20), sampleAddDays(today, 30), 300, 0,
                                    json::array({{{"INFORM_TYPE", 5}, {"INFROM_ACCOUNT", std::string("ID") + userId}}}),
                                    "0900-2100"));
    const auto onSale = sampleOnSaleWatch();
    fw.addWatch(userId, sampleWatch({onSale.from, onSale.to}, onSale.earliest, onSale.latest, onSale.cap, 3, sms,
                                    "0901-2100"));
}

std::shared_ptr<FareWatchHost> installSampleFareWatches(FakeHost& host) {
    auto fw = installFareWatch(host);
    fillSampleFareWatches(*fw, sampleAccounts().at(0).userId);
    return fw;
}

} // namespace hostsim
