#include "classes/account/login/LoginService.h"

#include "classes/account/login/LoginAccess.h"
#include "classes/account/login/RememberedLogin.h"
#include "classes/common/CacheUtil.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Values.h"

void LoginService::checkLoginMessage() {
    // The older record sends a password only while automatic login is on: after a logout, or in a
    // run that turned it off, it would sign the traveller in again.
    if (!RememberedLogin::autoLoginOn()) return;
    const auto file = CacheUtil::selectData("LoginMessage.txt", CacheUtil::kDictionary, true);
    const auto* value = file ? file->value() : nullptr;
    if (!value) return;
    const auto message = value->toJson();
    using foundation::values::field;
    using foundation::values::stringValue;
    if (stringValue(field(message, "isAutoLogin")) != "YES") return;
    LoginArgument argument;
    argument.setLoginId(stringValue(field(message, "loginId")));
    argument.setLoginPwd(stringValue(field(message, "password")));
    argument.setBindStr("0");
    foundation::Dispatch::globalAsync([argument] {
        try {
            LoginService().login(argument);
        } catch (const std::exception&) {
            // Signed out, as before.
        }
    });
}

void LoginService::login(const LoginArgument& argument) { LoginAccess().login(argument); }

void LoginService::shareLoginForAlipay(const std::string& alipayUserId, const std::string& authCode) {
    LoginAccess().shareLoginForAlipay(alipayUserId, authCode);
}

void LoginService::shareLoginForWeiXinToGetToken(const std::string&, const std::string&, const std::string&,
                                                 const std::string&, AccountReplyHandler, AccountTextHandler) {}
