#pragma once
// The blocking password and Alipay logins over the synchronous request (background threads
// only): the same requests as the login engine, failures raised. A refused password login is
// "LoginException" with the host's "errMsg"; a failed customer-information step is an unnamed
// failure "未知异常-查询用户信息"; only an Alipay reply "statusCode" "Y" signs in.
#include <string>

#include <nlohmann/json.hpp>

#include "classes/account/login/LoginArgument.h"

class LoginAccess {
public:
    void login(const LoginArgument& argument);
    // "getCustInfoDto" of the customer-information reply (null when the reply lacks it).
    nlohmann::json selectUserInfo(const std::string& custId);
    void shareLoginForAlipay(const std::string& alipayUserId, const std::string& authCode);
};
