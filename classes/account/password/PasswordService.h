#pragma once
// The facade of the SMS-code requests that the registration, loyalty and reset screens call:
// one process-wide instance over one engine. Each call returns at once; exactly one handler
// runs later on the main thread (the success handler gets the whole reply).
#include <memory>
#include <string>

#include "classes/account/AccountRequest.h"

class PasswordAccess;

class PasswordService {
public:
    PasswordService();
    static std::shared_ptr<PasswordService> sharedInstance();
    std::shared_ptr<PasswordAccess> currentEngine() const { return currentEngine_; }

    // isRegisterPlumera: the registration applies for loyalty membership too.
    static void sendSmsCodeForRegist(const std::string& phone, bool isRegisterPlumera, AccountReplyHandler success,
                                     AccountTextHandler error);
    static void sendSmsCodeForForget(const std::string& phone, AccountReplyHandler success, AccountTextHandler error);

private:
    std::shared_ptr<PasswordAccess> currentEngine_;
};
