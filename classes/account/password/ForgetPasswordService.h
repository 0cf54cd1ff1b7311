#pragma once
// The entry of the blocking password reset (background threads only); failures pass through.
#include <map>
#include <string>

class ForgetPasswordService {
public:
    void getLostPwd(const std::map<std::string, std::string>& fields);
};
