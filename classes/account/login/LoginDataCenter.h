#pragma once
// The facade of the login requests that screens and the start-up call: each operation forwards
// to the shared engine and returns at once; exactly one handler runs later, on the main
// thread. A password, Alipay, QQ or WeChat shared-customer login fills `User` before its
// success handler runs. Callable from any thread.
#include <memory>
#include <string>

#include "classes/account/login/LoginArgument.h"
#include "classes/account/login/LoginHandlers.h"

class LoginEngine;

class LoginDataCenter {
public:
    LoginDataCenter();
    static std::shared_ptr<LoginDataCenter> sharedInstance();
    std::shared_ptr<LoginEngine> currentEngine() const { return currentEngine_; }

    // Password login; success gets the host's login reply. `refused`, when given, takes the
    // host's refusal of the name and password instead of `error`.
    static void loginData_Engine(const LoginArgument& argument, LoginSuccessHandler success,
                                 LoginErrorHandler error, LoginErrorHandler refused = nullptr);
    // WeChat's open platform: the token reply, then the user-information reply.
    static void shareLoginForWeiXinToGetToken(const std::string& appid, const std::string& secret,
                                              const std::string& code, const std::string& grantType,
                                              LoginSuccessHandler success, LoginErrorHandler error);
    static void shareLoginForWeiXinGetUserInfo(const std::string& accessToken, const std::string& openid,
                                               LoginSuccessHandler success, LoginErrorHandler error);
    // Shared-customer logins by the outside account's open id and nickname.
    static void shareLoginForQQ(const std::string& openid, const std::string& familyName,
                                LoginSuccessHandler success, LoginErrorHandler error);
    static void shareLoginForWeiXin(const std::string& openid, const std::string& familyName,
                                    LoginSuccessHandler success, LoginErrorHandler error);
    // Alipay account login (called on sharedInstance()).
    void shareLoginForAlipay(const std::string& alipayUserId, const std::string& authCode,
                             LoginSuccessHandler success, LoginErrorHandler error);

private:
    std::shared_ptr<LoginEngine> currentEngine_;
};
