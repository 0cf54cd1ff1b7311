#pragma once
// One shop's or lodging's detail, values as the platform sends them; built from nothing it
// has every value empty and is a shop.
#include <string>

#include <nlohmann/json.hpp>

struct MoreShopDetail {
    std::string description;
    std::string imageURL;
    std::string imageName;
    std::string time;
    std::string position;
    std::string typeName;
    int ifHotel = 0;
    std::string tel;
    std::string price;

    static MoreShopDetail initWithDic(const nlohmann::json& dic);
};
