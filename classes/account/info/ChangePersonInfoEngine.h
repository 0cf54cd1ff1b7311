#pragma once
// The modify-customer-information request. On the host's "Y" the success handler gets the reply
// and the signed-in traveller takes the form's values; any other reply, an empty or unreadable
// one included, goes to the error handler with the text to show, and the traveller is unchanged.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "classes/account/info/ChangInfoArguments.h"
#include "classes/common/BaseEngine.h"

class ChangePersonInfoEngine : public BaseEngine {
public:
    void changPersonInfo(const ChangInfoArguments& args, std::function<void(const nlohmann::json&)> success,
                         std::function<void(const std::string&)> error);
};
