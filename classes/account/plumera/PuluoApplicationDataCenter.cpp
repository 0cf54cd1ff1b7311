/*
 * Routes an application from the static call to the shared instance's engine.
 */
#include "classes/account/plumera/PuluoApplicationDataCenter.h"

#include "classes/common/SharedInstance.h"

namespace {
SharedInstance<PuluoApplicationDataCenter> puluoHolder;
}

std::shared_ptr<PuluoApplicationDataCenter> PuluoApplicationDataCenter::sharedInstance() { return puluoHolder.get(); }

void PuluoApplicationDataCenter::loginData_Engine(const PuluoApplicationArgument& argument,
                                                  std::function<void(const nlohmann::json&)> success,
                                                  std::function<void(const std::string&)> error) {
    // The engine pointer is tested because the class starts it as null and has no setter; the
    // handlers are moved only when there is an engine to take them.
    if (auto engine = sharedInstance()->currentEngine())
        engine->puluoApplicationData_Engine(argument, std::move(success), std::move(error));
}
