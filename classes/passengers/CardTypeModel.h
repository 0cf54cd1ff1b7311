#pragma once
// An older twin of CardType that nothing uses: the three texts of a "cardTypes" entry, read the
// same way for domestic and international entries (the code keeps its host spelling).
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

class CardTypeModel {
public:
    std::optional<std::string> cardTypeId;
    std::optional<std::string> cardTypeName;
    std::optional<std::string> catdTypeCode;

    static CardTypeModel initWithGuoNeiDic(const nlohmann::json& dic);
    static CardTypeModel initWithGuoWaiDic(const nlohmann::json& dic);
};
