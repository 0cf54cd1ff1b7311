/*
 * Performs the password and Alipay logins on the calling thread, blocking until the host has
 * answered, and reports failures as NamedException. A password login sends the enciphered login
 * text, then asks for the customer information with the "custId" of the first reply, and fills
 * User only after both steps have succeeded. An Alipay login needs a single request and fills User
 * from an extended copy of its reply. Returning normally therefore means that the traveller is
 * signed in.
 */
#include "classes/account/login/LoginAccess.h"

#include "classes/account/User.h"
#include "classes/account/login/LoginEngine.h"
#include "classes/common/DESEncrytion.h"
#include "classes/common/DeviceInfo.h"
#include "classes/common/HttpRequest.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/NamedException.h"
#include "classes/common/ReplyExamination.h"
#include "classes/common/RequestResult.h"
#include "classes/common/StringUtil.h"
#include "classes/common/Url.h"
#include "platform/foundation/Values.h"

namespace {
using foundation::values::field;
using foundation::values::stringValue;

// The one exception name that login() lets through unchanged; callers can tell the host's refusal
// from other failures by it.
constexpr const char* kLoginException = "LoginException";

// The reply body read as JSON; null when there is none or it is no JSON. The fields (credentials
// and customer ids) travel in the body, as the asynchronous login sends them, and every reply
// here describes the traveller (phone, e-mail, document number): none is tag-cached.
nlohmann::json send(const std::string& path, const HttpRequest::Params& params) {
    HttpRequest request(Url::appendToTovane3GRootUrl(path), params);
    request.sendFieldsInBody();
    request.setPersonal();
    const auto body = request.doRequest();
    return body ? parseReplyBody(*body).value_or(nullptr) : nlohmann::json();
}
} // namespace

void LoginAccess::login(const LoginArgument& argument) {
    try {
        // The login text carries the password: it exists only enciphered beyond this line.
        const auto req = DESEncrytion::encryptWithText(LoginEngine::loginText(argument, DeviceInfo::getCurrentDeviceUUID()));
        // Without an enciphered text nothing is sent, and the caller sees the same message as for
        // a network failure.
        if (!req) throw NamedException("", RequestResult::networkMessage());
        const auto reply = send(LoginEngine::kLoginPath, {{"req", *req}});
        // Any "result" other than "0" ends the login here, before the customer information is
        // requested.
        if (stringValue(field(reply, "result")) != "0")
            throw NamedException(kLoginException, stringValue(field(reply, "errMsg")));
        // This must stay ahead of initWithDic: when the step throws, User has not yet been touched
        // by this login.
        const auto info = selectUserInfo(StringUtil::convertEmpty(field(reply, "custId")));
        auto user = User::initWithDic(reply);
        if (info.is_null()) {
            // An accepted reply without "getCustInfoDto" still signs in; the sex number falls back
            // to "1" and no birthday is set.
            user->setSexNumber("1");
        } else {
            user->setSexNumber(stringValue(field(info, "sex")));
            user->setBithtday(stringValue(field(info, "birthday")));
        }
    } catch (const NamedException& e) {
        // A bare throw keeps the name "LoginException"; the next line drops any other name but
        // keeps its reason as the text.
        if (e.name() == kLoginException) throw;
        throw NamedException("", e.reason());
    } catch (const std::exception& e) {
        throw NamedException("", e.what());
    }
}

nlohmann::json LoginAccess::selectUserInfo(const std::string& custId) {
    try {
        const auto reply = send(LoginEngine::kCustInfoPath,
                                {{"custId", custId}, {"lang", LoginEngine::custInfoLanguage(InternationalUtil::userLanguage())}});
        if (stringValue(field(reply, "statusCode")) != "Y")
            throw NamedException("selectUserInfoException", stringValue(field(reply, "statusDescription")));
        return field(reply, "getCustInfoDto");
    } catch (const NamedException& e) {
        if (e.name() == kLoginException) throw;
        // Replaces the reason of the failure, including the "statusDescription" raised above, so
        // callers get this fixed text whatever went wrong in the step.
        throw NamedException("", "未知异常-查询用户信息");
    } catch (const std::exception&) {
        throw NamedException("", "未知异常-查询用户信息");
    }
}

void LoginAccess::shareLoginForAlipay(const std::string& alipayUserId, const std::string& authCode) {
    const auto reply = send(LoginEngine::kAlipayLoginPath, {{"loginMarker", alipayUserId}, {"auth_code", authCode}});
    // Only an explicit acceptance signs the traveller in.
    if (!reply.is_object() || reply.empty() || stringValue(field(reply, "statusCode")) != "Y")
        throw NamedException("", stringValue(field(reply, "statusDescription")));
    // Works on a copy with added keys: a reply with "custId" "7" and "realName" "Li" gives
    // "memberCode" "7" and "username" "Li", beside the fields it already had.
    nlohmann::json record = reply;
    record["memberCode"] = field(reply, "custId");
    record["isAlipay"] = "Y";
    record["username"] = field(reply, "realName");
    User::initWithDic(record)->setIsZhiFuBaoLogin(true);
}
