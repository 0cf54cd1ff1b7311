#pragma once
// The older loyalty application's engine. Its one operation was never given a body: it sends
// nothing and calls neither handler.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "classes/account/plumera/PuluoApplicationArgument.h"
#include "classes/common/BaseEngine.h"

class PuluoApplicationEngine : public BaseEngine {
public:
    void puluoApplicationData_Engine(const PuluoApplicationArgument& /*argument*/,
                                     std::function<void(const nlohmann::json&)> /*success*/,
                                     std::function<void(const std::string&)> /*error*/) {}
};
