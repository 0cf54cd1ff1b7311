/*
 * Guards the blocking change: the customer id must be present and not empty, while an absent
 * password is passed on as empty text.
 */
#include "classes/account/password/ChangePasswordService.h"

#include "classes/account/password/ChangePasswordAccess.h"

bool ChangePasswordService::updatePWD(const std::optional<std::string>& currentPwd,
                                      const std::optional<std::string>& newPwd,
                                      const std::optional<std::string>& custId) {
    if (!custId || custId->empty()) return false;
    return ChangePasswordAccess().updatePWD(currentPwd.value_or(""), newPwd.value_or(""), *custId);
}
