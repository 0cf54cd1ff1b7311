#pragma once
// The facade of the password change: one process-wide instance over one engine; the handlers
// pass their argument on unchanged.
#include <memory>
#include <string>

#include "classes/account/AccountRequest.h"

class ChangePwdEngine;

class ChangePwdDataCenter {
public:
    ChangePwdDataCenter();
    static std::shared_ptr<ChangePwdDataCenter> sharedInstance();
    std::shared_ptr<ChangePwdEngine> currentEngine() const { return currentEngine_; }

    static void updatePWD(const std::string& currentPwd, const std::string& newPwd, const std::string& custId,
                          AccountReplyHandler success, AccountTextHandler error);

private:
    std::shared_ptr<ChangePwdEngine> currentEngine_;
};
