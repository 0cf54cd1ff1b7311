/*
 * Turns the form's texts into request fields and sends them, leaving the choice of handler to the
 * shared account request.
 */
#include "classes/account/password/ForgetPwdEngine.h"

#include "classes/common/MyMD5.h"
#include "classes/common/StringUtil.h"
#include "classes/common/Url.h"

BaseEngine::Params ForgetPwdEngine::resetFields(const ForgetPwdArguments& a, const std::string& code) {
    // The digest is taken of the trimmed password, so it cannot be turned back into the typed text
    // later.
    return {{"phoneNo", StringUtil::convertEmpty(a.txtPhone)},
            {"password", MyMD5::md5(StringUtil::trim(a.txtNewPassword))},
            {"validateCode", StringUtil::trim(code)}};
}

void ForgetPwdEngine::getLostPwd(const Params& fields, AccountReplyHandler success, AccountTextHandler error) {
    auto op = operationWithURLString(Url::appendToTovane3GRootUrl(kResetPath), fields);
    sendAccountRequest(*this, op, accountReplyTexts("statusCode", "statusDescription"), std::move(success),
                       std::move(error));
}
