#pragma once
// One elderly passenger's declaration: built by the booking state from the passenger and the
// chosen flights, completed on the declaration screen, and sent inside the order as an element
// of "disclaimerBean".
#include <string>

#include <nlohmann/json.hpp>

class SpecialPassengerApply {
public:
    std::string userName, custId;
    int cardType = 0;
    std::string sex, cardCode, phoneNum, userAge;
    std::string workCompany, homeAddress, commonLanguage, accompanyUser;
    std::string startCity, endCity, flyTime, flyNum, flyType;
    std::string retStartCity, retEndCity, retFlyTime, retFlyNum, retFlyType, retAccompanyUser;
    bool iagree = false;
    bool isWF = false;

    // The declaration as the order carries it; every key present, texts through convertEmpty.
    nlohmann::json toJson() const;
};
