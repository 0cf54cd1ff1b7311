#pragma once
// The blocking password change (background threads only). Unlike its first form it sends no
// password in clear: both go enciphered under a request key pair fetched for the change, as
// the screen's change does. Every failure is a "JSONException" whose reason is the host's
// "errCode" when it was read ("密码修改失败!" for a reply that is no dictionary).
#include <string>

class ChangePasswordAccess {
public:
    bool updatePWD(const std::string& currentPwd, const std::string& newPwd, const std::string& custId);
};
