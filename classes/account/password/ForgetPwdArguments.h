#pragma once
// What the forgotten-password form collects, captured from each field as its editing ends.
#include <string>

struct ForgetPwdArguments {
    std::string txtPhone;
    std::string txtVerifyCode;
    std::string txtNewPassword;
    std::string txtAffirmPwd;
};
