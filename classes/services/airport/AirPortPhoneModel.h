#pragma once
// A lighter telephone record: what the number is for and the number, as they come.
#include <string>

#include <nlohmann/json.hpp>

struct AirPortPhoneModel {
    std::string phoneDesc;
    std::string phoneNum;

    static AirPortPhoneModel initWithDic(const nlohmann::json& dic);
};
