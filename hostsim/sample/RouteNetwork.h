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
// An airport by its code (a served city's code names the city's airport; "PVG" is Shanghai's
// second), named in a request language without its city ("首都机场", "Capital Airport"): the
// client writes it after the city's name.
std::string sampleAirportName(const std::string& code, const std::string& lang);
// The same without the word airport ("首都", "Capital"); empty for a code of no airport.
std::string sampleAirportShortName(const std::string& code, const std::string& lang);
// The same with its city, for where it stands alone ("北京首都机场", "Beijing Capital Airport").
std::string sampleAirportFullName(const std::string& code, const std::string& lang);
// A full airport name in simplified Chinese in a request language; any other text as
// sampleSpeakCities gives it.
std::string sampleSpeakAirport(const std::string& text, const std::string& lang);
// A text that names served cities and their airports in simplified Chinese ("北京→上海",
// "北京PEK", "北京机场") with those names in a request language.
std::string sampleSpeakCities(std::string text, const std::string& lang);
// The version the sample's version files announce.
inline constexpr const char* kSampleRouteVersion = "2026.12.01";
} // namespace hostsim
