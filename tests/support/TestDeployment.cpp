#include "tests/support/TestDeployment.h"

#include "classes/common/DeploymentConfig.h"

namespace testdeploy {
void install() {
    DeploymentConfig::reset();
    DeploymentConfig::set(DeploymentConfig::kFieldKey, kFieldKey);
    DeploymentConfig::set(DeploymentConfig::kMessageKey, kMessageKey);
    DeploymentConfig::set(DeploymentConfig::kInitVector, kInitVector);
    DeploymentConfig::set(DeploymentConfig::kAesKeyWord, kAesKeyWord);
    DeploymentConfig::set(DeploymentConfig::kDeviceHashPrefix, kDeviceHashPrefix);
}

} // namespace testdeploy
