/*
 * Changes the password in two chained requests: the success handler of the key request builds and
 * sends the change request. Both stages share one failure path, so an error in either reaches the
 * caller's error handler.
 */
#include "classes/account/password/ChangePwdEngine.h"

#include "classes/common/DES3Util.h"
#include "classes/common/GetOrderSecretEngine.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/RequestResult.h"
#include "classes/common/Url.h"
#include "platform/foundation/Values.h"

std::string ChangePwdEngine::failedText() { return localized("trip_custCenter_password_01009", "密码修改失败!"); }

void ChangePwdEngine::updatePWD(const std::string& currentPwd, const std::string& newPwd, const std::string& custId,
                                AccountReplyHandler success, AccountTextHandler error) {
    // Lets the caller leave out the error handler: both requests can call this without a check.
    auto fail = [error](const std::string& text) {
        if (error) error(text);
    };
    GetOrderSecretEngine secret;
    // Captures copies, not references, because the answer may come after updatePWD() has returned.
    secret.getSecretFromTovane3g(
        [currentPwd, newPwd, custId, success, fail](const nlohmann::json& result) {
            const auto& pair = foundation::values::field(result, RequestResult::kDataKey);
            // The order matters: pair[0] may be read only once the array is known to hold an
            // element, and get() below throws on a value that is no string.
            if (!pair.is_array() || pair.empty() || !pair[0].is_string()) return fail(failedText());
            const std::string key = pair[0].get<std::string>();
            // A fresh engine: the one that asked may be gone by now.
            ChangePwdEngine engine;
            auto op = engine.operationWithURLString(Url::appendToTovane3GRootUrl(kModifyPath),
                                                    {{"custId", custId},
                                                     {"oldPassword", DES3Util::encrypt(currentPwd, key)},
                                                     {"newPassword", DES3Util::encrypt(newPwd, key)}});
            ReplyTexts texts = ReplyTexts::plain();
            texts.emptyIsNotObject = true;
            texts.noBody = texts.notJson = texts.notObject = failedText();
            sendAccountRequest(engine, op, texts, success, fail);
        },
        fail);
}
