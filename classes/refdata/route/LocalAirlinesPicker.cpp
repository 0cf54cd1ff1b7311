/*
 * Loads the archived route tables and hands them out as shared, unchanging snapshots. A reader
 * keeps the snapshot it took even when a later load replaces it.
 */
#include "classes/refdata/route/LocalAirlinesPicker.h"

#include "classes/common/SharedInstance.h"
#include "classes/refdata/route/RouteArchive.h"
#include "classes/refdata/route/VersionBaseAirlinesCache.h"
#include "platform/foundation/KeyedArchiver.h"

namespace {
SharedInstance<LocalAirlinesPicker> gLocalAirlinesPickerInstance;
} // namespace

std::shared_ptr<LocalAirlinesPicker> LocalAirlinesPicker::initSingletonInstance() {
    return gLocalAirlinesPickerInstance.get();
}

void LocalAirlinesPicker::initLocalCityAndAirlinesInfo() {
    auto root = foundation::KeyedArchiver::unarchiveObjectWithFile(VersionBaseAirlinesCache::archivePath());
    if (!root || !root->dictionary() || root->dictionary()->empty()) return;
    // Decoding runs before the lock is taken, so readers do not wait for it, and an exception from
    // it leaves the previous tables in place.
    auto fresh = std::make_shared<const AirlinesTables>(RouteArchive::decode(*root));
    std::lock_guard lock(mutex_);
    tables_ = std::move(fresh);
}

std::shared_ptr<const AirlinesTables> LocalAirlinesPicker::tables() const {
    std::lock_guard lock(mutex_);
    return tables_;
}
