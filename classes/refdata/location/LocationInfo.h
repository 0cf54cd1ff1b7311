#pragma once
// One position and what geocoding said about it. Texts read "" while unset. Used on the main
// thread; callers that geocode elsewhere copy the latitude and longitude texts first.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/device/Location.h"

class LocationInfo {
public:
    std::optional<device::Location> currentLocation;
    std::string latitude;  // "%f"
    std::string longitude; // "%f"
    std::string status;    // of the last reverse-geocoding reply, as text
    std::string formattedAddress;
    std::string city;
    std::string district;
    std::string province;
    std::string street;
    std::string streetNumber;
    std::string business;
    std::string cityCode;
    std::string cityId;
    std::string country;
    std::string pois;
    std::int32_t msgCode = 0;

    // Address fields of a reverse-geocoding reply whose "status" is 0; other replies change
    // nothing.
    void bindAddressData(const nlohmann::json& reply);
    // Latitude and longitude of a forward-geocoding reply whose "status" is 0.
    void bindLatData(const nlohmann::json& reply);
};
