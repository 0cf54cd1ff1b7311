#pragma once
// One shop or lodging of a category, values as the platform sends them; a lodging has
// "ifHotel" "1".
#include <string>

#include <nlohmann/json.hpp>

struct ShopingDetailList {
    std::string logoURL;
    std::string logoName;
    std::string shopId;
    std::string shopName;
    std::string shopingTime;
    std::string markType;
    int ifHotel = 0;
    std::string tel;
    std::string address;

    static ShopingDetailList initWithDic(const nlohmann::json& dic);
};
