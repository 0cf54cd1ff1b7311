#include "classes/account/login/LoginService.h"

#include "classes/account/login/LoginAccess.h"

void LoginService::login(const LoginArgument& argument) { LoginAccess().login(argument); }

void LoginService::shareLoginForAlipay(const std::string& alipayUserId, const std::string& authCode) {
    LoginAccess().shareLoginForAlipay(alipayUserId, authCode);
}

void LoginService::shareLoginForWeiXinToGetToken(const std::string&, const std::string&, const std::string&,
                                                 const std::string&, AccountReplyHandler, AccountTextHandler) {}
