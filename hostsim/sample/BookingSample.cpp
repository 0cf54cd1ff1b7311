#include "hostsim/sample/BookingSample.h"

#include <cmath>
#include <cstdlib>

namespace hostsim {

namespace {
using nlohmann::json;

// The products on offer, in yuan: insurance by product id, extra baggage by weight, numbered
// bags by the piece; online check-in is free.
constexpr double kDomesticInsurance = 30, kAbroadInsurance = 60, kAbroadInfantInsurance = 20, kNumberedBag = 20;
constexpr const char* kNumberedBagId = "901";
struct BaggageOffer {
    const char* weight;
    const char* id;
    double price;
};
constexpr BaggageOffer kBaggage[] = {{"5", "6", 100}, {"10", "7", 180}};

json bookingSampleDetail(const SampleFare& fare, const SampleMoney& money) {
    return {{"price", sampleConvert(fare.price, money)},
            {"fuelFee", sampleConvert(fare.fuel, money)},
            {"otherFee", 0},
            {"portFee", sampleConvert(fare.port, money)}};
}

json bookingSampleLegOffers(const std::string& area, int leg, json& ins, const SampleMoney& money,
                            const std::string& lang) {
    const bool domestic = area == "1";
    auto say = [&](const char* simplified) { return hostText(lang, simplified); };
    auto linked = [&](const char* href, const char* label) {
        return std::string("<a href=\"") + href + "\">" + say(label) + "</a>";
    };
    if (domestic) {
        ins.push_back({{"insType", 1}, {"insCompId", 7}, {"insProdId", 101 + leg}, {"travType", 0},
                       {"insPrice", sampleConvert(kDomesticInsurance, money)},
                       {"insPriceDisplay", say("航空意外险") + " " + sampleSigned(kDomesticInsurance, money) + " " +
                                               linked("http://127.0.0.1/ins/terms", "条款")}});
    } else {
        for (int t = 1; t <= 3; ++t)
            ins.push_back({{"insType", 4}, {"insCompId", 9}, {"insProdId", 400 + 10 * leg + t}, {"travType", t},
                           {"insPrice", sampleConvert(t == 3 ? kAbroadInfantInsurance : kAbroadInsurance, money)},
                           {"insPriceDisplay", say("境外旅行险") + " " + linked("http://127.0.0.1/ins/jw", "条款")}});
    }
    json offers = json::array();
    for (const auto& b : kBaggage) {
        const std::string price = sampleSigned(b.price, money);
        const std::string weight = b.weight + say("公斤");
        offers.push_back({{"baggageWeight", b.weight},
                          {"selectTitle", weight + " " + price},
                          {"viewTitle", say("加购") + weight + " " + price},
                          {"overBaggageNotice", say("逾重行李") + " " + linked("http://127.0.0.1/bag", "说明")},
                          {"overBaggageId", b.id}});
    }
    return offers;
}

double insurancePrice(int productId) {
    if (productId == 101 || productId == 102) return kDomesticInsurance;
    if (productId > 400 && productId < 430) return productId % 10 == 3 ? kAbroadInfantInsurance : kAbroadInsurance;
    return 0;
}

std::string productText(const json& entry, const char* key) {
    auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

int productCount(const json& entry, const char* key) {
    const int n = std::atoi(productText(entry, key).c_str());
    return n > 0 ? n : 1;
}
} // namespace

SampleFare bookingSampleFare(double adultPrice, const std::string& routeAreaFlag, int passengerType) {
    const double port = routeAreaFlag == "1" ? 50 : 90;
    const double fuel = routeAreaFlag == "1" ? 0 : 120;
    if (passengerType == 2) return {std::round(adultPrice / 2), fuel / 2, 0};
    if (passengerType == 3) return {std::round(adultPrice / 10), 0, 0};
    return {adultPrice, fuel, port};
}

SampleProductCost bookingSampleProductCost(const json& passenger) {
    SampleProductCost cost;
    if (!passenger.is_object()) return cost;
    for (const auto& ins : passenger.value("insuranceInfo", json::array()))
        if (ins.is_object())
            cost.insurance += insurancePrice(std::atoi(productText(ins, "insurProdId").c_str())) *
                              productCount(ins, "insurNum");
    for (const auto& x : passenger.value("xprodInfo", json::array())) {
        if (!x.is_object()) continue;
        const std::string id = productText(x, "xprodId"), info = productText(x, "addInfo");
        if (id == kNumberedBagId) cost.extras += kNumberedBag * productCount(x, "xprodNum");
        for (const auto& b : kBaggage)
            if (id == b.id && info == b.weight) cost.extras += b.price;
    }
    return cost;
}

namespace {
// The flight a segment id names, sold or not.
std::optional<SampleFlight> timetableFlight(const std::string& segmentId) {
    if (segmentId.size() < 12) return std::nullopt;
    const std::string date = segmentId.substr(segmentId.size() - 10);
    const std::string no = segmentId.substr(0, segmentId.size() - 11);
    for (const auto& [from, to] : sampleRoutes())
        for (const auto& f : sampleFlights(from, to, date))
            if (f.no == no) return f;
    return std::nullopt;
}
} // namespace

std::optional<SampleFlight> bookingSampleFlight(const std::string& segmentId) {
    auto f = timetableFlight(segmentId);
    if (f && !sampleOnSale(f->date, f->takeoff)) return std::nullopt;
    return f;
}

bool bookingSampleSaleClosed(const std::string& segmentId) {
    const auto f = timetableFlight(segmentId);
    return f && !sampleOnSale(f->date, f->takeoff);
}

std::optional<json> bookingSampleLegFares(const SampleFlight& flight, const std::string& cabinName,
                                          const SampleMoney& money) {
    for (const auto& c : flight.cabins) {
        if (c.name != cabinName) continue;
        auto detail = [&](int type) { return bookingSampleDetail(bookingSampleFare(c.price, flight.routeAreaFlag, type), money); };
        return json{{"adultCabinDetail", detail(1)}, {"childCabinDetail", detail(2)}, {"infantCabinDetail", detail(3)}};
    }
    return std::nullopt;
}

json bookingSampleProducts(const std::string& firstArea, const std::string& firstLevel, bool roundTrip,
                           const std::string& secondArea, const SampleMoney& money, const std::string& lang) {
    const bool special = firstLevel == "S";
    auto say = [&](const char* simplified) { return hostText(lang, simplified); };
    json insList = json::array(), secondInsList = json::array();
    json dto = {{"forceBuyAccInsNew",
                 {{"forceBuyAccInsByFirstRoute", special && firstArea == "1" ? "true" : "false"},
                  {"forceBuyAccInsBySecondRoute", "false"},
                  {"forceBuyAccInsByThirdRoute", "false"},
                  {"firstRoutePromptMsgByForceBuyAccIns", special ? say("特价舱位须购买航空意外险") : ""},
                  {"secondRoutePromptMsgByForceBuyAccIns", ""},
                  {"thirdRoutePromptMsgByForceBuyAccIns", ""}}},
                {"autoCheckIn", "false"},
                {"cabinNotice", special ? say("特价舱位不得退改签，请确认后预订") : ""},
                {"firstNumBagList",
                 json::array({{{"subProdId", kNumberedBagId}, {"subProdName", say("编号行李")},
                               {"subProdPrice", sampleAmount(kNumberedBag, money)},
                               {"xProdDisplay", say("编号行李牌") + " " + sampleSigned(kNumberedBag, money) + "/" + say("件")}}})},
                {"firstCheckInList", json::array({{{"subProdId", "501"},
                                                   {"subProdDisplay", say("网上值机") + " <a href=\"http://127.0.0.1/ci\">" + say("说明") + "</a>"},
                                                   {"subProdPrice", 0},
                                                   {"subProdTypeId", "5"}}})}};
    dto["firstOverBaggageList"] = bookingSampleLegOffers(firstArea, 0, insList, money, lang);
    dto["insList"] = std::move(insList);
    if (roundTrip) {
        dto["secondOverBaggageList"] = bookingSampleLegOffers(secondArea, 1, secondInsList, money, lang);
        dto["secondInsList"] = std::move(secondInsList);
        dto["secondNumBagList"] = dto["firstNumBagList"];
        dto["secondCheckInList"] = json::array({{{"subProdId", "502"}, {"subProdDisplay", say("网上值机（返程）")},
                                                 {"subProdPrice", 0}, {"subProdTypeId", "5"}}});
    }
    return dto;
}

} // namespace hostsim
