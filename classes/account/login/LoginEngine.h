#pragma once
// The login requests on the main service (password login with its customer-information step,
// the shared-customer logins) and the two calls to WeChat's open platform. Keeps no state
// between requests; handlers run on the main thread.
#include <string>

#include "classes/account/login/LoginArgument.h"
#include "classes/account/login/LoginHandlers.h"
#include "classes/common/BaseEngine.h"

class LoginEngine : public BaseEngine {
public:
    static constexpr const char* kLoginPath = "tovane3g/wl/u/login.wl";
    static constexpr const char* kCustInfoPath =
        "tovane3g/remote/wr/getCustInfoService.wr?action=processGetCustInfo_G_220_I_320";
    static constexpr const char* kAlipayLoginPath =
        "tovane3g/remote/wr/shareCustLoginService.wr?action=shareCustLoginForAlipay";
    static constexpr const char* kShareLoginPath =
        "tovane3g/remote/wr/shareCustLoginService.wr?action=shareCustLogin";
    static constexpr const char* kWeiXinTokenPath = "sns/oauth2/access_token";
    static constexpr const char* kWeiXinUserInfoPath = "sns/userinfo";
    // Deployment key of WeChat's open-platform root ("https://host/").
    static constexpr const char* kWeiXinRootKey = "weiXinOpenRoot";

    // The login reply's "result" that refuses the name and password.
    static constexpr const char* kRefusedResult = "1";

    // `refused`, when given, takes the host's refusal of the name and password (a "result" of
    // kRefusedResult) instead of `error`, which then gets every other failure: the host not
    // reached or read, and a reply that says nothing about the password.
    void loginData_Engine(const LoginArgument& argument, LoginSuccessHandler success,
                          LoginErrorHandler error, LoginErrorHandler refused = nullptr);
    void selectUserInfo(const std::string& custId, LoginSuccessHandler success, LoginErrorHandler error);
    void shareLoginForAlipay(const std::string& alipayUserId, const std::string& authCode,
                             LoginSuccessHandler success, LoginErrorHandler error);
    void shareLoginForQQ(const std::string& openid, const std::string& familyName,
                         LoginSuccessHandler success, LoginErrorHandler error);
    void shareLoginForWeiXin(const std::string& openid, const std::string& familyName,
                             LoginSuccessHandler success, LoginErrorHandler error);
    void shareLoginForWeiXinToGetToken(const std::string& appid, const std::string& secret,
                                       const std::string& code, const std::string& grantType,
                                       LoginSuccessHandler success, LoginErrorHandler error);
    void shareLoginForWeiXinGetUserInfo(const std::string& accessToken, const std::string& openid,
                                        LoginSuccessHandler success, LoginErrorHandler error);

    // The plain login text before it is enciphered: "login|name|password|bind|device|".
    static std::string loginText(const LoginArgument& argument, const std::string& deviceId);
    // "lang" of the customer-information request for the interface language.
    static std::string custInfoLanguage(const std::string& userLanguage);

private:
    void shareCustLogin(const std::string& openid, const std::string& familyName,
                        const std::string& custTypeId, LoginSuccessHandler success,
                        LoginErrorHandler error);
};
