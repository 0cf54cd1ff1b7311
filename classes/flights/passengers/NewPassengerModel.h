#pragma once
// A saved passenger as the passenger forms edit it. For now only what the list pickers need:
// grouping place names under the first letter of their pinyin.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class NewPassengerModel {
public:
    NewPassengerModel() = default;

    // {"keyArray": section letters ascending, "nameArray": each letter's names by pinyin key,
    //  "oriCityEName": lists parallel to "nameArray"}. Duplicates and empty names are dropped.
    nlohmann::json returnPassengerCityListFromDic(const std::vector<std::string>& names) const;

    // Upper-case first pinyin letters of the name's characters; names beginning with 长 or 重
    // are "C" and with 厦 "X", whatever the table says of those many-reading characters.
    static std::string pinyinKey(const std::string& name);
};
