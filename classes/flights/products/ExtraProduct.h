#pragma once
// One chosen product other than insurance (check-in, extra baggage, numbered bag, super-seat
// package) of one passenger on one leg, as the order carries it in the passenger's "xprodInfo".
#include <any>
#include <string>

#include <nlohmann/json.hpp>

class ExtraProduct {
public:
    std::any delegate; // kept for whoever set it, copied with the item; never sent
    int xprodNum = 0;
    int xprodId = 0;
    std::string addInfo;

    ExtraProduct() = default;
    ExtraProduct(int id, int num, std::string info) : xprodNum(num), xprodId(id), addInfo(std::move(info)) {}

    // {"xprodNum", "xprodId", "addInfo"}, all texts.
    nlohmann::json toJson() const;
};
