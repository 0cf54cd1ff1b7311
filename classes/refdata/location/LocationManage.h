#pragma once
// The two shared positions: the device's own (written on every fix) and a looked-up one.
#include <memory>
#include <mutex>

#include "classes/refdata/location/LocationInfo.h"

class LocationManage {
public:
    static std::shared_ptr<LocationManage> shareInstance();

    std::shared_ptr<LocationInfo> userLocation();
    void setUserLocation(std::shared_ptr<LocationInfo> info);
    std::shared_ptr<LocationInfo> calcLocation();
    void setCalcLocation(std::shared_ptr<LocationInfo> info);

private:
    std::mutex mutex_;
    std::shared_ptr<LocationInfo> userLocation_;
    std::shared_ptr<LocationInfo> calcLocation_;
};
