// A round-trip flight search whose reply holds 100 flights of 10 fares each: through the data
// centre (key pair, lowest fares and flight query side by side, fields enciphered, the reply
// examined, deciphered and assembled into flights) against bare libcurl posting the same three
// requests with OpenSSL deciphering the same fields (each key scheduled once) and nlohmann-json
// parsing the same reply, walked by reference.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "bench/BareExchange.h"
#include "bench/FlightReply.h"
#include "bench/RatioMain.h"
#include "classes/common/DeploymentConfig.h"
#include "classes/common/Url.h"
#include "classes/flights/search/FlightSearchDataCenter.h"
#include "hostsim/FakeHost.h"
#include "hostsim/protocol/FlightSearchRoutes.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"

namespace {
using nlohmann::json;
using hostsim::FlightSearchHost;

constexpr int kFlights = 100;
// The reply is built from these two counts and both searches check against them. clientSearch also
// expects the last fare to be named "C9", the tenth counting from zero, so a change of kFares has
// to change that name too.
constexpr int kFares = 10;
// The bare search's lowest-fare body spells this same day by hand as 20270310, so the two must be
// changed together.
constexpr const char* kGoDate = "2027-03-10";
constexpr const char* kBackDate = "2027-03-12";

// What both searches share. The vector is the one handed to the host, so host and bare search
// encipher alike, and the three addresses are the ones the bare search posts to.
struct World {
    hostsim::FakeHost host;
    std::shared_ptr<FlightSearchHost> fs;
    std::string initVector;
    std::string keyPairUrl, flightsUrl, minPriceUrl;
};


// Built on the first call and never deleted, so the host keeps answering until the process ends.
// The host is started before its port is read, and the roots are pointed at it before the three
// addresses are made from them.
World& world() {
    static World* w = [] {
        auto* w = new World();
        const auto home = bench::temporary("lanyu-bench-fs");
        foundation::Sandbox::setRoot(home / "home");
        foundation::Keychain::setFilePath(home / "keychain.json");
        w->initVector = DeploymentConfig::text(DeploymentConfig::kInitVector);
        w->host.start();
        w->fs = hostsim::installFlightSearch(w->host,
                                             {DeploymentConfig::text(DeploymentConfig::kFieldKey),
                                              DeploymentConfig::text(DeploymentConfig::kMessageKey), w->initVector});
        const std::string flights = bench::flightReply(*w->fs, kGoDate, kFlights, kFares);
        // The handler holds its own copy of the finished text, so no search waits for the reply to
        // be built again.
        w->host.route(FlightSearchHost::kFlightsPath, [flights](const hostsim::Request&) {
            return hostsim::Reply::text(200, flights, {{"Content-Type", "application/json"}});
        });
        json days = json::array();
        for (int i = 0; i < 7; ++i) days.push_back({{"date", kGoDate}, {"price", "500"}, {"priceDisplay", "￥500"}});
        w->host.route("", FlightSearchHost::kMinPricePath, hostsim::Reply::json(days));
        Url::setAllRootsHost("127.0.0.1:" + std::to_string(w->host.port()));
        w->keyPairUrl = Url::appendToTovane3GRootUrl(FlightSearchHost::kKeyPairPath);
        w->flightsUrl = Url::appendToTovane3GRootUrl(FlightSearchHost::kFlightsPath);
        w->minPriceUrl = Url::appendToTovane3GRootUrl(FlightSearchHost::kMinPricePath);
        return w;
    }();
    return *w;
}

// One search through the data centre, from its call to the assembled lists.
bool clientSearch() {
    // Called for its effect alone: the roots must point at the local host before the request goes
    // out.
    world();
    FlightFilterArg filter;
    filter.fromCityThreeCode = "PEK";
    filter.toCityThreeCode = "SHA";
    filter.firstDate = kGoDate;
    filter.secondDate = kBackDate;
    filter.cabin = "2";
    filter.resvType = 1;
    static const auto minPrice = MinPriceOfSpecSegArg::initWithAll("PEK", "SHA", "", "", kGoDate, 0);
    // Either callback sets done, but only the success one can set ok, so a failed search ends the
    // wait at once and returns false.
    bool done = false, ok = false;
    FlightSearchDataCenter::requestFlightsAndMinPrice_DataCenter(
        filter, minPrice,
        [&](FlightSearchDataCenter::FlightsAndMinPrice r) {
            // The size is compared first, so back() is never called on an empty list of flights.
            const auto& flights = *r.FlightsResult->flights;
            ok = flights.size() == kFlights && flights.back().moreCabins->size() == kFares &&
                 flights.back().moreCabins->back().cabinName == "C9" && r.MinPriceResult.is_array();
            done = true;
        },
        [&](const std::string&) { done = true; });
    // The loop must run before ok is read. If ten seconds pass without a callback, the search
    // counts as failed.
    return foundation::RunLoop::main().runUntil([&] { return done; }, 10.0) && ok;
}

// The least the same search needs: the same posts on one handle, the same fields deciphered.
bool bareSearch() {
    World& w = world();
    static auto* bare = new bench::BarePoster();
    // Kept in clear because each search fetches a new key pair and enciphers them again under its
    // request key, the empty ones included.
    static const char* sealedFields[][2] = {{"fctc", "PEK"}, {"tctc", "SHA"}, {"fac", ""}, {"tac", ""}, {"fd", kGoDate}};
    static const std::string plainFields = "&fdg=&ft=1&ct=-99&cib=0&cabin=2&saleTypeDetail=3&bookSpeak=&isnew=y";
    static const std::string minPriceBody =
        bare->baseBody + "&lcNum=2&fctc=PEK&tctc=SHA&fatc=&tatc=&fd=20270310&fds=&fde=&bookSpeak=&ct=-99&cid=0&ft=0";
    bool ok = bare->post(w.keyPairUrl, bare->baseBody);
    // A reply that is not JSON parses to a discarded value instead of throwing, and a failed post
    // leaves null. Neither is an array, so the next test catches both before the pair is indexed.
    const json pair = ok ? json::parse(bare->sink, nullptr, false) : json();
    ok = pair.is_array() && pair.size() == 2;
    ok = ok && bare->post(w.minPriceUrl, minPriceBody) && json::parse(bare->sink, nullptr, false).is_array();
    if (!ok) return false;
    // The first key of the pair enciphers the request's fields, the second opens those of the
    // reply.
    const std::string requestKey = bench::keyOf(bench::shortened(pair[0].get<std::string>()));
    const std::string replyKey = bench::keyOf(bench::shortened(pair[1].get<std::string>()));
    std::string body = bare->baseBody + plainFields;
    // Escaping comes last because Base64 can yield "+", "/" and "=", which a form body would
    // misread.
    for (const auto& [name, plain] : sealedFields)
        body += std::string("&") + name + "=" +
                bench::escaped(bench::b64(bench::des3(true, plain, requestKey, w.initVector, bare->cipher).value_or("")));
    ok = bare->post(w.flightsUrl, body);
    const json reply = ok ? json::parse(bare->sink, nullptr, false) : json();
    auto open = [&](const json& v) {
        return bench::decipherField(v.get<std::string>(), replyKey, w.initVector, bare->cipher);
    };
    // The type is tested first because value() throws on anything but an object.
    ok = ok && reply.is_object() && reply.value("statusCode", "") == "Y";
    if (!ok) return false;
    // Walked by reference: the list is the reply's own, as the client's is.
    const json& list = reply.at("flightQueryList");
    if (list.size() != kFlights) return false;
    // Three fields per flight and three per fare make 100 x (3 + 10 x 3) = 3,300 decipherings a
    // search. After one fails, the rest are skipped. Indexing a const json does not check for a
    // missing key, so the reply must carry each name used here.
    for (const auto& item : list) {
        ok = ok && open(item["segId"]) && open(item["minCabinName"]) && open(item["minCabinPrice"]);
        for (const auto& fare : item["moreCabins"]["listNormCabin"])
            ok = ok && open(fare["cabinName"]) && open(fare["cabinPrice"]) && open(fare["cabinPriceDisplay"]);
    }
    return ok;
}

void BM_ClientFlightSearch(benchmark::State& state) {
    for (auto _ : state)
        if (!clientSearch()) {
            state.SkipWithError("search failed");
            break;
        }
    // Work still queued on the main loop is run here, outside the timed loop, so it does not fall
    // into a later measurement.
    foundation::RunLoop::main().runUntilIdle();
}
// Wall time is used because a search spends part of its time waiting for replies, which the
// thread's CPU time would leave out.
BENCHMARK(BM_ClientFlightSearch)->UseRealTime()->MinTime(1.0);

void BM_BareFlightSearch(benchmark::State& state) {
    for (auto _ : state)
        if (!bareSearch()) {
            state.SkipWithError("search failed");
            break;
        }
}
BENCHMARK(BM_BareFlightSearch)->UseRealTime()->MinTime(1.0);

} // namespace

int main(int argc, char** argv) {
    return bench::runWithRatio(argc, argv,
                               "round-trip flight search, 100 flights x 10 fares (vs libcurl + OpenSSL + nlohmann-json)", 1.20,
                               clientSearch, bareSearch);
}
