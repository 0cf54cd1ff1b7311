#pragma once
// The facade of the password reset: one process-wide instance over one engine; the handlers
// pass their argument on unchanged.
#include <memory>

#include "classes/account/password/ForgetPwdEngine.h"

class ForgetPwdDataCenter {
public:
    ForgetPwdDataCenter() : currentEngine_(std::make_shared<ForgetPwdEngine>()) {}
    static std::shared_ptr<ForgetPwdDataCenter> sharedInstance();
    std::shared_ptr<ForgetPwdEngine> currentEngine() const { return currentEngine_; }

    static void getLostPwd(const BaseEngine::Params& fields, AccountReplyHandler success, AccountTextHandler error);

private:
    std::shared_ptr<ForgetPwdEngine> currentEngine_;
};
