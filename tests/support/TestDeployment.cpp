/*
 * Gives the client the test values of the header as its deployment configuration.
 */
#include "tests/support/TestDeployment.h"

#include "classes/common/DeploymentConfig.h"
#include "tests/support/SharedState.h"

namespace testdeploy {
void install() {
    // Dropped first, so that no value set earlier outlives the five set below.
    lanyu::testing::dropShared<DeploymentConfig>();
    DeploymentConfig::set(DeploymentConfig::kFieldKey, kFieldKey);
    DeploymentConfig::set(DeploymentConfig::kMessageKey, kMessageKey);
    DeploymentConfig::set(DeploymentConfig::kInitVector, kInitVector);
    DeploymentConfig::set(DeploymentConfig::kAesKeyWord, kAesKeyWord);
    DeploymentConfig::set(DeploymentConfig::kDeviceHashPrefix, kDeviceHashPrefix);
}

} // namespace testdeploy
