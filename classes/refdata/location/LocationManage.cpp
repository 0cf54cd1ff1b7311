/*
 * Keeps two shared position records, each made on first request and replaceable by a setter. One
 * mutex guards both pointers, but not the fields of the records handed out.
 */
#include "classes/refdata/location/LocationManage.h"

#include "classes/common/SharedInstance.h"

namespace {
SharedInstance<LocationManage> gLocationManageInstance;
} // namespace

std::shared_ptr<LocationManage> LocationManage::shareInstance() {
    return gLocationManageInstance.get();
}

std::shared_ptr<LocationInfo> LocationManage::userLocation() {
    std::lock_guard lock(mutex_);
    // Testing and creating under the lock gives two simultaneous first callers the same record.
    // Setting null therefore leads to a fresh, empty record on the next read.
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
