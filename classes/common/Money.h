/*
 * A plain value of four texts, all empty by default, that can be copied and compared.
 */
#pragma once
// One display currency: the id sent as "moneyClassId", its name and its sign.
#include <string>

class Money {
public:
    Money() = default;
    // All four parameters are strings, so swapped arguments still compile; the order is id, name,
    // URL name, sign.
    Money(std::string moneyId, std::string moneyName, std::string forURLName, std::string symbol)
        : moneyId_(std::move(moneyId)), moneyName_(std::move(moneyName)),
          forURLName_(std::move(forURLName)), symbol_(std::move(symbol)) {}

    const std::string& moneyId() const { return moneyId_; }
    const std::string& moneyName() const { return moneyName_; }
    const std::string& forURLName() const { return forURLName_; }
    const std::string& symbol() const { return symbol_; }
    void setMoneyId(std::string v) { moneyId_ = std::move(v); }
    void setMoneyName(std::string v) { moneyName_ = std::move(v); }
    void setForURLName(std::string v) { forURLName_ = std::move(v); }
    void setSymbol(std::string v) { symbol_ = std::move(v); }

    // Compares every field: the same id with a name in another language is a different value.
    bool operator==(const Money&) const = default;

private:
    std::string moneyId_;
    std::string moneyName_;
    std::string forURLName_;
    std::string symbol_;
};
