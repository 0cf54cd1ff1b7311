#pragma once
// The entry of the blocking password change (background threads only): false at once without a
// customer id; failures pass through as raised.
#include <optional>
#include <string>

class ChangePasswordService {
public:
    bool updatePWD(const std::optional<std::string>& currentPwd, const std::optional<std::string>& newPwd,
                   const std::optional<std::string>& custId);
};
