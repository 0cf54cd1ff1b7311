/*
 * Sends a phone number to the address for the kind of code wanted. Plain registration has its own
 * path and reply fields; loyalty registration and password reset share a path and the fields
 * "statusCode" and "statusDescription". The names must match the path, because sendAccountRequest
 * judges the reply by them.
 */
#include "classes/account/password/PasswordAccess.h"

#include "classes/common/Url.h"

void PasswordAccess::sendSmsCodeForRegist(const std::string& phone, bool isRegisterPlumera,
                                          AccountReplyHandler success, AccountTextHandler error) {
    if (!isRegisterPlumera) {
        auto op = operationWithURLString(Url::appendToTovane3GRootUrl(kRegistCodePath), {{"phoneNo", phone}});
        sendAccountRequest(*this, op, accountReplyTexts("ifSuccess", "errMsg"), std::move(success), std::move(error));
        return;
    }
    // Without the flag this would be the same request as sendSmsCodeForForget makes.
    auto op = operationWithURLString(Url::appendToTovane3GRootUrl(kValidateCodePath),
                                     {{"phoneNo", phone}, {"flag", "6"}});
    sendAccountRequest(*this, op, accountReplyTexts("statusCode", "statusDescription"), std::move(success),
                       std::move(error));
}

void PasswordAccess::sendSmsCodeForForget(const std::string& phone, AccountReplyHandler success,
                                          AccountTextHandler error) {
    auto op = operationWithURLString(Url::appendToTovane3GRootUrl(kValidateCodePath), {{"phoneNo", phone}});
    sendAccountRequest(*this, op, accountReplyTexts("statusCode", "statusDescription"), std::move(success),
                       std::move(error));
}
