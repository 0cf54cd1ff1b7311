/*
 * Builds the login requests, sends them with the texts to show for unusable replies, and turns
 * accepted logins into the signed-in User before the caller's success handler runs. A password
 * login takes two requests, the enciphered login and then the customer information, and User is
 * filled only after both are accepted. The Alipay and shared-customer logins take one request
 * each. The two WeChat platform calls only pass their replies on and leave User alone.
 */
#include "classes/account/login/LoginEngine.h"

#include "classes/account/AccountRequest.h"
#include "classes/account/User.h"
#include "classes/common/DESEncrytion.h"
#include "classes/common/DeploymentConfig.h"
#include "classes/common/DeviceInfo.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/ReplyExamination.h"
#include "classes/common/RequestResult.h"
#include "classes/common/StringUtil.h"
#include "classes/common/Url.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Values.h"

namespace {
using nlohmann::json;

std::string text(const json& d, const char* key) {
    return foundation::values::stringValue(foundation::values::field(d, key));
}

std::string loginFailedText() { return localized("trip_custCenter_register_03010", "登录失败，请重试"); }

// Calling an empty std::function throws, so the test here lets callers leave a handler out;
// succeed does the same for the success handler.
void fail(const LoginErrorHandler& error, const std::string& message) {
    if (error) error(message);
}

// The main service's replies: a dictionary (else the format text), with its "statusCode"
// checked when `checkStatus`.
ReplyTexts hostTexts(bool checkStatus) {
    // The password login passes false because its reply states the outcome in "result", which
    // loginData_Engine tests itself; the other main-service requests pass true.
    ReplyTexts texts = checkStatus ? ReplyTexts::standard() : ReplyTexts::plain();
    texts.notObject = User::formatErrorText();
    texts.refusalTextAsIs = true;
    return texts;
}

// WeChat's replies: any dictionary; `unreadable` for no body or one that is not JSON.
ReplyTexts weiXinTexts(const std::string& unreadable) {
    ReplyTexts texts = ReplyTexts::plain();
    // A missing body and a body that is not JSON share one text, chosen by the caller; JSON that
    // is no dictionary gets the login-failed text instead.
    texts.noBody = texts.notJson = unreadable;
    texts.notObject = loginFailedText();
    return texts;
}

void succeed(const LoginSuccessHandler& success, const json& reply) {
    if (success) success(reply);
}
} // namespace

std::string LoginEngine::loginText(const LoginArgument& a, const std::string& deviceId) {
    // An empty bind flag becomes "0": name "ann", password "pw", no flag and device "D1" give
    // "login|ann|pw|0|D1|", with the closing bar included.
    const std::string bind = a.bindStr().empty() ? "0" : a.bindStr();
    return "login|" + a.loginId() + "|" + a.loginPwd() + "|" + bind + "|" + deviceId + "|";
}

// Compares the whole string, so "zh-Hans" gives "zh_cn" while "zh" or "fr" gives an empty string,
// which is then sent as "lang". LoginAccess uses the same mapping for its blocking request.
std::string LoginEngine::custInfoLanguage(const std::string& userLanguage) {
    if (userLanguage == "zh-Hans") return "zh_cn";
    if (userLanguage == "zh-Hant") return "zh_hk";
    if (userLanguage == "en") return "en_us";
    if (userLanguage == "ja") return "ja";
    return "";
}

void LoginEngine::loginData_Engine(const LoginArgument& argument, LoginSuccessHandler success,
                                   LoginErrorHandler error, LoginErrorHandler refused) {
    // The login text carries the password: it exists only enciphered beyond this line.
    const auto req = DESEncrytion::encryptWithText(loginText(argument, DeviceInfo::getCurrentDeviceUUID()));
    if (!req) {
        // Posted to the main queue instead of called directly, so that this failure too arrives on
        // the main thread and not from inside the caller's own call.
        foundation::Dispatch::mainAsync([error] { fail(error, RequestResult::networkMessage()); });
        return;
    }
    auto op = operationWithURLString(Url::appendToTovane3GRootUrl(kLoginPath), {{"req", *req}});
    // The lambda keeps copies of the handlers because the reply arrives after this method has
    // returned. `error` is also passed separately, for failures that never reach the lambda.
    sendAccountRequest(*this, op, hostTexts(false), [success, error, refused](const json& login) {
        const std::string result = text(login, "result");
        // With `refused` given, "1" goes to `refused` and "5" or a missing result goes to `error`;
        // without it, all of them go to `error`. Each carries the host's "errMsg".
        if (result != "0") {
            // Only "1" refuses the name and password; any other reply (no result, a busy host)
            // is no answer about them.
            return fail(refused && result == kRefusedResult ? refused : error, text(login, "errMsg"));
        }
        const std::string custId = StringUtil::convertEmpty(foundation::values::field(login, "custId"));
        // A fresh engine: this one may be gone by the time the first reply arrives.
        LoginEngine().selectUserInfo(custId, [login, success](const json& info) {
            // User is first filled here, from the login reply kept by the lambda, so a failed
            // customer-information request goes to `error` and leaves User as it was.
            const json& dto = foundation::values::field(info, "getCustInfoDto");
            auto user = User::initWithDic(login);
            // A customer record is not required for signing in: without one the sex number is set
            // to "1" and the birthday is not set.
            if (dto.is_null()) {
                user->setSexNumber("1");
            } else {
                user->setSexNumber(text(dto, "sex"));
                user->setBithtday(text(dto, "birthday"));
            }
            // The caller receives the login reply, not the customer information, and finds User
            // already filled.
            succeed(success, login);
        }, error);
    }, error);
}

