#pragma once
// One flight that a segment may be changed to, as the changeable-flights reply lists it. The
// place and stop fields are part of the record but no reply fills them and nothing reads them.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct FulfillChangeRulesFlightDTO {
    int oriTimeLocalSys = 0;
    int destTimeLocalSys = 0;
    std::string segHeadId;
    std::string flightNo;
    std::string oriCityCode, destCityCode, oriCityName, destCityName;
    std::string oriAirportCode, destAirportCode, oriAirportName, destAirportName;
    std::string oriTimeBJ, destTimeBJ;
    std::string oriTimeLocal, destTimeLocal; // "yyyy-MM-dd HH:mm:ss"
    std::string destCityName1, destCityCode1, destAirportName1, destAirportCode1;
    std::string destCityName2, destCityCode2, destAirportName2, destAirportCode2;

    // One record per object of the reply's "fulfillChangeRulesFlightDTOs", in reply order; none
    // when the key is missing. Elements that are no object are skipped.
    static std::vector<FulfillChangeRulesFlightDTO> listFromReply(const nlohmann::json& reply);
};
