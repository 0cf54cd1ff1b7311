#pragma once
// The plain advertisement record of the feature banners (flight query, special fares), filled
// one to one from an advertisement element's "adStart", "adEnd", "adImg", "adName", "adUrl".
#include <string>

#include <nlohmann/json.hpp>

class AdItem {
public:
    std::string adStart;
    std::string adEnd;
    std::string adImg;
    std::string adName;
    std::string adUrl;

    // Missing or non-text members stay empty.
    static AdItem fromJson(const nlohmann::json& element);
};
