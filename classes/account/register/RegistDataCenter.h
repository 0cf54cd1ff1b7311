#pragma once
// The facade of the registration requests: one process-wide instance over one engine; the
// handlers pass their argument on unchanged.
#include <memory>

#include "classes/account/register/RegistEngine.h"

class RegistDataCenter {
public:
    RegistDataCenter() : currentEngine_(std::make_shared<RegistEngine>()) {}
    static std::shared_ptr<RegistDataCenter> sharedInstance();
    std::shared_ptr<RegistEngine> currentEngine() const { return currentEngine_; }

    static void regist(const RegisterArguments& arguments, RegistSuccessHandler success, AccountTextHandler error);

private:
    std::shared_ptr<RegistEngine> currentEngine_;
};
