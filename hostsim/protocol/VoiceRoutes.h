#pragma once
// The voice assistant's two e-business answers on the fake host: the weather of a city
// ("cityName", in the interface language "lang") and the food near a place or position, each a
// short HTML fragment as the body. A test can make the next weather body non-UTF-8 bytes, and
// read the fields of the last request on each path.
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace hostsim {

class FakeHost;

class VoiceHost {
public:
    static constexpr const char* kWeatherPath = "ZOzedevidIruvurir/m/weatherRemote/getAirportWeather";
    static constexpr const char* kFoodPath = "ZOzedevidIruvurir/m/foodRemote/query";

    // The next weather body is bytes that are not UTF-8.
    void sendNonUtf8Next();
    // The fields of the last request on the path (empty: none came).
    std::map<std::string, std::string> lastFields(const std::string& path) const;

    static std::string weatherHtml(const std::string& city);
    static std::string foodHtml(const std::string& place);

private:
    friend std::shared_ptr<VoiceHost> installVoice(FakeHost& host);
    mutable std::mutex mutex_;
    bool nonUtf8Next_ = false;
    std::map<std::string, std::map<std::string, std::string>> last_;
};

std::shared_ptr<VoiceHost> installVoice(FakeHost& host);

} // namespace hostsim
