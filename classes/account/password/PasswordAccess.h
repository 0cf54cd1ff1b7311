#pragma once
// The SMS-code requests: the host sends a one-time code to a phone before a registration, a
// registration with loyalty application, or a password reset; the code the traveller types
// travels later inside that request. Handlers run on the main thread, exactly one per request.
#include <string>

#include "classes/account/AccountRequest.h"
#include "classes/common/BaseEngine.h"

class PasswordAccess : public BaseEngine {
public:
    static constexpr const char* kRegistCodePath =
        "tovane3g/remote/wr/regNewCustByPhone.wr?action=processGetValidateCode";
    static constexpr const char* kValidateCodePath = "tovane3g/remote/wr/custManage.wr?action=getValidateCode";

    // The phone is sent as given. Plain: success when "ifSuccess" is "Y", else "errMsg".
    // Loyalty (flag "6") and reset: "statusCode" "Y", else "statusDescription".
    void sendSmsCodeForRegist(const std::string& phone, bool isRegisterPlumera, AccountReplyHandler success,
                              AccountTextHandler error);
    void sendSmsCodeForForget(const std::string& phone, AccountReplyHandler success, AccountTextHandler error);
};
