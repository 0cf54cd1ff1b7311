/*
 * Declares the shared object that holds the request engine: the static call finds the engine
 * through sharedInstance(), and code that needs the engine itself gets shared ownership of it from
 * currentEngine().
 */
#pragma once
// The one front of the personal-information request.
#include <functional>
#include <memory>
#include <string>

#include "classes/account/info/ChangePersonInfoEngine.h"

class ChangePersonInfoDataCenter {
public:
    static std::shared_ptr<ChangePersonInfoDataCenter> sharedInstance();

    std::shared_ptr<ChangePersonInfoEngine> currentEngine() const { return currentEngine_; }

    static void changPersonInfo(const ChangInfoArguments& args, std::function<void(const nlohmann::json&)> success,
                                std::function<void(const std::string&)> error);

    ChangePersonInfoDataCenter();

private:
    std::shared_ptr<ChangePersonInfoEngine> currentEngine_;
};
