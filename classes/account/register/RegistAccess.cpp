/*
 * Sends one registration and waits for its reply on the calling thread. The arguments choose
 * between the e-mail and the phone form, which differ in address, fields, enciphering and reply
 * reader but share one request. RegistEngine supplies the texts and readers, and a refusal leaves
 * as an exception, so a caller has to handle both a returned Register and a thrown one.
 */
#include "classes/account/register/RegistAccess.h"

#include <mutex>

#include "classes/account/User.h"
#include "classes/account/register/RegistEngine.h"
#include "classes/common/BaseEngine.h"
#include "classes/common/DESEncrytion.h"
#include "classes/common/DeviceInfo.h"
#include "classes/common/HttpRequest.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/NamedException.h"
#include "classes/common/ReplyExamination.h"
#include "classes/common/RequestResult.h"
#include "classes/common/StringUtil.h"
#include "classes/common/Url.h"
#include "platform/foundation/Bundle.h"

namespace {
RegistEngine::KeptAddress gRegistAccessAddress;
} // namespace

std::optional<std::string> RegistAccess::ipAddress() { return gRegistAccessAddress.get(); }

Register RegistAccess::regist(const RegisterArguments& a) {
    Register result;
    std::string url;
    HttpRequest::Params params;
    if (a.isEmailRegistration()) {
        const auto user = User::sharedInstance();
        const auto bundle = foundation::Bundle::main();
        url = Url::appendToTovane3GRootUrl(RegistEngine::kEmailRegistPath);
        // The login name is sent empty when nobody is signed in.
        params = {{"loginId", user->isLoggedIn() ? user->loginId() : std::string()},
                  {"deviceSN", DeviceInfo::getCurrentDeviceUUID()},
                  {"terminalType", "i"},
                  {"mobileType", "iphone"},
                  {"req", StringUtil::stringkCCEncrypt(RegistEngine::emailText(a))},
                  {"versionNo", bundle ? bundle->shortVersion() : std::string()},
                  {"flag", "1"},
                  {"lang", InternationalUtil::userLanguageforHttp()},
                  {"custFamilyName", a.txtName}};
    } else {
        // The phone form puts all its data into one enciphered text. If enciphering gives nothing,
        // the call throws before any request is made.
        const auto req = DESEncrytion::encrypt(RegistEngine::phoneText(a, DeviceInfo::getCurrentDeviceUUID(), ipAddress(),
                                                                       InternationalUtil::userLanguageforHttp()),
                                               0);
        if (!req) throw NamedException("", RequestResult::networkMessage());
        url = Url::appendToTovane3GRootUrl(RegistEngine::kPhoneRegistPath);
        params = {{"mobileType", "iphone"}, {"req", *req}};
    }
    HttpRequest request(url, params);
    request.sendFieldsInBody(); // the name, the e-mail and the enciphered password stay out of the address
    const auto body = request.doRequest();
    // This return comes before tempDic_ is set, so tempDic() still shows the reply of an earlier
    // call.
    if (!body || body->empty()) return result;
    // A body that does not parse is kept as a JSON null, and the reader below gets that null. The
    // reply is stored before the success test, so it can still be read through tempDic() after a
    // refusal is thrown.
    tempDic_ = parseReplyBody(*body).value_or(nullptr);
    if (a.isEmailRegistration()) {
        result = RegistEngine::readEmailReply(tempDic_);
        if (!result.isSuccessRegister) throw NamedException("", result.errMsg);
        return result;
    }
    result = RegistEngine::readPhoneReply(tempDic_);
    if (!result.isSuccessRegister) throw NamedException("RegisterException", result.errMsg);
    return result;
}
