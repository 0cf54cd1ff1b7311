#pragma once
// Key-pair fetch of the order, booking and loyalty requests, in two forms: one finish handler
// receiving a result dictionary, or a success handler receiving the two texts and an error
// handler receiving the text to show.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/common/BaseEngine.h"

class GetOrderSecretRequest : public BaseEngine {
public:
    static std::shared_ptr<GetOrderSecretRequest> initWithDefaultSetting() {
        return std::make_shared<GetOrderSecretRequest>();
    }

    // Called exactly once: "ResponeseData" is the array of two texts on success.
    void getSecretFromTovane3g(std::function<void(const nlohmann::json&)> finish);
    void getSecretFromTovane3g(std::function<void(const std::vector<std::string>&)> success,
                               std::function<void(const std::string&)> error);

private:
    // The two texts, or the failure text; `emptyText` is the form's own text for no body.
    using Outcome = std::function<void(const std::vector<std::string>*, const std::string&)>;
    void fetch(const std::string& emptyText, Outcome outcome);
};
