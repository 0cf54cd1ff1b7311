/*
 * Turns a filled registration form into one of two requests and the host's reply into a Register.
 * regist picks the e-mail or phone path once, and that choice also decides which reader interprets
 * the reply. Both paths end in sendAccountRequest with the same reply handler; the phone path can
 * stop earlier, when its text cannot be enciphered. The text builders and readers are static and
 * keep no state, while the device address is held in one store shared through a lock.
 */
#include "classes/account/register/RegistEngine.h"

#include <mutex>

#include "classes/account/User.h"
#include "classes/common/DESEncrytion.h"
#include "classes/common/DeviceInfo.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/RequestResult.h"
#include "classes/common/StringUtil.h"
#include "classes/common/Url.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Values.h"
#include "platform/net/URL.h"

namespace {
using foundation::values::field;
using foundation::values::stringValue;

RegistEngine::KeptAddress gRegistEngineAddress;
} // namespace

std::optional<std::string> RegistEngine::KeptAddress::get() {
    std::lock_guard g(mutex);
    // A lookup that finds nothing leaves the store empty, so the next call tries again; a found
    // address is returned from then on. The lock covers both the test and the lookup, so two
    // threads cannot fill it at once.
    if (!address) address = BaseEngine::getIPAddress();
    return address;
}

std::optional<std::string> RegistEngine::ipAddress() { return gRegistEngineAddress.get(); }

void RegistEngine::initNewUrl(const std::string& url, const std::map<std::string, std::string>& params) {
    std::string query;
    for (const auto& [key, value] : params) query += (query.empty() ? "" : "&") + key + "=" + value;
    (void)net::URL::appendingQuery(url, query);
}

std::string RegistEngine::phoneText(const RegisterArguments& a, const std::string& device,
                                    const std::optional<std::string>& address, const std::string& language) {
    // Fields are told apart by position, so an empty one still keeps its bars: without a name the
    // middle reads "|0||code|".
    return "reglogin|" + a.txtPhone + "|" + a.txtPassword + "|0|" + a.txtName + "|" + a.txtVerifyCode + "|" + device +
           "|" + address.value_or("(null)") + "|" + language;
}

std::string RegistEngine::emailText(const RegisterArguments& a) { return "reg|" + a.txtemail + "-" + a.txtPassword + "|"; }

std::string RegistEngine::successText() {
    return localized("trip_custCenter_register_03002", "恭喜您，注册成功了！\n请直接登录.");
}

Register RegistEngine::readPhoneReply(const nlohmann::json& reply) {
    Register r;
    r.regRes = stringValue(field(reply, "ifSuccess"));
    r.errMsg = stringValue(field(reply, "errMsg"));
    r.couponInfo = StringUtil::convertEmpty(field(reply, "couponInfo"));
    // Both answers must agree: "Y" with a loginInfo result of "1" is still a refusal and goes to
    // the error handler.
    r.isSuccessRegister = r.regRes == "Y" && stringValue(field(field(reply, "loginInfo"), "result")) == "0";
    if (r.isSuccessRegister && StringUtil::isEmpty(r.couponInfo)) r.couponInfo = successText();
    return r;
}

Register RegistEngine::readEmailReply(const nlohmann::json& reply) {
    Register r;
    r.regRes = stringValue(field(reply, "result"));
    r.errMsg = StringUtil::convertEmpty(field(reply, "errMsg"));
    // Success is "0" here but "Y" in the phone reply, so regRes alone does not tell the outcome;
    // isSuccessRegister does.
    r.isSuccessRegister = r.regRes == "0";
    if (r.isSuccessRegister) r.couponInfo = successText();
    return r;
}

void RegistEngine::regist(const RegisterArguments& arguments, RegistSuccessHandler success, AccountTextHandler error) {
    ReplyTexts texts = ReplyTexts::plain();
    texts.emptyIsNotObject = true;
    const bool email = arguments.isEmailRegistration();
    auto onReply = [email, success, error](const nlohmann::json& reply) {
        const Register r = email ? readEmailReply(reply) : readPhoneReply(reply);
        if (r.isSuccessRegister) {
            if (success) success(r);
        } else if (error) {
            error(r.errMsg);
        }
    };
    if (email) {
        const auto user = User::sharedInstance();
        auto op = operationWithURLString(Url::appendToTovane3GRootUrl(kEmailRegistPath),
                                         {{"loginId", user->isLoggedIn() ? user->loginId() : std::string()},
                                          {"req", StringUtil::stringkCCEncrypt(emailText(arguments))},
                                          {"flag", "1"},
                                          {"custFamilyName", arguments.txtName}});
        sendAccountRequest(*this, op, texts, onReply, error);
        return;
    }
    // The text carries the password: it exists only enciphered beyond this line.
    const auto req = DESEncrytion::encrypt(phoneText(arguments, DeviceInfo::getCurrentDeviceUUID(), ipAddress(),
                                                     InternationalUtil::userLanguageforHttp()),
                                           0);
    // Without an enciphered text nothing is sent. The error is queued on the main thread, so it
    // arrives there whichever thread called regist.
    if (!req) {
        foundation::Dispatch::mainAsync([error] {
            if (error) error(RequestResult::networkMessage());
        });
        return;
    }
    auto op = operationWithURLString(Url::appendToTovane3GRootUrl(kPhoneRegistPath),
                                     {{"mobileType", "iphone"}, {"req", *req}});
    sendAccountRequest(*this, op, texts, onReply, error);
}
