#pragma once
// One country of the host's country list: its code (what a nationality or an issuing country
// holds), its Chinese name and its English name (what the screens show and index).
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

class Country {
public:
    std::optional<std::string> countryCode;
    std::optional<std::string> countryName;
    std::optional<std::string> countryNameEN;

    // From an element of "Countrys".
    static Country getInstanceWithDic(const nlohmann::json& dic);
    static Country getInstanceWithCountryCode(std::optional<std::string> code, std::optional<std::string> name,
                                              std::optional<std::string> nameEN);
};
