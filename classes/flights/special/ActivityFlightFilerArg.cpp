/*
 * Turns the promotion query into a JSON object and back, under the same key names in both
 * directions. A field added to the class has to be added to both methods, or it is lost on the
 * way.
 */
#include "classes/flights/special/ActivityFlightFilerArg.h"

#include "platform/foundation/Values.h"

// Reads the stored codes, not the getters. With A to B stored and the return leg asked, the
// getters answer B to A; writing those would swap the direction a second time once the object is
// read back.
nlohmann::json ActivityFlightFilerArg::toJson() const {
    return {{"oriCityCode", oriCityCode_},       {"destCityCode", destCityCode_},
            {"oriAirportCode", oriAirportCode_}, {"destAirportCode", destAirportCode_},
            {"flightDateBegin", flightDateBegin}, {"flightDateEnd", flightDateEnd},
            {"custType", custType},               {"companyId", companyId},
            {"termId", termId},                   {"channelId", channelId},
            {"saleTypeDetail", saleTypeDetail},   {"searchFlag", searchFlag},
            {"moneyClassId", moneyClassId},       {"flightDateGo", flightDateGo},
            {"activeName", activeName},           {"querytype", querytype},
            {"resvType", resvType}};
}

ActivityFlightFilerArg ActivityFlightFilerArg::fromJson(const nlohmann::json& json) {
    using foundation::values::field;
    // Nothing is converted: an id sent as a number reads as empty.
    auto text = [&](const char* key) {
        const auto& v = field(json, key);
        return v.is_string() ? v.get<std::string>() : std::string();
    };
    // A number written as text, such as "1", reads as 0, which means the outbound leg for
    // querytype and one way for resvType.
    auto number = [&](const char* key) {
        const auto& v = field(json, key);
        return v.is_number() ? foundation::values::intValue(v) : 0;
    };
    ActivityFlightFilerArg arg;
    arg.oriCityCode_ = text("oriCityCode");
    arg.destCityCode_ = text("destCityCode");
    arg.oriAirportCode_ = text("oriAirportCode");
    arg.destAirportCode_ = text("destAirportCode");
    arg.flightDateBegin = text("flightDateBegin");
    arg.flightDateEnd = text("flightDateEnd");
    arg.custType = text("custType");
    arg.companyId = text("companyId");
    arg.termId = text("termId");
    arg.channelId = text("channelId");
    arg.saleTypeDetail = text("saleTypeDetail");
    arg.searchFlag = text("searchFlag");
    arg.moneyClassId = text("moneyClassId");
    arg.flightDateGo = text("flightDateGo");
    arg.activeName = text("activeName");
    arg.querytype = number("querytype");
    arg.resvType = number("resvType");
    return arg;
}
