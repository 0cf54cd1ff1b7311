/*
 * Builds the JSON text of a successful flight search of any chosen size. The outer loop makes the
 * flights and the inner one their fares, and both seal protected values through one lambda holding
 * the host's cipher and a single key. Values follow from the loop indexes, so size is set by the
 * two counts alone.
 */
#pragma once
// The benchmarks' flight reply: a list of flights of some fares each, its protected values
// sealed under the fake host's key pair's reply text, as the host would send it.
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "hostsim/protocol/FlightSearchRoutes.h"

namespace bench {

inline std::string flightReply(const hostsim::FlightSearchHost& fs, const std::string& date, int flights, int faresEach) {
    using nlohmann::json;
    const std::string key = hostsim::HostCipher::shorten(fs.pair().second);
    // Runs three times per fare and three times per flight: 10 flights of 4 fares hold 10 * (12 +
    // 3) = 150 sealed values.
    auto seal = [&](const std::string& v) { return fs.cipher().encryptField(v, key); };
    json list = json::array();
    for (int i = 0; i < flights; ++i) {
        json fares = json::array();
        // Fare 0 is the cheapest at 500 and each next one costs 10 more, which is why the flight's
        // minimum below repeats C0 and 500.
        for (int c = 0; c < faresEach; ++c)
            fares.push_back({{"cabinName", seal("C" + std::to_string(c))},
                             {"cabinPrice", seal(std::to_string(500 + 10 * c))},
                             {"cabinPriceDisplay", seal("￥" + std::to_string(500 + 10 * c))},
                             {"cabinDisName", "经济舱"}, {"cabinLevel", "Y"}, {"cabinNotice", ""},
                             {"points", "50"}, {"subProdId", "S" + std::to_string(c)}, {"saleSegId", "G"},
                             {"discount", "0.8"}, {"moneyClassDisplay", "￥"}, {"characters", json::array({"餐食"})}});
        char time[16];
        // Six flights share an hour: i = 10 gives 07:10. Minutes wrap, so times do not always rise
        // (i = 8 is 07:56, i = 9 is 07:03), and the hour stays below 24 only for i up to 107.
        std::snprintf(time, sizeof time, "%02d:%02d", 6 + i / 6, (i * 7) % 60);
        list.push_back({{"NO", "LY" + std::to_string(1000 + i)}, {"companyId", "0"}, {"segId", seal("SEG" + std::to_string(i))},
                        {"tkCity", "北京"}, {"tkCityTC", "PEK"}, {"tkAirport", "首都机场"}, {"tkAirportTC", "PEK"},
                        {"tkDate", date}, {"tkTime", time}, {"arvCity", "上海"}, {"arvCityTC", "SHA"},
                        {"arvAirport", "虹桥机场"}, {"arvAirportTC", "SHA"}, {"arvTime", "23:00"},
                        {"routeAreaFlag", "1"}, {"routeFlag", "0"}, {"destTimeBJ", date + " 23:00"},
                        {"minCabinName", seal("C0")}, {"minCabinPrice", seal("500")}, {"moneyClassDisplay", "￥"},
                        {"cabinLevel", "Y"}, {"discount", "0.8"}, {"punctuality", "0.9"}, {"airportFee", "50"},
                        {"fuelFee", "0"}, {"saleOut", "false"}, {"priceDisplay", "￥500"},
                        {"moreCabins", {{"listNormCabin", std::move(fares)}, {"listSuperCabin", json::array()}}}});
    }
    return json{{"statusCode", "Y"}, {"statusDescription", ""}, {"flightQueryList", std::move(list)}}.dump();
}

} // namespace bench
