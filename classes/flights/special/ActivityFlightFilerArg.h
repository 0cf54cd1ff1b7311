#pragma once
// The promotion-flight query: what a promotion link's deciphered query names, sent back to the
// e-business platform field by field. One argument serves both legs of a round trip: while the
// return leg is asked (a round trip whose `querytype` is 1) the four code getters answer the
// other direction, so the same stored codes search outbound and back without being rewritten.
// The setters always store into the field of their own name.
#include <string>

#include <nlohmann/json.hpp>

class ActivityFlightFilerArg {
public:
    std::string flightDateBegin, flightDateEnd;
    std::string custType, companyId, termId, channelId, saleTypeDetail, searchFlag, moneyClassId;
    std::string flightDateGo, activeName;
    int querytype = 0; // 0 outbound leg, 1 return leg
    int resvType = 0;  // 0 one way, 1 round trip

    // True while the return leg of a round trip is asked.
    bool asksReturnLeg() const { return resvType == 1 && querytype == 1; }

    std::string oriCityCode() const { return asksReturnLeg() ? destCityCode_ : oriCityCode_; }
    std::string destCityCode() const { return asksReturnLeg() ? oriCityCode_ : destCityCode_; }
    std::string oriAirportCode() const { return asksReturnLeg() ? destAirportCode_ : oriAirportCode_; }
    std::string destAirportCode() const { return asksReturnLeg() ? oriAirportCode_ : destAirportCode_; }
    void setOriCityCode(std::string v) { oriCityCode_ = std::move(v); }
    void setDestCityCode(std::string v) { destCityCode_ = std::move(v); }
    void setOriAirportCode(std::string v) { oriAirportCode_ = std::move(v); }
    void setDestAirportCode(std::string v) { destAirportCode_ = std::move(v); }

    // Every stored field under its own name, as the promotion search hands the query on.
    nlohmann::json toJson() const;
    // The same, read back (a field that is absent or not of its kind stays empty or 0).
    static ActivityFlightFilerArg fromJson(const nlohmann::json& json);

private:
    std::string oriCityCode_, destCityCode_, oriAirportCode_, destAirportCode_;
};
