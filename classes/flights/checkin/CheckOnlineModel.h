#pragma once
// One ticket of the signed-in traveller that can be checked in now, as the checkable-tickets
// reply lists it; its document number still enciphered under the reply text of the key pair
// that fetched the list. An empty record also hands out the check-in screen's tab titles and
// the form's row titles and placeholders, looked up in the current language.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class CheckOnlineModel {
public:
    std::string name;          // "familyName"
    std::string airNumber;     // "flightNo"
    std::string cityAddress;   // "oriCityName" "-" "destCityName"
    std::string cardType;      // "cardType"
    std::string cardNumber;    // "cardNo", enciphered
    std::string airStartTime;  // "flyDateCHN", as the host formats it
    std::string url;           // "url"
    std::string orderHeadId;   // "orderHeadId"
    std::string orderNo;       // "orderNo"
    std::string cardTypeId;    // "cardTypeId": its number picks the masking

    static CheckOnlineModel initWithOrderDic(const nlohmann::json& dic);

    std::vector<std::string> getTitleName() const;
    std::vector<std::string> getTitleArray() const;
    std::vector<std::string> getPlaceHolderArray() const;
};
