#pragma once
// The entry of the blocking logins (background threads only): each call makes a new
// LoginAccess; failures pass through as raised.
#include <string>

#include "classes/account/AccountRequest.h"
#include "classes/account/login/LoginArgument.h"

class LoginService {
public:
    void login(const LoginArgument& argument);
    void shareLoginForAlipay(const std::string& alipayUserId, const std::string& authCode);
    // The home screen's older launch check: when the per-language file "LoginMessage.txt" says
    // "isAutoLogin" "YES", its "loginId" and "password" log in on a background thread (nothing
    // in this system writes that file), while automatic login is on (RememberedLogin). Failures
    // are dropped: the traveller stays signed out.
    static void checkLoginMessage();
    // Kept for callers: it sends nothing and calls neither handler.
    void shareLoginForWeiXinToGetToken(const std::string& appid, const std::string& secret, const std::string& code,
                                       const std::string& grantType, AccountReplyHandler success,
                                       AccountTextHandler error);
};
