#pragma once
// What the special-fare screens make of the destination rows the host sends grouped by
// departure code: the departure cities, the letter-grouped indexes of the city picker, the rows
// of one arrival city or theme, the themes of a departure and the code of a departure name.
// Stateless; empty input gives empty results, never an error.
//
// The index key of a name is the upper-case first pinyin letter of each character (a character
// outside the table gives itself), except that names starting with 长 or 重 read "C" and those
// starting with 厦 read "X", whole. A name with no key (empty) has no letter and is left out.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

class SpecialModel {
public:
    // Departure-city entries {"oriCityName", "oriCityCode", "oriCityEName"}: each key whose
    // first row departs from that very code, in the dictionary's key order.
    nlohmann::json returnSpecialTickFromeDic(const nlohmann::json& specialTicketDic) const;
    // {"keyArray", "nameArray", "oriCityEName"} of departure entries.
    nlohmann::json returnFCityKeyFromDic(const nlohmann::json& cities) const;
    // {"keyArray", "nameArray", "nameAndPinYin", "endPinYin"} of destination rows.
    nlohmann::json returnEndCityKeyFromDic(const nlohmann::json& rows) const;
    nlohmann::json getEndCityListAndPriceFromeEndCityName(const std::string& name, const nlohmann::json& rows) const;
    // The rows of a theme's cities: city by city in the theme's order, each city's rows once (where
    // it is first named) in the reply's order.
    nlohmann::json getThemeDestCityListAndPriceFromeThemeArray(const nlohmann::json& themeDestCityList,
                                                               const nlohmann::json& rows) const;
    nlohmann::json selectThemeDestFromeStartCity(const std::string& startCity, const nlohmann::json& themeReply) const;
    // The code of the last entry with exactly that name.
    std::optional<std::string> getThreeCodeFromDataArray(const nlohmann::json& entries,
                                                         const std::string& startCity) const;

    static std::string sortKey(const std::string& name);
};
