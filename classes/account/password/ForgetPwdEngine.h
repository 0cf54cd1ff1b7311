#pragma once
// The password reset: the phone, the SMS code and the MD5 digest of the new password. "statusCode"
// "Y" hands the reply to the success handler, any other the "statusDescription"; an unusable
// reply or a transport failure gives the network text. Exactly one handler runs, on the main
// thread.
#include <map>
#include <string>

#include "classes/account/AccountRequest.h"
#include "classes/account/password/ForgetPwdArguments.h"
#include "classes/common/BaseEngine.h"

class ForgetPwdEngine : public BaseEngine {
public:
    static constexpr const char* kResetPath = "tovane3g/remote/wr/custManage.wr?action=resetCustPassword";

    // "phoneNo", "password" (digest), "validateCode".
    static Params resetFields(const ForgetPwdArguments& a, const std::string& code);
    void getLostPwd(const Params& fields, AccountReplyHandler success, AccountTextHandler error);
};
