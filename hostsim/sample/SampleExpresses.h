#pragma once
// The demo's express applications: twelve for the demo account (its newest waybill failed in
// its third status, with a reason; another failed without one), and a second account whose
// count runs one ahead of the eight it holds (nine over two pages).
#include <memory>

#include "hostsim/protocol/ExpressRoutes.h"

namespace hostsim {
class FakeHost;

void fillSampleExpresses(ExpressHost& eh, const std::string& userId, const std::string& shortUserId);
std::shared_ptr<ExpressHost> installSampleExpresses(FakeHost& host);
} // namespace hostsim
