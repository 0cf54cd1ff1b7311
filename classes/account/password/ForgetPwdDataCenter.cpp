/*
 * Routes the static reset call through the process-wide instance to its engine, so callers need no
 * object; the handlers are moved along, not called here.
 */
#include "classes/account/password/ForgetPwdDataCenter.h"

#include "classes/common/SharedInstance.h"

namespace {
SharedInstance<ForgetPwdDataCenter> gForgetPwdDataCenter;
}

std::shared_ptr<ForgetPwdDataCenter> ForgetPwdDataCenter::sharedInstance() { return gForgetPwdDataCenter.get(); }

void ForgetPwdDataCenter::getLostPwd(const BaseEngine::Params& fields, AccountReplyHandler success,
                                     AccountTextHandler error) {
    sharedInstance()->currentEngine()->getLostPwd(fields, std::move(success), std::move(error));
}
