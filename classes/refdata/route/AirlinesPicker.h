#pragma once
// The process-wide owner of the route network: the network loaded for one interface language,
// the load checks, the synchronous and versioned loads, and the default and remembered cities
// every query screen starts from. The network is an immutable snapshot swapped under a lock,
// so loads on background threads never change tables a reader is walking.
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "classes/refdata/route/AirlinesInfo.h"

class AirlinesPicker {
public:
    static std::shared_ptr<AirlinesPicker> initSingletonInstance();

    // Load checks: YES when the caller must (re)load. The first check in a new language
    // drops the network of the old one.
    bool isMemoryDataEmpty();
    bool isUnloadinglocalAirlines();
    // The route network's reply body as it came, asked with the blocking request (the flight
    // accessor offers it as its own). Any failure is a CacheException named "CacheException"
    // with "航线资源更新失败!".
    static std::string queryAirlinesData();
    // Blocking download and parse; raises CacheException or the parse failure.
    void requestAirlineData();
    // Replaces the network with the one in the reply; nothing for an empty body. Raises the
    // parse failure (no name, "解析失败") and keeps the old network on a bad reply.
    void parseDataForAirline(const std::optional<std::string>& body);
    // Brings the on-device archive up to date, then loads it. Blocking.
    void synCacheAndGetAirlines();
    std::optional<DestCity> getFristFromCity() const;
    std::optional<DestCity> getFristToCityByFromCity(const std::optional<DestCity>& from) const;

    std::shared_ptr<const AirlinesInfo> airlines() const;
    void setAirlines(std::shared_ptr<const AirlinesInfo> info);
    std::optional<std::string> languageValue() const;
    void setLanguageValue(std::optional<std::string> language);

    // City preferences of the current interface language.
    static std::filesystem::path dataFilePath();
    static std::string getPreference(const std::string& key);
    // An absent or empty value removes the key.
    static void writePreference(const std::string& key, const std::optional<std::string>& value);
    static void recordUserFromCity(const DestCity& city);
    static void recordUserToCity(const DestCity& city);

    static std::optional<DestCity> getDefaultFromCity();
    static std::optional<DestCity> getDefaultToCity(const std::optional<DestCity>& from);
    static std::optional<DestCity> locationToDestCity(const std::optional<CityDirectory>& directory,
                                                      const std::string& cityName);
    static std::optional<std::string> getThreeCodeByCityName(const std::string& name);
    static std::optional<DestCity> getDefaultFromCityForDelivery();
    static std::optional<CityDirectory> getToCitysForDelivery(const std::optional<DestCity>& from);
    static std::optional<DestCity> getFristInternalToCityByFromCity(const std::optional<DestCity>& from);
    static bool checkFromCity(const std::optional<DestCity>& from, const std::optional<DestCity>& to);

    // The first city of a directory: hot list, else the first letter, else the first area.
    static std::optional<DestCity> firstCityOf(const std::optional<CityDirectory>& directory);

private:
    bool needsLoad();

    mutable std::mutex mutex_;
    std::shared_ptr<const AirlinesInfo> airlines_;
    std::optional<std::string> languageValue_;
};
