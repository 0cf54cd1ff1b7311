/*
 * Hands the reset to a ForgetPasswordAccess made for that one call.
 */
#include "classes/account/password/ForgetPasswordService.h"

#include "classes/account/password/ForgetPasswordAccess.h"

void ForgetPasswordService::getLostPwd(const std::map<std::string, std::string>& fields) {
    ForgetPasswordAccess().getLostPwd(fields);
}
