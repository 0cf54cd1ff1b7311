#pragma once
// The demo's airport guide: airports under B, C, S and X (上海虹桥机场 with two terminals, one
// airport with one terminal, one with none, names beginning with 长, 重 and 厦), and for the
// second Hongqiao terminal its airlines, transport, facilities, services, shops and lodging.
#include <nlohmann/json.hpp>

namespace hostsim {
class FakeHost;
// The guide as installAirportGuide() reads it.
nlohmann::json airportGuideSample();
void installAirportGuideSample(FakeHost& host);
} // namespace hostsim
