#pragma once
// One transport type of a terminal: either a list of lines ("isHtmlContent" "0") or a web page
// ("1", at `url`); any other value opens nothing.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct AirPortTrafficModel {
    std::string trafficTypeId;
    std::string trafficTypeName;
    std::string isHtmlContent;
    std::string url;

    static AirPortTrafficModel initWithDic(const nlohmann::json& dic);
    // The five row titles of a line's detail, in the order of its values.
    static std::vector<std::string> returnTitleArray();
};
