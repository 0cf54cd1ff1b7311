/*
 * Works out what a booking is offered and what it then costs: fares by passenger type, insurance,
 * extra baggage, numbered bags, and the pages that explain them. Product prices are held in yuan
 * and converted only when written into an offer or a page, while bookingSampleProductCost() totals
 * in yuan. The product ids written by the offers are the ones the cost side recognises in a
 * passenger's entry, so both must be changed together. Flights are found by segment id in the
 * sample timetable, and whether they are on sale is checked separately. No state is kept between
 * calls.
 */
#include "hostsim/sample/BookingSample.h"

#include <cmath>
#include <cstdlib>

namespace hostsim {

namespace {
using nlohmann::json;

// The products on offer, in yuan: insurance by product id, extra baggage by weight, numbered
// bags by the piece; online check-in is free.
constexpr double kDomesticInsurance = 30, kAbroadInsurance = 60, kAbroadInfantInsurance = 20, kNumberedBag = 20;
// Used both when the bag is offered and when it is priced; an entry with another id adds nothing
// for numbered bags.
constexpr const char* kNumberedBagId = "901";
// Weight and id are text because they are compared with the strings of a passenger's entry; the
// price is in yuan.
struct BaggageOffer {
    const char* weight;
    const char* id;
    double price;
};
constexpr BaggageOffer kBaggage[] = {{"5", "6", 100}, {"10", "7", 180}};

// Converts each part of the fare on its own, so any rounding in the conversion falls on the parts
// and not on their sum.
json bookingSampleDetail(const SampleFare& fare, const SampleMoney& money) {
    return {{"price", sampleConvert(fare.price, money)},
            {"fuelFee", sampleConvert(fare.fuel, money)},
            {"otherFee", 0},
            {"portFee", sampleConvert(fare.port, money)}};
}

// A link to one of the host's product pages, in the currency and language of the offer.
std::string productLink(const std::string& base, const char* path, const SampleMoney& money, const std::string& lang,
                        const char* label) {
    // moneyClassId is always the first field, so the language text can follow it with its own
    // separator.
    return "<a href=\"" + base + path + "?moneyClassId=" + money.id + sampleLangQuery(lang) + "\">" +
           hostText(lang, label) + "</a>";
}

// Returns the baggage offers of one leg and appends its insurance to ins, so the caller must pass
// an array and read it only after the call. Area "1" is domestic and every other value counts as
// abroad.
json bookingSampleLegOffers(const std::string& area, int leg, json& ins, const SampleMoney& money,
                            const std::string& lang, const std::string& base) {
    const bool domestic = area == "1";
    auto say = [&](const char* simplified) { return hostText(lang, simplified); };
    auto linked = [&](const char* path, const char* label) { return productLink(base, path, money, lang, label); };
    if (domestic) {
        // One product for all travellers, with travType 0. The leg is part of the id: 101 for the
        // first leg and 102 for the second.
        ins.push_back({{"insType", 1}, {"insCompId", 7}, {"insProdId", 101 + leg}, {"travType", 0},
                       {"insPrice", sampleConvert(kDomesticInsurance, money)},
                       {"insPriceDisplay", say("航空意外险") + " " + sampleSigned(kDomesticInsurance, money) + " " +
                                               linked(kSampleInsuranceTermsPath, "条款")}});
    } else {
        // Abroad there is a product per passenger type, with the leg in the tens and the type in
        // the units: 401 to 403 for the first leg, 411 to 413 for the second. Type 3, the infant,
        // has the lower price.
        for (int t = 1; t <= 3; ++t)
            ins.push_back({{"insType", 4}, {"insCompId", 9}, {"insProdId", 400 + 10 * leg + t}, {"travType", t},
                           {"insPrice", sampleConvert(t == 3 ? kAbroadInfantInsurance : kAbroadInsurance, money)},
                           {"insPriceDisplay", say("境外旅行险") + " " + linked(kSampleAbroadTermsPath, "条款")}});
    }
    json offers = json::array();
    // The ids and weights are the same on both legs; only the list they are put in tells the legs
    // apart.
    for (const auto& b : kBaggage) {
        const std::string price = sampleSigned(b.price, money);
        const std::string weight = b.weight + say("公斤");
        offers.push_back({{"baggageWeight", b.weight},
                          {"selectTitle", weight + " " + price},
                          {"viewTitle", say("加购") + weight + " " + price},
                          {"overBaggageNotice", say("逾重行李") + " " + linked(kSampleBaggagePath, "说明")},
                          {"overBaggageId", b.id}});
    }
    return offers;
}

// Reads the ids made in bookingSampleLegOffers() back into yuan. 412 ends in 2 and costs 60, while
// 413 ends in 3 and costs the infant's 20. An unknown id costs 0 rather than failing.
double insurancePrice(int productId) {
    if (productId == 101 || productId == 102) return kDomesticInsurance;
    if (productId > 400 && productId < 430) return productId % 10 == 3 ? kAbroadInfantInsurance : kAbroadInsurance;
    return 0;
}

// A missing key and a value that is not a string both give empty text, so a product id sent as a
// JSON number matches no product.
std::string productText(const json& entry, const char* key) {
    auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A missing, unreadable, zero or negative count is taken as one piece, so a listed product is
// charged at least once.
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

// Totals one passenger's products in yuan. Missing lists count as empty and entries that are not
// objects are skipped, so a partial document still gives a total. Insurance "101" with a count of
// "2" adds 60.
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
        // Id and weight must both match: id "7" with "10" adds 180, but id "7" with "5" adds
        // nothing. Baggage is charged once per entry, whatever its count.
        for (const auto& b : kBaggage)
            if (id == b.id && info == b.weight) cost.extras += b.price;
    }
    return cost;
}

namespace {
// The flight a segment id names, sold or not.
std::optional<SampleFlight> timetableFlight(const std::string& segmentId) {
    // The last ten characters are the date, one separator stands before them, and the rest is the
    // flight number. Twelve is the shortest length that leaves a number of one character; below
    // that the substr arithmetic could wrap around. An id of 16 characters gives a flight number
    // of 5.
    if (segmentId.size() < 12) return std::nullopt;
    const std::string date = segmentId.substr(segmentId.size() - 10);
    const std::string no = segmentId.substr(0, segmentId.size() - 11);
    // The id does not name the cities, so every route is searched on that date and the first
    // flight with the number is taken.
    for (const auto& [from, to] : sampleRoutes())
        for (const auto& f : sampleFlights(from, to, date))
            if (f.no == no) return f;
    return std::nullopt;
}
} // namespace

// Gives nothing both for an unknown id and for a flight no longer on sale;
// bookingSampleSaleClosed() tells the two apart.
std::optional<SampleFlight> bookingSampleFlight(const std::string& segmentId) {
    auto f = timetableFlight(segmentId);
    if (f && !sampleOnSale(f->date, f->takeoff)) return std::nullopt;
    return f;
}

// True only for a flight that is in the timetable but not on sale; an unknown or malformed id
// gives false.
bool bookingSampleSaleClosed(const std::string& segmentId) {
    const auto f = timetableFlight(segmentId);
    return f && !sampleOnSale(f->date, f->takeoff);
}

// The cabin name must match exactly, and a cabin the flight does not have gives nothing. All three
// details derive from the one adult price, through types 1, 2 and 3.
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
                           const std::string& secondArea, const SampleMoney& money, const std::string& lang,
                           const std::string& base) {
    // Only the first leg's level is looked at; "S" brings the notices, and on a domestic first leg
    // the compulsory insurance too.
    const bool special = firstLevel == "S";
    auto say = [&](const char* simplified) { return hostText(lang, simplified); };
    json insList = json::array(), secondInsList = json::array();
    // The flags are the strings "true" and "false", not JSON booleans.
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
                                                   {"subProdDisplay", say("网上值机") + " " + productLink(base, kSampleCheckInPath, money, lang, "说明")},
                                                   {"subProdPrice", 0},
                                                   {"subProdTypeId", "5"}}})}};
    // This call fills insList, so it has to come before the list is moved into the document on the
    // next line.
    dto["firstOverBaggageList"] = bookingSampleLegOffers(firstArea, 0, insList, money, lang, base);
    dto["insList"] = std::move(insList);
    // The second leg's keys exist only for a round trip; on a single journey they are absent, not
    // empty.
    if (roundTrip) {
        dto["secondOverBaggageList"] = bookingSampleLegOffers(secondArea, 1, secondInsList, money, lang, base);
        dto["secondInsList"] = std::move(secondInsList);
        // A copy of the first leg's list, with the same id 901, so numbered bags cost the same on
        // either leg.
        dto["secondNumBagList"] = dto["firstNumBagList"];
        dto["secondCheckInList"] = json::array({{{"subProdId", "502"}, {"subProdDisplay", say("网上值机（返程）")},
                                                 {"subProdPrice", 0}, {"subProdTypeId", "5"}}});
    }
    return dto;
}

