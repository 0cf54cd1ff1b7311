#pragma once
// The blocking registration (background threads only): the same texts as the registration
// engine over the synchronous request. An empty reply returns an unsuccessful Register; a
// refused phone registration raises "RegisterException", a refused e-mail one an unnamed
// failure, both with the host's text; transport failures come raised from the request.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "classes/account/register/Register.h"
#include "classes/account/register/RegisterArguments.h"

class RegistAccess {
public:
    Register regist(const RegisterArguments& arguments);
    // The last parsed reply.
    const nlohmann::json& tempDic() const { return tempDic_; }
    // As RegistEngine's, with its own kept address.
    static std::optional<std::string> ipAddress();

private:
    nlohmann::json tempDic_;
};
