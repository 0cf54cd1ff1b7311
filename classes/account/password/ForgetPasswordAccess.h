#pragma once
// The blocking password reset (background threads only): the caller's fields as they are.
// Every failure is a "JSONException" carrying the first failure's reason (the host's
// "statusDescription", or the network text).
#include <map>
#include <string>

class ForgetPasswordAccess {
public:
    void getLostPwd(const std::map<std::string, std::string>& fields);
};
