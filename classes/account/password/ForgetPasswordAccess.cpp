/*
 * Sends the reset as one blocking POST and reports failure only by throwing. A reply whose
 * "statusCode" is "Y" returns normally. Any other status throws inside the try, so the catch below
 * rewraps it and callers meet the same exception name as for a network error.
 */
#include "classes/account/password/ForgetPasswordAccess.h"

#include "classes/account/password/ForgetPwdEngine.h"
#include "classes/common/HttpRequest.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/NamedException.h"
#include "classes/common/ReplyExamination.h"
#include "classes/common/Url.h"
#include "platform/foundation/Values.h"

void ForgetPasswordAccess::getLostPwd(const std::map<std::string, std::string>& fields) {
    try {
        HttpRequest request(Url::appendToTovane3GRootUrl(ForgetPwdEngine::kResetPath), HttpRequest::kTimeout, "POST",
                            fields);
        request.sendFieldsInBody(); // the new password's digest stays out of the address
        const auto body = request.doRequest();
        // A missing body and one that does not parse both become a JSON null, so the one status
        // test below covers them.
        const auto reply = body ? parseReplyBody(*body).value_or(nullptr) : nlohmann::json();
        using foundation::values::field;
        using foundation::values::stringValue;
        if (stringValue(field(reply, "statusCode")) == "Y") return;
        throw NamedException(localized("trip_custCenter_password_01000", "提示"),
                             stringValue(field(reply, "statusDescription")));
    } catch (const std::exception& e) {
        throw NamedException("JSONException", e.what());
    }
}
