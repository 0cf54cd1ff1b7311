#pragma once
// The routes the demo runs against: what the airline's hosts answer on the main road.
namespace hostsim {
class FakeHost;
void installSampleData(FakeHost& host);
} // namespace hostsim
