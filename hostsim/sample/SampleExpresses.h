#pragma once
// The demo's express applications: twelve for the demo account (its newest waybill failed in
// its third status, with a reason; another failed without one), and a second account whose
// count runs one ahead of the eight it holds (nine over two pages). They were applied for in
// the weeks before today on the host's clock, the newest three days ago.
#include <memory>
#include <string>

#include "hostsim/protocol/ExpressRoutes.h"

namespace hostsim {
class FakeHost;

// The waybill number of sample n (0 to 11, oldest first): "E", its day "yyyyMMdd" and a serial.
std::string sampleExpressNo(int n);
void fillSampleExpresses(ExpressHost& eh, const std::string& userId, const std::string& shortUserId);
std::shared_ptr<ExpressHost> installSampleExpresses(FakeHost& host);
} // namespace hostsim
