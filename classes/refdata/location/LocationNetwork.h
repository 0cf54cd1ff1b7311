#pragma once
// Locates the device and relays geocoding through the main service. The shared instance serves
// the start-up locate and the taxi address form; screens may make their own. Every instance
// writes fixes, converted to the national datum inside China, into the shared user position.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "classes/common/BaseEngine.h"
#include "classes/refdata/location/LocationNetworkDelegate.h"
#include "platform/device/LocationManager.h"

class LocationManage;

class LocationNetwork : public BaseEngine,
                        public device::LocationManagerDelegate,
                        public std::enable_shared_from_this<LocationNetwork> {
public:
    using Success = std::function<void(const nlohmann::json&)>;
    using Failure = std::function<void(const std::string&)>;

    static std::shared_ptr<LocationNetwork> shareInstance();
    static std::shared_ptr<LocationNetwork> create();

    // Returns at once; on the main queue asks for when-in-use permission (system 8 and later)
    // and starts updates.
    void startLocation();
    void stopLocation();

    std::shared_ptr<device::LocationManager> locationManageSystem();
    std::shared_ptr<LocationManage> locationManageCustom();
    void setDelegate(std::weak_ptr<LocationNetworkDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<LocationNetworkDelegate> delegate() const { return delegate_.lock(); }

    // Reverse and forward geocoding through the service; callable from any thread, the
    // handlers run on the main thread.
    void getAddressListBaiduMapLat(const std::string& lat, const std::string& lon, Success success,
                                   Failure errorHandler);
    void getAddressListBaiduMapForAddress(const std::optional<std::string>& address, Success success,
                                          Failure errorHandler);
    // Blocking twins; the parsed reply or nothing. Network failures are raised.
    std::optional<nlohmann::json> getAdrByLocationLat(const std::string& lat, const std::string& lon);
    std::optional<nlohmann::json> getLatLngByBaiduMapForAddress(const std::optional<std::string>& address);

    // device::LocationManagerDelegate
    void didUpdateToLocation(device::LocationManager&, const std::optional<device::Location>& newLocation,
                             const std::optional<device::Location>& oldLocation) override;
    void didFailWithError(device::LocationManager&, const device::LocationError& error) override;

    static constexpr const char* kReversePath =
        "tovane3g/remote/wr/searchAddressList.wr?action=getAddressByBaiduMapForLatLng";
    static constexpr const char* kForwardPath =
        "tovane3g/remote/wr/searchAddressList.wr?action=getLatLngByBaiduMapForAddress";

private:
    void geocode(const char* path, const Params& fields, Success success, Failure errorHandler);

    std::shared_ptr<device::LocationManager> manager_;
    std::shared_ptr<LocationManage> custom_;
    std::weak_ptr<LocationNetworkDelegate> delegate_;
};
