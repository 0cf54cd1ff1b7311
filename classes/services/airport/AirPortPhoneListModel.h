#pragma once
// One telephone number of an airport, every value an empty text when missing.
#include <string>

#include <nlohmann/json.hpp>

struct AirPortPhoneListModel {
    std::string phoneDesc;
    std::string phoneNum;
    std::string phoneId;
    std::string terminalOrAirPortName; // no reply key fills it

    static AirPortPhoneListModel initWithPhoneDic(const nlohmann::json& dic);
};
