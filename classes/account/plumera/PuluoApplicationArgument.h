#pragma once
// The older loyalty application's form record; nothing reads it.
#include <string>

struct PuluoApplicationArgument {
    std::string txtUserName;
    std::string txtCardType;
    std::string txtCardNo;
    std::string txtPhone;
};
