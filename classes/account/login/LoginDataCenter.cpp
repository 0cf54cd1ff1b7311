/*
 * Forwards login requests to a single LoginEngine owned by the shared instance, adding no checks
 * or state of its own. The static operations look the engine up through engine(), while the Alipay
 * login is an instance method and uses the engine of the object it is called on. Handlers are
 * moved along the way, so each is handed over rather than copied again.
 */
#include "classes/account/login/LoginDataCenter.h"

#include "classes/account/login/LoginEngine.h"
#include "classes/common/SharedInstance.h"

namespace {
SharedInstance<LoginDataCenter> gLoginDataCenterShared;

// The reference is valid only while the shared instance keeps its engine, so use it at once, as
// the calls below do, and do not store it.
LoginEngine& engine() { return *LoginDataCenter::sharedInstance()->currentEngine(); }
} // namespace

// The header only forward-declares LoginEngine; make_shared needs the full class, which is why its
// header is included here.
LoginDataCenter::LoginDataCenter() : currentEngine_(std::make_shared<LoginEngine>()) {}

std::shared_ptr<LoginDataCenter> LoginDataCenter::sharedInstance() {
    return gLoginDataCenterShared.get();
}

void LoginDataCenter::loginData_Engine(const LoginArgument& argument, LoginSuccessHandler success,
                                       LoginErrorHandler error, LoginErrorHandler refused) {
    // An empty `refused` is passed on as it is; the engine then sends a refusal of the password to
    // `error`.
    engine().loginData_Engine(argument, std::move(success), std::move(error), std::move(refused));
}

void LoginDataCenter::shareLoginForWeiXinToGetToken(const std::string& appid, const std::string& secret,
                                                    const std::string& code, const std::string& grantType,
                                                    LoginSuccessHandler success, LoginErrorHandler error) {
    // The first of two steps: the access token and open id that shareLoginForWeiXinGetUserInfo
    // needs come from this reply, and the caller has to pass them on.
    engine().shareLoginForWeiXinToGetToken(appid, secret, code, grantType, std::move(success), std::move(error));
}

void LoginDataCenter::shareLoginForWeiXinGetUserInfo(const std::string& accessToken, const std::string& openid,
                                                     LoginSuccessHandler success, LoginErrorHandler error) {
    engine().shareLoginForWeiXinGetUserInfo(accessToken, openid, std::move(success), std::move(error));
}

void LoginDataCenter::shareLoginForQQ(const std::string& openid, const std::string& familyName,
                                      LoginSuccessHandler success, LoginErrorHandler error) {
    engine().shareLoginForQQ(openid, familyName, std::move(success), std::move(error));
}

void LoginDataCenter::shareLoginForWeiXin(const std::string& openid, const std::string& familyName,
                                          LoginSuccessHandler success, LoginErrorHandler error) {
    engine().shareLoginForWeiXin(openid, familyName, std::move(success), std::move(error));
}

void LoginDataCenter::shareLoginForAlipay(const std::string& alipayUserId, const std::string& authCode,
                                          LoginSuccessHandler success, LoginErrorHandler error) {
    // Uses the member directly, since this method already runs on an instance and needs no lookup.
    currentEngine_->shareLoginForAlipay(alipayUserId, authCode, std::move(success), std::move(error));
}
