#pragma once
// One transport line, from a line-list element (initWithDetailDic, values as they come) or from
// a line's detail (initWithNextDic: empty texts for missing values, the start stop read from
// "trafficForm", and the five values of the detail rows).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct AirPortTrafficDetailModel {
    std::string trafficId;
    std::string lineName;
    std::string trafficFrom;
    std::string trafficTo;
    std::string operTime;
    std::string firstTime;
    std::string lastTime;
    std::string trafficDetail;
    std::vector<std::string> trafficDetailArray;

    static AirPortTrafficDetailModel initWithDetailDic(const nlohmann::json& dic);
    static AirPortTrafficDetailModel initWithNextDic(const nlohmann::json& dic);
};
