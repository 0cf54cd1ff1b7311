#pragma once
// The outcome of one registration: whether the account now exists, the host's result code and
// refusal text, and the text to show after success (the host's coupon text or the standard one).
#include <string>

struct Register {
    bool isSuccessRegister = false;
    std::string regRes;
    std::string errMsg;
    std::string couponInfo;
};