namespace {
// The body is a template per language; unused amounts are left out of the table and so are zero.
struct ProductPage {
    const char* path;
    HostText title;
    // "{1}", "{2}", ... stand for the page's amounts, in order.
    HostText body;
    double amounts[3];
};
// Amounts are taken from the same constants as the offers, so a changed price shows on both. Each
// wording may place its marks where its grammar needs them.
const ProductPage kProductPages[] = {
    {kSampleInsuranceTermsPath,
     {"航空意外险条款", "航空意外險條款", "Air accident insurance terms", "航空傷害保険約款"},
     {"每位旅客每航段保费 {1}，保障自登机至离机期间的意外身故与伤残。",
      "每位旅客每航段保費 {1}，保障自登機至離機期間的意外身故與傷殘。",
      "{1} per passenger per flight; covers accidental death and disability from boarding until leaving the aircraft.",
      "旅客1名1区間につき {1}。搭乗から降機までの傷害による死亡・後遺障害を補償します。"},
     {kDomesticInsurance}},
    {kSampleAbroadTermsPath,
     {"境外旅行险条款", "境外旅行險條款", "Travel insurance abroad: terms", "海外旅行保険約款"},
     {"成人及儿童每航段保费 {1}，婴儿 {2}，保障境外旅行期间的意外伤害、紧急医疗与行程延误。",
      "成人及兒童每航段保費 {1}，嬰兒 {2}，保障境外旅行期間的意外傷害、緊急醫療與行程延誤。",
      "{1} per adult or child per flight, {2} per infant; covers accidents, emergency medical care and delays while "
      "travelling abroad.",
      "大人・小児1区間につき {1}、幼児 {2}。海外旅行中の傷害、緊急医療、旅程の遅延を補償します。"},
     {kAbroadInsurance, kAbroadInfantInsurance}},
    {kSampleBaggagePath,
     {"逾重行李说明", "逾重行李說明", "Extra baggage", "超過手荷物のご案内"},
     {"每航段可预购逾重行李：5公斤 {1}，10公斤 {2}。编号行李牌每件 {3}。",
      "每航段可預購逾重行李：5公斤 {1}，10公斤 {2}。編號行李牌每件 {3}。",
      "Extra baggage may be bought ahead for each flight: 5 kg {1}, 10 kg {2}. "
      "Numbered bag tags cost {3} each.",
      "超過手荷物は区間ごとに事前購入できます：5kg {1}、10kg {2}。番号付き手荷物タグは1個 {3}。"},
     {kBaggage[0].price, kBaggage[1].price, kNumberedBag}},
    {kSampleCheckInPath,
     {"网上值机说明", "網上值機說明", "Online check-in", "オンラインチェックインのご案内"},
     {"网上值机免费。值机开放后，可在本应用中为订单上的旅客办理值机并选择座位。",
      "網上值機免費。值機開放後，可在本應用中為訂單上的旅客辦理值機並選擇座位。",
      "Online check-in is free. Once check-in opens, check in the passengers of your order and choose their seats in "
      "this app.",
      "オンラインチェックインは無料です。受付開始後、本アプリでご予約の旅客のチェックインと座席指定ができます。"},
     {}},
};
} // namespace

// Builds the page for an exact path, with amounts converted to the currency asked for; any other
// path gives nothing, leaving the answer to the caller.
std::optional<std::string> bookingSampleProductPage(const std::string& path, const SampleMoney& money,
                                                    const std::string& lang) {
    const std::size_t language = sampleLanguageIndex(lang);
    for (const auto& page : kProductPages) {
        if (path != page.path) continue;
        std::string body = page.body[language];
        // Marks count from 1 and the array from 0, so "{2}" takes amounts[1], which is 180 yuan on
        // the baggage page. A mark the text lacks is passed over, and only its first occurrence is
        // replaced, so a wording can use each amount once.
        for (int n = 0; n < 3; ++n) {
            const std::string mark = "{" + std::to_string(n + 1) + "}";
            if (const auto at = body.find(mark); at != std::string::npos)
                body.replace(at, mark.size(), sampleSigned(page.amounts[n], money));
        }
        const std::string title = page.title[language];
        return "<html><head><title>" + title + "</title></head><body><h3>" + title + "</h3><p>" + body +
               "</p></body></html>";
    }
    return std::nullopt;
}

} // namespace hostsim
