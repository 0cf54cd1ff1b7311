#pragma once
// A fuzz target of the client: its own device (FuzzDevice.h) and dummy deployment values (the
// cipher keys the client reads from its deployment configuration), installed once.
#include "classes/common/DeploymentConfig.h"
#include "fuzz/FuzzDevice.h"

namespace fuzzdevice {

inline void client() {
    static const bool once = [] {
        (void)folder();
        DeploymentConfig::set(DeploymentConfig::kFieldKey, "FuzzFieldKey012345678901");
        DeploymentConfig::set(DeploymentConfig::kMessageKey, "FuzzMessageKey0123456789");
        DeploymentConfig::set(DeploymentConfig::kInitVector, "13572468");
        DeploymentConfig::set(DeploymentConfig::kAesKeyWord, "fuzzaesk");
        DeploymentConfig::set(DeploymentConfig::kDeviceHashPrefix, "FuzzPfx9#");
        return true;
    }();
    (void)once;
}

} // namespace fuzzdevice
