#pragma once
// One airline at a terminal, every value an empty text when missing, blank or "null".
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct AirPortCompanyModel {
    std::string airLineId;
    std::string airLineName;
    std::string airLineNameCode;
    std::string logoURL;
    std::string stopPoint;
    std::string tel;
    std::string checkIn;
    std::string web;

    static AirPortCompanyModel initWithDic(const nlohmann::json& dic);
    // The five row titles of the airline's detail.
    static std::vector<std::string> getAirPortCompanyTitleArray();
};
