#pragma once
// One value-added product booked on a ticket, as an order's detail lists it. Nothing in it is
// enciphered.
#include <string>

#include <nlohmann/json.hpp>

class XprodBeanOfGetSubProd {
public:
    std::string subProdName;
    std::string bookPriceDisplay;

    static XprodBeanOfGetSubProd initXprodBeanOfGetSubProdWithDic(const nlohmann::json& dic);
};
