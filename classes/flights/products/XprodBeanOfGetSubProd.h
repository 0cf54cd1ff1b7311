#pragma once
// One value-added product booked on a ticket, as the order replies list it. Read by the order
// screens for its name and price; the products feature builds out the rest.
#include <string>

#include <nlohmann/json.hpp>

class XprodBeanOfGetSubProd {
public:
    std::string subProdName;
    std::string bookPriceDisplay;
    std::string subProdId;
    std::string subProdTypeId;

    // Nothing of it is sealed.
    static XprodBeanOfGetSubProd initXprodBeanOfGetSubProdWithDic(const nlohmann::json& dic);
};
