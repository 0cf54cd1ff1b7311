/*
 * Passes each static call to the engine of one shared instance and returns without waiting for the
 * answer. The handlers are moved through to PasswordAccess, which picks the address and the reply
 * fields.
 */
#include "classes/account/password/PasswordService.h"

#include "classes/account/password/PasswordAccess.h"
#include "classes/common/SharedInstance.h"

namespace {
SharedInstance<PasswordService> gPasswordService;
}

// Defined here because the header only declares PasswordAccess, and creating one needs the full
// type.
PasswordService::PasswordService() : currentEngine_(std::make_shared<PasswordAccess>()) {}

std::shared_ptr<PasswordService> PasswordService::sharedInstance() { return gPasswordService.get(); }

void PasswordService::sendSmsCodeForRegist(const std::string& phone, bool isRegisterPlumera,
                                           AccountReplyHandler success, AccountTextHandler error) {
    sharedInstance()->currentEngine()->sendSmsCodeForRegist(phone, isRegisterPlumera, std::move(success),
                                                            std::move(error));
}

void PasswordService::sendSmsCodeForForget(const std::string& phone, AccountReplyHandler success,
                                           AccountTextHandler error) {
    sharedInstance()->currentEngine()->sendSmsCodeForForget(phone, std::move(success), std::move(error));
}
