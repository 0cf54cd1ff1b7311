/*
 * Hands the asynchronous password change to the engine that the shared instance creates in its
 * constructor. The static updatePWD() fetches that instance itself, so callers need none of their
 * own, and both handlers are moved on without a wrapper.
 */
#include "classes/account/password/ChangePwdDataCenter.h"

#include "classes/account/password/ChangePwdEngine.h"
#include "classes/common/SharedInstance.h"

namespace {
SharedInstance<ChangePwdDataCenter> gChangePwdDataCenter;
}

ChangePwdDataCenter::ChangePwdDataCenter() : currentEngine_(ChangePwdEngine::initWithDefaultSetting()) {}

std::shared_ptr<ChangePwdDataCenter> ChangePwdDataCenter::sharedInstance() { return gChangePwdDataCenter.get(); }

void ChangePwdDataCenter::updatePWD(const std::string& currentPwd, const std::string& newPwd,
                                    const std::string& custId, AccountReplyHandler success,
                                    AccountTextHandler error) {
    sharedInstance()->currentEngine()->updatePWD(currentPwd, newPwd, custId, std::move(success), std::move(error));
}
