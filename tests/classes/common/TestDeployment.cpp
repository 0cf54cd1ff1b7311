/*
 * Installs fixed test keys and the hash prefix through a BeforeTest hook that is registered during
 * static initialisation.
 */
#include "tests/classes/common/TestDeployment.h"

#include "classes/common/DeploymentConfig.h"
#include "tests/support/TestHooks.h"

namespace testdeploy {
void install() {
    // Clears values set earlier, such as hosts, before the test values go in.
    DeploymentConfig::reset();
    DeploymentConfig::set(DeploymentConfig::kFieldKey, kFieldKey);
    DeploymentConfig::set(DeploymentConfig::kMessageKey, kMessageKey);
    DeploymentConfig::set(DeploymentConfig::kInitVector, kInitVector);
    DeploymentConfig::set(DeploymentConfig::kAesKeyWord, kAesKeyWord);
    DeploymentConfig::set(DeploymentConfig::kDeviceHashPrefix, kDeviceHashPrefix);
}

namespace {
// The variable exists so that its initialiser runs and adds the hook.
const bool registered = [] {
    lanyu::testing::addHook(lanyu::testing::HookTime::BeforeTest, install);
    return true;
}();
} // namespace
} // namespace testdeploy
