/*
 * Hands a registration to the shared instance's engine, which the constructor creates and nothing
 * replaces, so it is used without a null check.
 */
#include "classes/account/register/RegistDataCenter.h"

#include "classes/common/SharedInstance.h"

namespace {
SharedInstance<RegistDataCenter> gRegistDataCenter;
}

std::shared_ptr<RegistDataCenter> RegistDataCenter::sharedInstance() { return gRegistDataCenter.get(); }

void RegistDataCenter::regist(const RegisterArguments& arguments, RegistSuccessHandler success,
                              AccountTextHandler error) {
    sharedInstance()->currentEngine()->regist(arguments, std::move(success), std::move(error));
}
