#pragma once
// The promotion-flight query, declared with what the flight search fills and sends of it; the
// special-fares code builds the rest under the same name.
#include <string>

#include <nlohmann/json.hpp>

class ActivityFlightFilerArg {
public:
    std::string oriCityCode, destCityCode, oriAirportCode, destAirportCode;
    std::string flightDateBegin, flightDateEnd;
    std::string custType, companyId, termId, channelId, saleTypeDetail, searchFlag, moneyClassId;
    std::string flightDateGo, activeName;
    int querytype = 0; // 0 outbound leg, 1 return leg
    int resvType = 0;  // 0 one way, 1 round trip

    // Every field under its own name, as the promotion list keeps the query.
    nlohmann::json toJson() const {
        return {{"oriCityCode", oriCityCode},       {"destCityCode", destCityCode},
                {"oriAirportCode", oriAirportCode}, {"destAirportCode", destAirportCode},
                {"flightDateBegin", flightDateBegin}, {"flightDateEnd", flightDateEnd},
                {"custType", custType},             {"companyId", companyId},
                {"termId", termId},                 {"channelId", channelId},
                {"saleTypeDetail", saleTypeDetail}, {"searchFlag", searchFlag},
                {"moneyClassId", moneyClassId},     {"flightDateGo", flightDateGo},
                {"activeName", activeName},         {"querytype", querytype},
                {"resvType", resvType}};
    }
};
