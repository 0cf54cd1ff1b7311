#pragma once
// The password change: fetches a request key pair, enciphers the current and the new password
// under its first text and sends them with the customer id. Any non-empty reply dictionary goes
// to the success handler (the screen reads "result" and "errCode"); a failed key pair or an
// unusable reply gives "密码修改失败!", a transport failure the network text. Exactly one
// handler runs, on the main thread. No password leaves the device in clear.
#include <string>

#include "classes/account/AccountRequest.h"
#include "classes/common/BaseEngine.h"

class ChangePwdEngine : public BaseEngine {
public:
    static constexpr const char* kModifyPath = "tovane3g/wl/u/modify.wl";
    static std::shared_ptr<ChangePwdEngine> initWithDefaultSetting() { return std::make_shared<ChangePwdEngine>(); }

    void updatePWD(const std::string& currentPwd, const std::string& newPwd, const std::string& custId,
                   AccountReplyHandler success, AccountTextHandler error);

    // "密码修改失败!".
    static std::string failedText();
};
