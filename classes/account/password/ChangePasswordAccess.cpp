/*
 * Runs the password change as one blocking sequence on the calling thread: fetch the key pair,
 * encipher both passwords under its first text, send them, then judge the reply. The result is
 * true or an exception; false is not returned.
 */
#include "classes/account/password/ChangePasswordAccess.h"

#include "classes/account/password/ChangePwdEngine.h"
#include "classes/common/DES3Util.h"
#include "classes/common/GetOrderSecret.h"
#include "classes/common/HttpRequest.h"
#include "classes/common/NamedException.h"
#include "classes/common/ReplyExamination.h"
#include "classes/common/Url.h"
#include "platform/foundation/Values.h"

bool ChangePasswordAccess::updatePWD(const std::string& currentPwd, const std::string& newPwd,
                                     const std::string& custId) {
    // Declared outside the try so that the handler at the end can read what was learned from the
    // reply.
    std::string errCode;
    try {
        const auto pair = GetOrderSecret::getSecretFromTovane3g();
        if (pair.empty()) throw NamedException("JSONException", ChangePwdEngine::failedText());
        HttpRequest request(Url::appendToTovane3GRootUrl(ChangePwdEngine::kModifyPath),
                            HttpRequest::Params{{"custId", custId},
                                                {"oldPassword", DES3Util::encrypt(currentPwd, pair[0])},
                                                {"newPassword", DES3Util::encrypt(newPwd, pair[0])}});
        request.sendFieldsInBody(); // the enciphered passwords stay out of the address
        const auto body = request.doRequest();
        const auto reply = body ? parseReplyBody(*body) : std::nullopt;
        if (!reply || !reply->is_object() || reply->empty()) {
            errCode = ChangePwdEngine::failedText();
            throw NamedException("JSONException", errCode);
        }
        // Read before "result" is judged, so that a refusal carries it:
        // {"result":"false","errCode":"x"} raises with the reason "x".
        errCode = foundation::values::stringValue(foundation::values::field(*reply, "errCode"));
        const auto& result = foundation::values::field(*reply, "result");
        // The type is tested first because get<std::string>() throws on a value that is no string.
        if (result.is_string() && result.get<std::string>() == "false") throw NamedException("JSONException", errCode);
    } catch (const std::exception&) {
        throw NamedException("JSONException", errCode);
    }
    return true;
}
