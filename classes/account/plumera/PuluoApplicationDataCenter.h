#pragma once
// The older loyalty application's front. Its engine is never set, so a call reaches nothing
// and neither handler is ever called.
#include <functional>
#include <memory>
#include <string>

#include "classes/account/plumera/PuluoApplicationEngine.h"

class PuluoApplicationDataCenter {
public:
    static std::shared_ptr<PuluoApplicationDataCenter> sharedInstance();

    std::shared_ptr<PuluoApplicationEngine> currentEngine() const { return currentEngine_; }

    static void loginData_Engine(const PuluoApplicationArgument& argument,
                                 std::function<void(const nlohmann::json&)> success,
                                 std::function<void(const std::string&)> error);

private:
    std::shared_ptr<PuluoApplicationEngine> currentEngine_;
};