void LoginEngine::selectUserInfo(const std::string& custId, LoginSuccessHandler success,
                                 LoginErrorHandler error) {
    auto op = operationWithURLString(Url::appendToTovane3GRootUrl(kCustInfoPath),
                                     {{"custId", custId},
                                      {"lang", custInfoLanguage(InternationalUtil::userLanguage())}});
    // Success hands over the whole reply, so the caller picks out "getCustInfoDto" and must expect
    // it to be null.
    sendAccountRequest(*this, op, hostTexts(true), [success](const json& info) { succeed(success, info); }, error);
}

void LoginEngine::shareLoginForAlipay(const std::string& alipayUserId, const std::string& authCode,
                                      LoginSuccessHandler success, LoginErrorHandler error) {
    auto op = operationWithURLString(Url::appendToTovane3GRootUrl(kAlipayLoginPath),
                                     {{"loginMarker", alipayUserId}, {"auth_code", authCode}});
    // Only an explicit acceptance signs the traveller in.
    sendAccountRequest(*this, op, hostTexts(true), [success](const json& reply) {
        // The added keys go into a copy: "custId" is repeated as "memberCode" and "realName" as
        // "username" for User, while the success handler below still gets the reply as the host
        // sent it.
        json record = reply;
        record["memberCode"] = foundation::values::field(reply, "custId");
        record["isAlipay"] = "Y";
        record["username"] = foundation::values::field(reply, "realName");
        User::initWithDic(record)->setIsZhiFuBaoLogin(true);
        succeed(success, reply);
    }, error);
}

void LoginEngine::shareLoginForQQ(const std::string& openid, const std::string& familyName,
                                  LoginSuccessHandler success, LoginErrorHandler error) {
    // QQ and WeChat share one request and differ only in this customer type, "24" here and "23"
    // for WeChat; swapping them would present the open id as the other kind of account.
    shareCustLogin(openid, familyName, "24", std::move(success), std::move(error));
}

void LoginEngine::shareLoginForWeiXin(const std::string& openid, const std::string& familyName,
                                      LoginSuccessHandler success, LoginErrorHandler error) {
    shareCustLogin(openid, familyName, "23", std::move(success), std::move(error));
}

void LoginEngine::shareCustLogin(const std::string& openid, const std::string& familyName,
                                 const std::string& custTypeId, LoginSuccessHandler success,
                                 LoginErrorHandler error) {
    auto op = operationWithURLString(Url::appendToTovane3GRootUrl(kShareLoginPath),
                                     {{"loginMarker", openid}, {"familyName", familyName}, {"custTypeId", custTypeId}});
    sendAccountRequest(*this, op, hostTexts(true), [familyName, success](const json& reply) {
        // Starts from an empty object, so only the four listed reply fields and the two names
        // reach User, unlike the Alipay login, which passes on its whole reply.
        json record = json::object();
        for (const char* key : {"userId", "custId", "userImg", "userImgUrl"})
            record[key] = foundation::values::field(reply, key);
        // The names come from the nickname the caller sent, not from the reply: with "Li" both
        // "username" and "realName" are "Li".
        record["username"] = familyName;
        record["realName"] = familyName;
        User::initWithDic(record);
        succeed(success, reply);
    }, error);
}

// WeChat's open platform gets its own documented fields only: nothing of the device or the
// signed-in traveller.
void LoginEngine::shareLoginForWeiXinToGetToken(const std::string& appid, const std::string& secret,
                                                const std::string& code, const std::string& grantType,
                                                LoginSuccessHandler success, LoginErrorHandler error) {
    // The path has no leading slash, so the configured root must end with one for the two to join
    // correctly.
    auto op = simpleOperationWithURLString(DeploymentConfig::text(kWeiXinRootKey) + kWeiXinTokenPath,
                                           {{"appid", appid}, {"secret", secret}, {"code", code},
                                            {"grant_type", grantType}});
    sendAccountRequest(*this, op, weiXinTexts(RequestResult::networkMessage()), [success, error](const json& reply) {
        // The presence of "errcode" alone marks a failure, whatever its value, and the user sees
        // the general login-failed text instead of WeChat's own message.
        if (reply.contains("errcode")) return fail(error, loginFailedText());
        succeed(success, reply);
    }, error);
}

void LoginEngine::shareLoginForWeiXinGetUserInfo(const std::string& accessToken, const std::string& openid,
                                                 LoginSuccessHandler success, LoginErrorHandler error) {
    auto op = simpleOperationWithURLString(DeploymentConfig::text(kWeiXinRootKey) + kWeiXinUserInfoPath,
                                           {{"access_token", accessToken}, {"openid", openid}});
    // An unreadable reply shows the login-failed text here, where the token request shows the
    // network message; a reply with "errcode" is treated alike in both.
    sendAccountRequest(*this, op, weiXinTexts(loginFailedText()), [success, error](const json& reply) {
        if (reply.contains("errcode")) return fail(error, loginFailedText());
        succeed(success, reply);
    }, error);
}
