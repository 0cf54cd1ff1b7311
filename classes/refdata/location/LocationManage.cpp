#include "classes/refdata/location/LocationManage.h"

namespace {
std::mutex gInstanceMutex;
std::shared_ptr<LocationManage> gInstance;
} // namespace

std::shared_ptr<LocationManage> LocationManage::shareInstance() {
    std::lock_guard lock(gInstanceMutex);
    if (!gInstance) gInstance = std::make_shared<LocationManage>();
    return gInstance;
}

void LocationManage::reset() {
    std::lock_guard lock(gInstanceMutex);
    gInstance.reset();
}

std::shared_ptr<LocationInfo> LocationManage::userLocation() {
    std::lock_guard lock(mutex_);
    if (!userLocation_) userLocation_ = std::make_shared<LocationInfo>();
    return userLocation_;
}

void LocationManage::setUserLocation(std::shared_ptr<LocationInfo> info) {
    std::lock_guard lock(mutex_);
    userLocation_ = std::move(info);
}

std::shared_ptr<LocationInfo> LocationManage::calcLocation() {
    std::lock_guard lock(mutex_);
    if (!calcLocation_) calcLocation_ = std::make_shared<LocationInfo>();
    return calcLocation_;
}

void LocationManage::setCalcLocation(std::shared_ptr<LocationInfo> info) {
    std::lock_guard lock(mutex_);
    calcLocation_ = std::move(info);
}
