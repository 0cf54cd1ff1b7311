#pragma once
// An airport of the guide, and the rules that find a remembered airport in the list the
// platform groups by letter: the group is the first pinyin letter of the name's first
// character (长 and 重 under C, 厦 under X, whatever the letter table says), and a name the
// list no longer holds gives the first airport of the first group.
#include <string>

#include <nlohmann/json.hpp>

class AirPortList {
public:
    std::string airportId;
    std::string airPortNameTcode;
    std::string airPortName;
    std::string TCode;

    static AirPortList initWithDic(const nlohmann::json& dic);
    void getDicWithDic(const nlohmann::json& dic);

    // One upper-case letter ("" for an empty name).
    static std::string getFirstNumberWithTitle(const std::string& title);
    // The airport object to show for the name; null when the list holds no airport at all.
    static nlohmann::json setSearchAirPortWithTitle(const std::string& title, const nlohmann::json& dic);
};
