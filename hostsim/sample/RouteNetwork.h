#pragma once
// The airline's route network as the demo host serves it: the route reply and its version
// files in four languages, and the geocoding relay (reverse and forward) over the same cities.
#include <string>

#include <nlohmann/json.hpp>

namespace hostsim {
class FakeHost;

// Installs the route reply, the two version files and the two geocoding actions.
void installRouteNetwork(FakeHost& host);
// The route reply for a request language code ("zh_CN", "zh_HK", "en_US", "ja_JP").
nlohmann::ordered_json sampleRouteNetwork(const std::string& lang);
// The version the sample's version files announce.
inline constexpr const char* kSampleRouteVersion = "2026.12.01";
} // namespace hostsim
