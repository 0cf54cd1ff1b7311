/*
 * Builds the addresses of the Weibo sign-in from deployment values and sends its two requests. The
 * address builders are static string work: the root is joined directly to a path, so it must end
 * in a slash, and each value put into a query is escaped. One sender takes a finished address and
 * hands on the JSON it gets; the other goes to the main service and leaves judging the reply to
 * sendAccountRequest().
 */
#include "classes/account/login/SinaWeiboEngine.h"

#include "classes/common/DeploymentConfig.h"
#include "classes/common/ReplyExamination.h"
#include "classes/common/RequestResult.h"
#include "classes/common/SharedInstance.h"
#include "classes/common/Url.h"

namespace {
SharedInstance<SinaWeiboEngine> gSinaWeiboEngine;

std::string root() { return DeploymentConfig::text(SinaWeiboEngine::kApiRootKey); }
std::string escaped(const std::string& v) { return Url::urlEncodeValue(v); }
} // namespace

std::shared_ptr<SinaWeiboEngine> SinaWeiboEngine::sharedInstance() { return gSinaWeiboEngine.get(); }

// Returned unescaped; the two callers escape it as a parameter. Both must send the same value,
// since OAuth 2.0 expects the token exchange to repeat the redirect address of the authorization.
std::string SinaWeiboEngine::redirectURL() { return root() + "oauth2/default.html"; }

std::string SinaWeiboEngine::authorizeURL() {
    return root() + "oauth2/authorize?client_id=" + escaped(DeploymentConfig::text(kAppKeyKey)) +
           "&redirect_uri=" + escaped(redirectURL()) + "&response_type=code&display=mobile";
}

std::string SinaWeiboEngine::accessTokenURL(const std::string& code) {
    return root() + "oauth2/access_token?client_id=" + escaped(DeploymentConfig::text(kAppKeyKey)) +
           "&client_secret=" + escaped(DeploymentConfig::text(kAppSecretKey)) +
           "&grant_type=authorization_code&code=" + escaped(code) + "&redirect_uri=" + escaped(redirectURL());
}

std::string SinaWeiboEngine::userInfoURL(const std::string& accessToken, const std::string& uid) {
    return root() + "2/users/show.json?access_token=" + escaped(accessToken) + "&uid=" + escaped(uid);
}

void SinaWeiboEngine::webViewShouldStartLoadWithRequest(const std::string& absoluteUrl, AccountReplyHandler success,
                                                        AccountTextHandler error) {
    // The address already carries its whole query, so the parameter list stays empty.
    auto op = simpleOperationWithURLString(absoluteUrl, {});
    op->withoutTags(); // the signed-in account as the other site describes it
    op->addCompletionHandler(
        [success](const OperationPtr& done) {
            const std::string* body = done->responseBody();
            auto reply = body ? parseReplyBody(*body) : std::nullopt;
            // An error object is JSON as well and arrives here as a success, so the caller has to
            // look into the reply.
            if (reply && success) success(*reply);
        },
        [error](const OperationPtr&, const net::NetError&) {
            if (error) error(RequestResult::networkMessage());
        });
    enqueueOperation(op, true);
}

void SinaWeiboEngine::sinaWeiboRegist(const std::string& loginMarker, const std::string& familyName,
                                      const std::string& cardNo, AccountReplyHandler success,
                                      AccountTextHandler error) {
    auto op = operationWithURLString(Url::appendToTovane3GRootUrl(kShareLoginPath),
                                     {{"lang", "zh_CN"},
                                      {"loginMarker", loginMarker},
                                      {"familyName", familyName},
                                      {"cardNo", cardNo},
                                      {"custTypeId", "19"}});
    ReplyTexts texts = accountReplyTexts("statusCode", "statusDescription");
    // An empty dictionary still counts as a dictionary here, unlike in
    // ChangePwdEngine::updatePWD().
    texts.emptyIsNotObject = false;
    sendAccountRequest(*this, op, texts, std::move(success), std::move(error));
}
