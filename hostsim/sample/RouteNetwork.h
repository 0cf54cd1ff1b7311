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
// A served city's name in a request language, by its code ("PEK"); the code when no served
// city has it.
std::string sampleCityName(const std::string& code, const std::string& lang);
// The same by its simplified Chinese name ("北京"); the name as given when no served city has it.
std::string sampleCityNameOf(const std::string& simplified, const std::string& lang);
// The airport of a served city by its code, named in a request language ("北京机场",
// "Beijing Airport").
std::string sampleAirportName(const std::string& code, const std::string& lang);
// A text that names served cities and their airports in simplified Chinese ("北京→上海",
// "北京PEK", "北京机场") with those names in a request language.
std::string sampleSpeakCities(std::string text, const std::string& lang);
// The version the sample's version files announce.
inline constexpr const char* kSampleRouteVersion = "2026.12.01";
} // namespace hostsim
