#pragma once
// The host's breakdown of a refund before it is applied for; every amount a text as the host
// writes it, shown after the currency symbol text.
#include <string>

#include <nlohmann/json.hpp>

class AirRefundOrder {
public:
    int moneyClassId = 0;
    std::string allRetMoney;
    std::string retTktMoney;
    std::string retPortMoney;
    std::string retFuelMoney;
    std::string retInsMoney;
    std::string retXFee;
    std::string retOtherFy;
    std::string returnFy; // refund charge
    std::string retTktFy;
    std::string qxxFy;
    std::string notRefundOtherFy;
    std::string retRealMoney;
    std::string payGateFy; // payment gateway charge
    std::string payGateFyRate;
    std::string retNetMoney;
    std::string moneyClassCode;
    std::string nowDate;
    std::string moneyCodeDisplay;

    static AirRefundOrder initAirRefundOrderWithDic(const nlohmann::json& dic);
    // The deduction shown: the refund charge and the gateway charge added as decimal cents, so
    // 12.36 stays 12.36 (each read by its leading number, 0 when none), written with two decimals.
    std::string deductionText() const;
};
