#pragma once
// Key-pair fetch of the password, saved-passenger and special-passenger requests: the success
// handler gets {"ResponeseData": the parsed reply}; failures a text.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "classes/common/BaseEngine.h"

class GetOrderSecretEngine : public BaseEngine {
public:
    static std::shared_ptr<GetOrderSecretEngine> initWithDefaultSetting() {
        return std::make_shared<GetOrderSecretEngine>();
    }

    // A reply of two or more texts is passed on (callers use the first two); one whose first
    // two elements are not texts of 7 characters or more fails with "解析失败".
    void getSecretFromTovane3g(std::function<void(const nlohmann::json&)> success,
                               std::function<void(const std::string&)> error);
};
