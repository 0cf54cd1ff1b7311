#pragma once
// The display currency: the stored choice, the currencies to choose from (built in, or the
// host's list once loaded) and the "MoneySymbolChange" announcement. Created afresh where
// needed; only the host list is per object.
#include <optional>
#include <string>
#include <vector>

#include "classes/common/Money.h"

class MoneySymbol {
public:
    // The host's list when it has an entry, else the four built-in currencies.
    std::vector<Money> supportMoneys() const;
    // The host's list when it has an entry, else only the yuan.
    std::vector<Money> defaultSupportMoneys() const;

    // The stored id (one of the host's list need not be built in), or the yuan's "0" for a
    // stored value that cannot be an id; stores "0" when none is stored.
    std::string getNowMoney() const;
    // Name and sign of the first entry of supportMoneys() with the stored id; nothing when no
    // entry has it.
    std::optional<std::string> getNowMoneyName() const;
    std::optional<std::string> getNowMoneySymbol() const;
    // The name of the first entry of defaultSupportMoneys(), whatever is stored.
    std::string getDefaultNowMoneyName() const;
    // Stores the id, then posts "MoneySymbolChange"; false (and no post) when it could not be
    // stored, so that the choice in force stays the stored one.
    bool setNowMoney(const std::string& moneyId);

    const std::vector<Money>& moneyArrByHttp() const { return moneyArrByHttp_; }
    void setMoneyArrByHttp(std::vector<Money> list) { moneyArrByHttp_ = std::move(list); }

private:
    const Money* nowMoney(std::vector<Money>& list) const;
    // The stored id as it stands (stores "0" when none is stored).
    std::string storedId() const;
    std::vector<Money> moneyArrByHttp_;
};
