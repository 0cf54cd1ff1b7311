#pragma once
// The Weibo login's requests: the token exchange at an address of Weibo's open platform (its
// documented fields only, in the address; nothing of the device or the traveller) and the
// shared-customer login of the Weibo account on the main service. One process-wide engine;
// handlers run on the main thread.
#include <memory>
#include <string>

#include "classes/account/AccountRequest.h"
#include "classes/common/BaseEngine.h"

class SinaWeiboEngine : public BaseEngine {
public:
    static constexpr const char* kShareLoginPath = "tovane3g/remote/wr/shareCustLoginService.wr?action=shareCustLogin";
    // Deployment keys: the open platform's root ("https://host/"), application key and secret.
    static constexpr const char* kApiRootKey = "weiboApiRoot";
    static constexpr const char* kAppKeyKey = "weiboAppKey";
    static constexpr const char* kAppSecretKey = "weiboAppSecret";

    static std::shared_ptr<SinaWeiboEngine> sharedInstance();

    // Any JSON reply goes to success; a reply without a JSON body is ignored.
    void webViewShouldStartLoadWithRequest(const std::string& absoluteUrl, AccountReplyHandler success,
                                           AccountTextHandler error);
    // "statusCode" "Y" passes the reply on, else "statusDescription"; always "lang" "zh_CN".
    void sinaWeiboRegist(const std::string& loginMarker, const std::string& familyName, const std::string& cardNo,
                         AccountReplyHandler success, AccountTextHandler error);

    // The open platform's addresses, from the deployment's values.
    static std::string authorizeURL();
    static std::string redirectURL();
    static std::string accessTokenURL(const std::string& code);
    static std::string userInfoURL(const std::string& accessToken, const std::string& uid);
};
