#include "hostsim/sample/BookingSample.h"

#include <cmath>

namespace hostsim {

namespace {
using nlohmann::json;

json bookingSampleDetail(double price, double fuel, double port) {
    return {{"price", price}, {"fuelFee", fuel}, {"otherFee", 0}, {"portFee", port}};
}

json bookingSampleLegOffers(const std::string& area, const std::string& level, int leg, json& ins) {
    const bool domestic = area == "1";
    if (domestic) {
        ins.push_back({{"insType", 1}, {"insCompId", 7}, {"insProdId", 101 + leg}, {"travType", 0}, {"insPrice", 30},
                       {"insPriceDisplay", "航空意外险 ￥30 <a href=\"http://127.0.0.1/ins/terms\">条款</a>"}});
    } else {
        for (int t = 1; t <= 3; ++t)
            ins.push_back({{"insType", 4}, {"insCompId", 9}, {"insProdId", 400 + 10 * leg + t}, {"travType", t},
                           {"insPrice", t == 3 ? 20 : 60},
                           {"insPriceDisplay", "境外旅行险 <a href=\"http://127.0.0.1/ins/jw\">条款</a>"}});
    }
    (void)level;
    return json::array({{{"baggageWeight", "5"},
                         {"selectTitle", "5公斤 ￥100"},
                         {"viewTitle", "加购5公斤 ￥100"},
                         {"overBaggageNotice", "逾重行李 <a href=\"http://127.0.0.1/bag\">说明</a>"},
                         {"overBaggageId", "6"}},
                        {{"baggageWeight", "10"},
                         {"selectTitle", "10公斤 ￥180"},
                         {"viewTitle", "加购10公斤 ￥180"},
                         {"overBaggageNotice", "逾重行李 <a href=\"http://127.0.0.1/bag\">说明</a>"}}});
}
} // namespace

std::optional<SampleFlight> bookingSampleFlight(const std::string& segmentId) {
    if (segmentId.size() < 12) return std::nullopt;
    const std::string date = segmentId.substr(segmentId.size() - 10);
    const std::string no = segmentId.substr(0, segmentId.size() - 11);
    for (const auto& [from, to] : sampleRoutes())
        for (const auto& f : sampleFlights(from, to, date))
            if (f.no == no) return f;
    return std::nullopt;
}

std::optional<json> bookingSampleLegFares(const SampleFlight& flight, const std::string& cabinName) {
    for (const auto& c : flight.cabins) {
        if (c.name != cabinName) continue;
        const double port = flight.routeAreaFlag == "1" ? 50 : 90;
        const double fuel = flight.routeAreaFlag == "1" ? 0 : 120;
        return json{{"adultCabinDetail", bookingSampleDetail(c.price, fuel, port)},
                    {"childCabinDetail", bookingSampleDetail(std::round(c.price / 2), fuel / 2, 0)},
                    {"infantCabinDetail", bookingSampleDetail(std::round(c.price / 10), 0, 0)}};
    }
    return std::nullopt;
}

json bookingSampleProducts(const std::string& firstArea, const std::string& firstLevel, bool roundTrip,
                           const std::string& secondArea) {
    const bool special = firstLevel == "S";
    json insList = json::array(), secondInsList = json::array();
    json dto = {{"forceBuyAccInsNew",
                 {{"forceBuyAccInsByFirstRoute", special && firstArea == "1" ? "true" : "false"},
                  {"forceBuyAccInsBySecondRoute", "false"},
                  {"forceBuyAccInsByThirdRoute", "false"},
                  {"firstRoutePromptMsgByForceBuyAccIns", special ? "特价舱位须购买航空意外险" : ""},
                  {"secondRoutePromptMsgByForceBuyAccIns", ""},
                  {"thirdRoutePromptMsgByForceBuyAccIns", ""}}},
                {"autoCheckIn", "false"},
                {"cabinNotice", special ? "特价舱位不得退改签，请确认后预订" : ""},
                {"firstNumBagList",
                 json::array({{{"subProdId", "901"}, {"subProdName", "编号行李"}, {"subProdPrice", "20"},
                               {"xProdDisplay", "编号行李牌 ￥20/件"}}})},
                {"firstCheckInList", json::array({{{"subProdId", "501"},
                                                   {"subProdDisplay", "网上值机 <a href=\"http://127.0.0.1/ci\">说明</a>"},
                                                   {"subProdPrice", 0},
                                                   {"subProdTypeId", "5"}}})}};
    dto["firstOverBaggageList"] = bookingSampleLegOffers(firstArea, firstLevel, 0, insList);
    dto["insList"] = std::move(insList);
    if (roundTrip) {
        dto["secondOverBaggageList"] = bookingSampleLegOffers(secondArea, "", 1, secondInsList);
        dto["secondInsList"] = std::move(secondInsList);
        dto["secondNumBagList"] = dto["firstNumBagList"];
        dto["secondCheckInList"] = json::array({{{"subProdId", "502"}, {"subProdDisplay", "网上值机（返程）"},
                                                 {"subProdPrice", 0}, {"subProdTypeId", "5"}}});
    }
    return dto;
}

} // namespace hostsim
