#pragma once
// Fetches the host's list of display currencies, named in the request's language. Exactly one
// handler is called, on the main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "classes/common/BaseEngine.h"
#include "classes/common/Money.h"

class MoneySymbolEngine : public BaseEngine {
public:
    static constexpr const char* kPath = "tovane3g/remote/wr/moneyClassId.wr?action=getAllMoneyClassId";

    static std::shared_ptr<MoneySymbolEngine> initWithDefaultSetting() {
        return std::make_shared<MoneySymbolEngine>();
    }

    // Success gets the currencies in the reply's order (possibly none); failure the text to show.
    void supportMoneys(std::function<void(const std::vector<Money>&)> success,
                       std::function<void(const std::string&)> error);
    // The currencies of a reply in its order; nothing for a reply of the wrong shape.
    static std::optional<std::vector<Money>> moneysOf(const nlohmann::json& reply);
};
