#pragma once
// The demo's fare watches: one of each status for the demo account, the on-sale one on a
// sample route whose lowest fares in its window lie under its cap, so buying it finds flights.
#include <memory>
#include <string>

#include "hostsim/protocol/FareWatchRoutes.h"

namespace hostsim {
class FakeHost;

// The on-sale watch's route and window start (for tests that buy it).
struct SampleOnSaleWatch {
    std::string from, to;
    std::string earliest, latest;
    int cap = 0;
};
SampleOnSaleWatch sampleOnSaleWatch();

void fillSampleFareWatches(FareWatchHost& fw, const std::string& userId);
std::shared_ptr<FareWatchHost> installSampleFareWatches(FakeHost& host);
} // namespace hostsim
